// The served phone through its HTTP interface, with httplib's client (and plain sockets, for what
// a client library would not send) against a server on a free port of 127.0.0.1: the token, taps
// and typing, the buttons, pasted scripts, body limits, the update streams, the panels and the
// recording.

#include "sim/DeviceSession.h"
#include "sim/ScenarioRunner.h"
#include "sim/TemporaryFolder.h"
#include "sim/serve/LiveSession.h"
#include "sim/serve/ServeCommand.h"
#include "sim/serve/ServeRoutes.h"
#include "sim/serve/ServeServer.h"
#include "sim/serve/ServeToken.h"
#include "sim/steps/DeviceSettingsFile.h"
#include "store/SettingsFile.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace sim {
namespace {

using nlohmann::json;

// A connection that sends exactly the bytes given, for requests no client library would send:
// half-sent ones, chunked bodies, streams read as they come.
class RawConnection {
public:
    explicit RawConnection(int port)
        : m_socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected
            = ::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawConnection() { ::close(m_socket); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return m_connected; }

    bool send(std::string_view bytes)
    {
        while (!bytes.empty()) {
            ssize_t sent = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // Reads until what arrived holds `text` after what earlier reads took, or the server closes
    // the connection; answers what arrived up to there.
    std::string readUntil(std::string_view text)
    {
        for (;;) {
            if (auto at = m_received.find(text, m_taken); at != std::string::npos) {
                std::string part = m_received.substr(m_taken, at + text.size() - m_taken);
                m_taken = at + text.size();
                return part;
            }
            if (!readSome(60'000))
                return m_received.substr(m_taken);
        }
    }

    // Whether the server has closed the connection, by what is there to read now.
    bool closedByServer()
    {
        while (readSome(0)) { }
        return m_closed;
    }

private:
    // Reads what arrives within the time; false when nothing came.
    bool readSome(int milliseconds)
    {
        pollfd ready { m_socket, POLLIN, 0 };
        if (m_closed || ::poll(&ready, 1, milliseconds) <= 0)
            return false;
        char buffer[4096];
        ssize_t got = ::recv(m_socket, buffer, sizeof buffer, 0);
        if (got <= 0) {
            m_closed = true;
            return false;
        }
        m_received.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    int m_socket;
    bool m_connected { false };
    bool m_closed { false };
    std::string m_received;
    std::size_t m_taken { 0 };
};

class ServeTest : public ::testing::Test {
protected:
    static constexpr std::size_t bodyLimit = 64 * 1024;
    static constexpr int streamLimit = 12;

    void SetUp() override
    {
        DeviceSession::Options options;
        options.echoLog = false;
        auto session = LiveSession::open(options);
        ASSERT_TRUE(session.ok()) << session.error().message;
        m_session = std::move(*session);
        auto token = ServeToken::generate();
        ASSERT_TRUE(token.ok());
        m_token = token->text();
        m_tokenHolder = std::make_unique<ServeToken>(*token);
        ServeRoutes::install(m_server, *m_session, *m_tokenHolder,
            { bodyLimit, streamLimit, std::chrono::milliseconds(50) });
        m_port = m_server.bindTo("127.0.0.1", 0);
        ASSERT_GT(m_port, 0);
        m_listener = std::thread([this] { m_server.listen_after_bind(); });
        m_client = std::make_unique<httplib::Client>("127.0.0.1", m_port);
    }

    void TearDown() override
    {
        if (m_session)
            m_session->feed().close();
        m_server.stop();
        if (m_listener.joinable())
            m_listener.join();
    }

    // Plays a downloaded recording, then `expectations`, on a fresh phone as `kestrum-sim run`
    // would.
    static ::testing::AssertionResult replays(
        const std::string& script, const std::string& expectations)
    {
        auto replay = DeviceSession::open({ std::nullopt, std::nullopt, false });
        if (!replay.ok())
            return ::testing::AssertionFailure() << "no fresh phone";
        std::ostringstream out, err;
        ScenarioRunner runner((*replay)->device(), { "recording", std::nullopt, false }, out, err);
        if (runner.playText(script + expectations) != ScenarioRunner::Outcome::Passed)
            return ::testing::AssertionFailure() << err.str() << script;
        return ::testing::AssertionSuccess();
    }

    httplib::Headers withToken() const { return { { "X-Kestrum-Token", m_token } }; }

    httplib::Result get(const std::string& path) { return m_client->Get(path, withToken()); }

    json post(const std::string& path, const json& body, int status = 200)
    {
        auto result = m_client->Post(path, withToken(), body.dump(), "application/json");
        EXPECT_TRUE(result);
        if (!result)
            return {};
        EXPECT_EQ(result->status, status) << path << " " << body.dump() << ": " << result->body;
        return json::parse(result->body, nullptr, false);
    }

    json playScript(const std::string& script)
    {
        auto result = m_client->Post("/api/script", withToken(), script, "text/plain");
        EXPECT_TRUE(result && result->status == 200);
        return result ? json::parse(result->body, nullptr, false) : json {};
    }

    json panels(bool showPasswords = false)
    {
        auto result = get(showPasswords ? "/api/panels?passwords=shown" : "/api/panels");
        EXPECT_TRUE(result && result->status == 200);
        return result ? json::parse(result->body) : json {};
    }

    std::string screen()
    {
        auto result = get("/screen.png");
        EXPECT_TRUE(result && result->status == 200);
        EXPECT_EQ(result->get_header_value("Content-Type"), "image/png");
        return result ? result->body : std::string();
    }

    std::uint64_t change() { return panels()["change"].get<std::uint64_t>(); }

    // Opens the update stream as a page does.
    std::unique_ptr<RawConnection> openStream()
    {
        auto stream = std::make_unique<RawConnection>(m_port);
        EXPECT_TRUE(
            stream->send("GET /api/events?token=" + m_token + " HTTP/1.1\r\nHost: x\r\n\r\n"));
        return stream;
    }

    // The change number of the stream's next event.
    static std::uint64_t nextEvent(RawConnection& stream)
    {
        std::string text = stream.readUntil("}\n\n");
        auto at = text.find("data: ");
        if (at == std::string::npos)
            return 0;
        return json::parse(text.substr(at + 6, text.size() - at - 8), nullptr, false)
            .value("change", std::uint64_t { 0 });
    }

    std::unique_ptr<LiveSession> m_session;
    std::string m_token;
    std::unique_ptr<ServeToken> m_tokenHolder;
    // Half-sent requests here wait far longer than any test takes, so one that is answered while
    // they wait was not held up by them.
    ServeServer m_server { { 32, std::chrono::seconds(600), std::chrono::seconds(2), 128 } };
    int m_port { 0 };
    std::thread m_listener;
    std::unique_ptr<httplib::Client> m_client;
};

// The Settings icon on the first page of a new phone's home screen, in points.
constexpr double settingsIcon[] = { 42, 234 };

TEST_F(ServeTest, EveryAddressIsRefusedWithoutTheTokenAndServedWithIt)
{
    std::string wrong = m_token;
    wrong.back() = wrong.back() == '0' ? '1' : '0';
    for (const std::string path :
        { "/", "/app.js", "/app.css", "/screen.png", "/api/panels", "/api/recording" }) {
        SCOPED_TRACE(path);
        EXPECT_EQ(m_client->Get(path)->status, 403);
        EXPECT_EQ(m_client->Get(path + "?token=" + wrong)->status, 403);
        EXPECT_EQ(m_client->Get(path + "?token=" + m_token.substr(0, 10))->status, 403);
        EXPECT_EQ(m_client->Get(path + "?token=" + m_token)->status, 200);
        EXPECT_EQ(get(path)->status, 200);
    }
    // An action without the token does nothing.
    std::uint64_t before = change();
    auto refused = m_client->Post("/api/tap", R"({"x": 42, "y": 234})", "application/json");
    EXPECT_EQ(refused->status, 403);
    EXPECT_EQ(change(), before);
    EXPECT_EQ(panels()["phone"]["front"], "com.apple.springboard");
}

TEST_F(ServeTest, ThePageNamesItsFilesWithTheToken)
{
    auto page = get("/");
    EXPECT_NE(page->body.find("/app.js?token=" + m_token), std::string::npos);
    EXPECT_EQ(page->body.find("@TOKEN@"), std::string::npos);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
}

TEST_F(ServeTest, ATapChangesTheScreenAndTheUpdateStreamTellsOfIt)
{
    std::string home = screen();
    auto stream = openStream();
    std::string head = stream->readUntil("\r\n\r\n");
    EXPECT_NE(head.find("Content-Type: text/event-stream"), std::string::npos) << head;
    std::uint64_t before = nextEvent(*stream);
    EXPECT_EQ(before, change()) << "the stream starts with the change shown now";

    json tapped = post("/api/tap", { { "x", settingsIcon[0] }, { "y", settingsIcon[1] } });
    EXPECT_TRUE(tapped["passed"]) << tapped.dump();
    EXPECT_GT(nextEvent(*stream), before);
    EXPECT_NE(screen(), home);
    EXPECT_EQ(panels()["phone"]["front"], "com.apple.Preferences");
}

// Ten tabs each follow the phone on their own stream, and still every other request is answered
// at once; past the bound a further stream is refused rather than taking the last workers.
TEST_F(ServeTest, TenOpenPagesEachHearOfAChangeAndStreamsAreBounded)
{
    std::vector<std::unique_ptr<RawConnection>> tabs;
    for (int tab = 0; tab < 10; ++tab) {
        tabs.push_back(openStream());
        EXPECT_EQ(nextEvent(*tabs.back()), change());
    }
    std::uint64_t before = change();
    EXPECT_TRUE(post("/api/tap", { { "x", settingsIcon[0] }, { "y", settingsIcon[1] } })["passed"]);
    for (auto& tab : tabs)
        EXPECT_GT(nextEvent(*tab), before);

    while (tabs.size() < static_cast<std::size_t>(streamLimit))
        tabs.push_back(openStream());
    auto refused = get("/api/events");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    EXPECT_NE(json::parse(refused->body)["error"].get<std::string>().find("too many pages"),
        std::string::npos);
    EXPECT_EQ(get("/screen.png")->status, 200) << "the other routes go on";
}

TEST_F(ServeTest, TypingAndBackspaceFillTheFocusedFieldAndPasswordsStayMaskedUntilAsked)
{
    json opened = playScript("launch com.apple.Preferences\nopen \"Kestrum Pro\"\n"
                             "tap-row Setup\nwait 0.5\ntap-row SafetyWordID\n");
    ASSERT_TRUE(opened["passed"]) << opened.dump();
    for (const char* key : { "b", "l", "u", "e", " ", "s", "k", "y", "y" })
        EXPECT_TRUE(post("/api/type", { { "text", key } })["passed"]);
    EXPECT_TRUE(post("/api/press", { { "button", "backspace" } })["passed"]);
    EXPECT_TRUE(playScript("tap-row PasswordID\n")["passed"]);
    EXPECT_TRUE(post("/api/type", { { "text", "1234" } })["passed"]);
    EXPECT_TRUE(playScript("tap-row ConfirmPasswordID\n")["passed"]);
    EXPECT_TRUE(post("/api/type", { { "text", "1234" } })["passed"]);
    EXPECT_TRUE(playScript("tap Save\nwait 0.1\n")["passed"]);

    json masked = panels()["settings"];
    EXPECT_EQ(masked["state"], "present");
    EXPECT_EQ(masked["record"]["SafetyWord"], "••••");
    EXPECT_EQ(masked["record"]["UniversalPassword"], "••••");
    json shown = panels(true)["settings"]["record"];
    EXPECT_EQ(shown["SafetyWord"], "blue sky");
    EXPECT_EQ(shown["UniversalPassword"], "1234");
    EXPECT_EQ(masked["record"]["FirstOpened"], shown["FirstOpened"]) << "only secrets are masked";
}

TEST_F(ServeTest, TheButtonsLockUnlockGoHomeAndWait)
{
    EXPECT_TRUE(playScript("launch com.apple.Preferences\n")["passed"]);
    EXPECT_TRUE(post("/api/press", { { "button", "lock" } })["passed"]);
    EXPECT_TRUE(panels()["phone"]["locked"]);
    // The screen is the phone's own lock screen, drawn by the home screen.
    EXPECT_EQ(panels()["phone"]["front"], "com.apple.springboard");
    EXPECT_TRUE(playScript("expect text Locked\n")["passed"]);
    json again = post("/api/press", { { "button", "lock" } });
    EXPECT_FALSE(again["passed"]);
    EXPECT_NE(again["errors"].get<std::string>().find("locked already"), std::string::npos);
    // The page's script box reaches no application past the lock screen either.
    json launched = playScript("launch com.apple.Preferences\n");
    EXPECT_FALSE(launched["passed"]);
    EXPECT_NE(
        launched["errors"].get<std::string>().find("the screen is locked"), std::string::npos);
    EXPECT_EQ(panels()["phone"]["front"], "com.apple.springboard");
    EXPECT_TRUE(post("/api/press", { { "button", "unlock" } })["passed"]);
    EXPECT_FALSE(panels()["phone"]["locked"]);
    EXPECT_EQ(panels()["phone"]["front"], "com.apple.Preferences");

    double clock = panels()["phone"]["clock"];
    EXPECT_TRUE(post("/api/press", { { "button", "wait" } })["passed"]);
    EXPECT_DOUBLE_EQ(panels()["phone"]["clock"].get<double>(), clock + 1);
    EXPECT_TRUE(post("/api/press", { { "button", "home" } })["passed"]);
    EXPECT_EQ(panels()["phone"]["front"], "com.apple.springboard");
}

// Every button of the phone's frame is on the page: Home (twice for the switcher) and
// sleep/wake, which locks; on the lock screen's camera, Home and sleep/wake each lead back to the
// lock screen, whose "Unlock" is a tap like any other.
TEST_F(ServeTest, TheFrameButtonsNeverLeaveTheLockScreenADeadEnd)
{
    EXPECT_TRUE(post("/api/tap", { { "x", settingsIcon[0] }, { "y", settingsIcon[1] } })["passed"]);
    EXPECT_TRUE(post("/api/press", { { "button", "switcher" } })["passed"]);
    EXPECT_EQ(panels()["phone"]["front"], "com.apple.springboard");
    EXPECT_TRUE(playScript("tap-icon Settings\nexpect front com.apple.Preferences\n")["passed"]);

    EXPECT_TRUE(post("/api/press", { { "button", "sleep-wake" } })["passed"]);
    EXPECT_TRUE(panels()["phone"]["locked"]);
    for (const char* back : { "home", "sleep-wake" }) {
        SCOPED_TRACE(back);
        EXPECT_TRUE(playScript("tap Camera\nexpect presented PLCameraPageController\n")["passed"]);
        EXPECT_TRUE(post("/api/press", { { "button", back } })["passed"]);
        EXPECT_TRUE(playScript(
            "expect not-presented PLCameraPageController\nexpect text Locked\n")["passed"]);
        EXPECT_TRUE(panels()["phone"]["locked"]);
    }
    EXPECT_TRUE(playScript("tap Unlock\n")["passed"]);
    EXPECT_FALSE(panels()["phone"]["locked"]);
    EXPECT_EQ(panels()["phone"]["front"], "com.apple.Preferences");
}

// Drags reach the phone as the finger's movement: a quick one turns the home screen's page, a
// slow one scrolls the list under it; one that moves nothing says so and is not recorded.
TEST_F(ServeTest, DragsSwipeAndScrollAndAreRecordedAsDragSteps)
{
    post("/api/record", { { "on", true } });
    ASSERT_TRUE(
        playScript("set-setting UniversalPassword \"1234\"\nset-setting SafetyWord \"Sky\"\n"
                   "set-setting FirstOpened \"phone\"\n")["passed"]);
    auto drag = [&](double x1, double y1, double x2, double y2, double seconds) {
        return post("/api/drag",
            { { "x1", x1 }, { "y1", y1 }, { "x2", x2 }, { "y2", y2 }, { "seconds", seconds } });
    };
    EXPECT_TRUE(drag(250, 300, 50, 300, 0.2)["passed"]);
    EXPECT_TRUE(post("/api/tap", { { "x", 118 }, { "y", 74 } })["passed"]);
    EXPECT_EQ(panels()["phone"]["front"], "com.example.photoshare") << "on the second page";
    EXPECT_TRUE(post("/api/press", { { "button", "home" } })["passed"]);
    EXPECT_TRUE(playScript("home\ntap-icon Settings\nopen \"Kestrum Pro\"\nwait 0.5\n")["passed"]);

    json still = drag(160, 280, 160, 300, 0.5);
    EXPECT_FALSE(still["passed"]) << "the list is at its top: a drag down moves nothing";
    EXPECT_TRUE(drag(160, 500, 160, 100, 1.25)["passed"]);
    EXPECT_TRUE(post("/api/tap", { { "x", 160 }, { "y", 500 } })["passed"]);
    EXPECT_TRUE(playScript("wait 0.5\nexpect alert \"Enter Your Safety Word\"\n")["passed"]);
    EXPECT_EQ(panels()["phone"]["keyboard"], "text") << "the prompt's field has the keyboard";

    std::string script = get("/api/recording")->body;
    EXPECT_NE(script.find("drag 250 300 50 300 0.2\n"), std::string::npos) << script;
    EXPECT_NE(script.find("drag 160 500 160 100 1.25\n"), std::string::npos) << script;
    EXPECT_EQ(script.find("drag 160 280"), std::string::npos) << script;
    EXPECT_TRUE(replays(script, "expect alert \"Enter Your Safety Word\"\n"));
}

TEST_F(ServeTest, APastedScriptIsPlayedAsRunPlaysItWithTheSameMessages)
{
    struct Case {
        const char* script;
        bool passed;
        bool scriptError;
        const char* message;
    };
    const Case cases[] = {
        { "launch com.apple.Preferences\nexpect title Settings\n", true, false,
            "pasted script: 2 steps passed" },
        { "launch com.apple.Preferences\nfly away\n", false, true,
            "pasted script:2: script error: " },
        { "launch com.apple.Preferences\nexpect title Nowhere\n", false, false,
            "pasted script:2: failed: expect title Nowhere" },
        { "touch /var/../../../outside\n", false, true, "lies outside the device" },
        { "expect title \"unterminated\n", false, true, "pasted script:1: script error:" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        json played = playScript(c.script);
        EXPECT_EQ(played["passed"], c.passed);
        EXPECT_EQ(played["scriptError"], c.scriptError);
        std::string messages
            = played["output"].get<std::string>() + played["errors"].get<std::string>();
        EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
    }
    // A failing line stops the script: nothing after it ran.
    json stopped
        = playScript("home\nexpect front com.apple.Preferences\nlaunch com.apple.Preferences\n");
    EXPECT_FALSE(stopped["passed"]);
    EXPECT_EQ(panels()["phone"]["front"], "com.apple.springboard");
}

TEST_F(ServeTest, BodiesAboveTheLimitAreRefusedAndNothingIsPlayed)
{
    std::string script(bodyLimit + 1, '#');
    auto tooLong = m_client->Post("/api/script", withToken(), script, "text/plain");
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(tooLong->status, 413);
    auto noToken = m_client->Post("/api/script", script, "text/plain");
    ASSERT_TRUE(noToken);
    EXPECT_EQ(noToken->status, 403) << "the token is asked before the body is read";
    script.resize(bodyLimit);
    EXPECT_TRUE(playScript(script)["passed"]) << "a body at the limit is taken";
}

// However a body comes (with a length, in chunks, or up to the end of the connection) and
// whatever address it is sent to, no more than the limit is read and kept, and nothing is played.
TEST_F(ServeTest, TheBodyLimitHoldsHoweverTheBodyIsSent)
{
    auto chunked = [](std::size_t size) {
        std::string body;
        for (std::size_t left = size; left > 0;) {
            std::size_t part = std::min<std::size_t>(left, 4000);
            std::ostringstream length;
            length << std::hex << part;
            body += length.str() + "\r\n" + std::string(part, '#') + "\r\n";
            left -= part;
        }
        return body + "0\r\n\r\n";
    };
    const std::string head = " HTTP/1.1\r\nHost: x\r\nX-Kestrum-Token: " + m_token + "\r\n";
    struct Case {
        const char* name;
        std::string request;
        int status;
    };
    const Case cases[] = {
        { "chunked above the limit",
            "POST /api/script" + head + "Transfer-Encoding: chunked\r\n\r\n"
                + chunked(bodyLimit * 4),
            413 },
        { "chunked to an unknown address",
            "POST /api/nowhere" + head + "Transfer-Encoding: chunked\r\n\r\n"
                + chunked(bodyLimit * 4),
            413 },
        { "a length above the limit, the body never sent",
            "POST /api/script" + head + "Content-Length: 400000000\r\n\r\n", 413 },
        { "up to the end of the connection",
            "POST /api/script" + head + "Connection: close\r\n\r\n"
                + std::string(bodyLimit * 4, '#'),
            413 },
        { "another method", "PUT /api/script" + head + "Content-Length: 4\r\n\r\n####", 405 },
    };
    std::uint64_t before = change();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(m_port);
        connection.send(c.request);
        std::string answer = connection.readUntil("\r\n\r\n");
        EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 " + std::to_string(c.status)) << answer;
        EXPECT_NE(answer.find("Connection: close"), std::string::npos)
            << "what is left of the body is never read as a request";
    }
    EXPECT_EQ(change(), before);

    // Within the limit, a chunked script is played.
    RawConnection connection(m_port);
    connection.send("POST /api/script" + head + "Transfer-Encoding: chunked\r\n\r\n"
        + "1f\r\nlaunch com.apple.Preferences\n\r\n0\r\n\r\n");
    EXPECT_NE(connection.readUntil("passed").find("HTTP/1.1 200"), std::string::npos);
    EXPECT_EQ(panels()["phone"]["front"], "com.apple.Preferences");
}

// Requests that stop half-way hold a worker each until they time out; a normal request made
// meanwhile is still answered, while they wait.
TEST_F(ServeTest, HalfSentRequestsDoNotHoldUpOthers)
{
    std::vector<std::unique_ptr<RawConnection>> halfSent;
    for (int i = 0; i < 10; ++i) {
        halfSent.push_back(std::make_unique<RawConnection>(m_port));
        ASSERT_TRUE(halfSent.back()->connected());
        halfSent.back()->send(i % 2 == 0 ? "POST /api/script HTTP/1.1\r\nX-Kestrum-Token: "
                    + m_token + "\r\nContent-Length: 100\r\n\r\nlaunch"
                                         : std::string("GET /api/panels HTTP/1.1\r\nHost:"));
    }
    EXPECT_EQ(get("/screen.png")->status, 200);
    EXPECT_TRUE(post("/api/press", { { "button", "home" } })["passed"]);
    for (auto& connection : halfSent)
        EXPECT_FALSE(connection->closedByServer()) << "it is still waiting for the rest";
}

// Every refusal, from a route or from the server itself, has the one shape {"error": "..."}.
TEST_F(ServeTest, EveryErrorHasTheSameShape)
{
    struct Case {
        const char* method;
        std::string path;
        bool token;
        int status;
    };
    const Case cases[] = {
        { "GET", "/nowhere", true, 404 },
        { "POST", "/nowhere", true, 404 },
        { "GET", "/api/panels", false, 403 },
        { "DELETE", "/api/recording", true, 405 },
        { "POST", "/api/tap", true, 400 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        httplib::Request request;
        request.method = c.method;
        request.path = c.path;
        if (c.token)
            request.headers = withToken();
        request.body = "{}";
        request.set_header("Content-Type", "application/json");
        auto result = m_client->send(request);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        EXPECT_EQ(result->get_header_value("Content-Type"), "application/json; charset=utf-8");
        json body = json::parse(result->body, nullptr, false);
        ASSERT_TRUE(body.is_object()) << result->body;
        EXPECT_TRUE(body["error"].is_string() && !body["error"].get<std::string>().empty())
            << result->body;
    }
    // The icon, which browsers ask for without the token, is there.
    auto icon = m_client->Get("/favicon.ico");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->status, 200);
    EXPECT_EQ(icon->get_header_value("Content-Type"), "image/svg+xml");
}

// A script whose setting value nests far deeper than any reader reads is refused as a script
// error, and the server goes on serving.
TEST_F(ServeTest, ADeepValueInAScriptIsAScriptError)
{
    const std::string deep(30000, '[');
    json played = playScript("set-setting Note " + deep + std::string(30000, ']') + "\n");
    EXPECT_FALSE(played["passed"]);
    EXPECT_TRUE(played["scriptError"]);
    EXPECT_NE(played["errors"].get<std::string>().find("nested deeper than 512 levels"),
        std::string::npos)
        << played.dump();
    EXPECT_EQ(get("/screen.png")->status, 200);
}

// A second server cannot take the port this one listens on: requests would land at random on
// either.
TEST_F(ServeTest, ASecondServerOnTheSamePortIsRefused)
{
    ServeServer second;
    ServeRoutes::install(second, *m_session, *m_tokenHolder);
    EXPECT_EQ(second.bindTo("127.0.0.1", m_port), -1);
    EXPECT_EQ(errno, EADDRINUSE);

    // `kestrum-sim serve` on that port stops at once, saying why.
    std::ostringstream out, err;
    ServeCommand::Options options;
    options.port = m_port;
    EXPECT_EQ(ServeCommand::run(options, out, err), 2);
    EXPECT_NE(err.str().find("port " + std::to_string(m_port) + ": Address already in use"),
        std::string::npos)
        << err.str();
    EXPECT_EQ(get("/screen.png")->status, 200);
}

TEST_F(ServeTest, MalformedActionsAreRefusedWithoutReachingThePhone)
{
    struct Case {
        const char* path;
        std::string body;
    };
    const Case cases[] = {
        { "/api/tap", "not json" },
        { "/api/tap", R"({"x": "42", "y": 234})" },
        { "/api/tap", R"([42, 234])" },
        { "/api/type", R"({"text": "line\nbreak"})" },
        { "/api/type", R"({"text": ""})" },
        { "/api/press", R"({"button": "power"})" },
        { "/api/record", R"({"on": "yes"})" },
        { "/api/new-phone", R"({"model": "Nokia", "version": "6.1.3"})" },
        { "/api/new-phone", R"({"model": "iPhone", "version": "six"})" },
        { "/api/new-phone",
            R"({"model": "iPhone", "version": "3.1.3"})" }, // older than any edition
        { "/api/tap", std::string(30000, '[') + std::string(30000, ']') },
    };
    std::uint64_t before = change();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.body);
        auto result = m_client->Post(c.path, withToken(), c.body, "application/json");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400) << result->body;
    }
    EXPECT_EQ(change(), before);
    EXPECT_EQ(panels()["phone"]["model"], "iPhone");
}

// The notifications panel shows the last thousand posts, so a chatty phone cannot make every
// refresh of the page heavier.
TEST_F(ServeTest, TheNotificationsPanelKeepsTheLastThousandPosts)
{
    std::string script;
    for (int i = 1; i <= 1005; ++i)
        script += "post test.post." + std::to_string(i) + "\n";
    ASSERT_TRUE(playScript(script)["passed"]);
    json posts = panels()["posts"];
    ASSERT_EQ(posts.size(), 1000u);
    EXPECT_EQ(posts.front()["name"], "test.post.6");
    EXPECT_EQ(posts.back()["name"], "test.post.1005");
}

TEST_F(ServeTest, ARecordingReplaysWithRunToTheSameState)
{
    post("/api/record", { { "on", true } });
    EXPECT_TRUE(post("/api/tap", { { "x", settingsIcon[0] }, { "y", settingsIcon[1] } })["passed"]);
    EXPECT_TRUE(post("/api/tap", { { "x", 160 }, { "y", 204 } })["passed"]); // "Kestrum Pro"
    EXPECT_TRUE(post("/api/press", { { "button", "wait" } })["passed"]);
    EXPECT_TRUE(playScript("tap-row Setup\n")["passed"]);
    post("/api/record", { { "on", false } });
    // Actions after the recording stopped are not in it.
    EXPECT_TRUE(post("/api/press", { { "button", "home" } })["passed"]);

    auto download = get("/api/recording");
    ASSERT_EQ(download->status, 200);
    EXPECT_NE(download->get_header_value("Content-Disposition").find("recording.scenario"),
        std::string::npos);
    std::string script = download->body;
    EXPECT_NE(script.find("launch com.apple.springboard\ntap-icon Settings\nopen \"Kestrum Pro\"\n"
                          "wait 1\ntap-row Setup\n"),
        std::string::npos)
        << script;
    EXPECT_EQ(script.find("home"), std::string::npos) << script;

    EXPECT_TRUE(replays(script, "wait 0.5\nexpect title \"Setup Kestrum\"\n"));
}

// A tap is recorded as the step naming what it reached, where that name leads to it alone; a
// point with nothing named there stays a point.
TEST_F(ServeTest, TapsAreRecordedAsTheStepsNamingWhatTheyReach)
{
    post("/api/record", { { "on", true } });
    // The lock page of a set-up pane, with two applications named Calculator.
    const char* lockPage
        = "home\ninstall app com.example.secondcalc Calculator\n"
          "set-setting UniversalPassword \"1234\"\nset-setting SafetyWord \"Sky\"\n"
          "set-setting LockSelf false\nset-setting CustomApps \"Yes\"\n"
          "set-setting FastModeApps \"Touched\"\n"
          "launch com.apple.Preferences\nopen \"Kestrum Pro\"\n"
          "open \"Lock Applications\"\nwait 1.5\n";
    struct Case {
        double x;
        double y;
        const char* line;
        const char* before = ""; // a script played first
    };
    const Case cases[] = {
        { settingsIcon[0], settingsIcon[1], "tap-icon Settings" },
        { 160, 204, "open \"Kestrum Pro\"" }, // a row of the settings list
        { 160, 140, "open \"Setup Kestrum Pro\"" },
        { 300, 530, "tap-at 300 530" }, // below the last row: nothing named
        // The lock page's tiles, four to a row: Albums, App Store, Calculator, Calculator.
        { 200, 104, "tap-at 200 104", lockPage }, // a name two tiles share
        { 40, 104, "tap-tile Albums", "tap Cancel\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        if (*c.before) {
            ASSERT_TRUE(playScript(c.before)["passed"]);
        }
        json tapped = post("/api/tap", { { "x", c.x }, { "y", c.y } });
        EXPECT_TRUE(tapped["passed"]) << tapped.dump();
        std::string script = get("/api/recording")->body;
        EXPECT_NE(script.find(std::string("\n") + c.line + "\n"), std::string::npos) << script;
        playScript("wait 0.5\n");
    }
    const char* end = "expect sheet \"Would you like to lock Albums?\"\n";
    EXPECT_TRUE(playScript(end)["passed"]);
    EXPECT_TRUE(replays(get("/api/recording")->body, end));
}

// Unticking Record pauses it and ticking it again goes on with the same lines; only a new
// recording starts over. Expect lines for what is shown go in while recording.
TEST_F(ServeTest, ARecordingPausesResumesAndTakesExpectLines)
{
    post("/api/record", { { "on", true } });
    EXPECT_TRUE(post("/api/tap", { { "x", settingsIcon[0] }, { "y", settingsIcon[1] } })["passed"]);
    post("/api/record", { { "on", false } });
    auto refused = m_client->Post("/api/record/expect", withToken(), "", "text/plain");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 409) << "nothing records the expectations";
    post("/api/record", { { "on", true } });
    EXPECT_TRUE(post("/api/tap", { { "x", 160 }, { "y", 204 } })["passed"]);
    json added = post("/api/record/expect", json::object());
    EXPECT_EQ(added["lines"],
        json::array({ "expect front com.apple.Preferences", "expect no-alert",
            "expect title \"Kestrum Pro\"" }));
    std::string script = get("/api/recording")->body;
    EXPECT_NE(script.find("tap-icon Settings\n"), std::string::npos) << script;
    EXPECT_NE(script.find("open \"Kestrum Pro\"\n"), std::string::npos) << script;
    EXPECT_NE(script.find("expect title \"Kestrum Pro\"\n"), std::string::npos) << script;
    EXPECT_TRUE(replays(script, ""));

    post("/api/record", { { "on", true }, { "new", true } });
    script = get("/api/recording")->body;
    EXPECT_EQ(script.find("tap-icon Settings"), std::string::npos) << script;
}

// A recording begun on a phone in use starts from the settings and the applications running
// then, so it replays on a fresh phone to the same end.
TEST_F(ServeTest, ARecordingBegunMidwayStartsFromTheStateItFound)
{
    ASSERT_TRUE(playScript("set-setting UniversalPassword \"1234\"\n"
                           "set-setting SafetyWord \"Sky\"\n"
                           "launch com.apple.camera\nlaunch com.apple.Preferences\n")["passed"]);
    post("/api/record", { { "on", true } });
    EXPECT_TRUE(post("/api/tap", { { "x", 160 }, { "y", 204 } })["passed"]);
    std::string script = get("/api/recording")->body;
    EXPECT_NE(script.find("set-setting UniversalPassword \"1234\"\n"), std::string::npos) << script;
    EXPECT_NE(script.find("launch com.apple.springboard\nlaunch com.apple.camera\n"
                          "launch com.apple.Preferences\n"),
        std::string::npos)
        << script;
    EXPECT_TRUE(replays(script,
        "expect setting UniversalPassword \"1234\"\nexpect running com.apple.camera\n"
        "expect front com.apple.Preferences\nexpect title \"Kestrum Pro\"\n"));
}

TEST_F(ServeTest, ARecordingBegunOnALockedPhoneStartsLockedOverTheCoveredApplication)
{
    EXPECT_TRUE(post("/api/tap", { { "x", settingsIcon[0] }, { "y", settingsIcon[1] } })["passed"]);
    EXPECT_TRUE(post("/api/press", { { "button", "lock" } })["passed"]);
    post("/api/record", { { "on", true } });
    EXPECT_TRUE(post("/api/press", { { "button", "unlock" } })["passed"]);
    std::string script = get("/api/recording")->body;
    EXPECT_NE(script.find("launch com.apple.Preferences\nlock\nunlock\n"), std::string::npos)
        << script;

    EXPECT_TRUE(replays(script, "expect front com.apple.Preferences\n"));
}

TEST_F(ServeTest, ANewPhoneHasTheModelAndVersionAskedForAndItsRecordingSaysSo)
{
    EXPECT_TRUE(post("/api/tap", { { "x", settingsIcon[0] }, { "y", settingsIcon[1] } })["passed"]);
    post("/api/new-phone", { { "model", "iPod touch" }, { "version", "5.1" } });
    json phone = panels()["phone"];
    EXPECT_EQ(phone["model"], "iPod touch");
    EXPECT_EQ(phone["version"], "5.1");
    EXPECT_EQ(phone["front"], "com.apple.springboard");

    post("/api/record", { { "on", true } });
    std::string script = get("/api/recording")->body;
    EXPECT_NE(script.find("device model \"iPod touch\"\ndevice version \"5.1\"\n"
                          "launch com.apple.springboard\n"),
        std::string::npos)
        << script;
}

// A version older than every edition of the product leaves the phone in use in place.
TEST_F(ServeTest, ANewPhoneOfAVersionWithoutAnEditionIsRefused)
{
    for (const char* version : { "3.1.3", "0", "3.99" }) {
        SCOPED_TRACE(version);
        json refused
            = post("/api/new-phone", { { "model", "iPhone" }, { "version", version } }, 400);
        EXPECT_NE(refused["error"].get<std::string>().find("no edition"), std::string::npos)
            << refused.dump();
        EXPECT_EQ(panels()["phone"]["version"], "6.1.3");
    }
    post("/api/new-phone", { { "model", "iPhone" }, { "version", "4" } });
    EXPECT_EQ(panels()["phone"]["version"], "4");
}

// A write to the settings file made from outside the served phone, as kestrum-settings makes on
// its --root folder, reaches the page: the change feed counts it and the settings panel shows it.
TEST(ServeOutsideWriteTest, ASettingsWriteFromOutsideReachesThePage)
{
    auto folder = TemporaryFolder::make("kestrum-serve-test");
    ASSERT_TRUE(folder);
    const DeviceSession::Options options { (*folder)->path() / "phone", std::nullopt, false };
    auto served = LiveSession::open(options);
    ASSERT_TRUE(served.ok()) << served.error().message;
    LiveSession& session = **served;
    auto page = session.feed().openStream(1);
    ASSERT_TRUE(page);
    session.pump(); // the clock starts with the page
    session.pump();
    const std::uint64_t before = session.feed().current();
    EXPECT_FALSE(session.panels(true)["settings"]["record"].contains("SafetyWord"));

    auto outside = DeviceSession::open(options);
    ASSERT_TRUE(outside.ok()) << outside.error().message;
    ASSERT_EQ(DeviceSettingsFile::of((*outside)->device())
                  .merge({ { "SafetyWord", foundation::Value(std::string("Sky")) } }),
        kestrum::SettingsWrite::Written);

    session.pump();
    EXPECT_GT(session.feed().current(), before);
    EXPECT_EQ(session.panels(true)["settings"]["record"]["SafetyWord"], "Sky");
}

} // namespace
} // namespace sim
