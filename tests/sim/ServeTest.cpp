// The served phone through its HTTP interface, with httplib's client against a server on a free
// port of 127.0.0.1: the token, taps and typing, the buttons, pasted scripts, body limits, the
// panels and the recording.

#include "sim/DeviceSession.h"
#include "sim/ScenarioRunner.h"
#include "sim/serve/LiveSession.h"
#include "sim/serve/ServeCommand.h"
#include "sim/serve/ServeRoutes.h"
#include "sim/serve/ServeToken.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

namespace sim {
namespace {

using nlohmann::json;

class ServeTest : public ::testing::Test {
protected:
    static constexpr std::size_t bodyLimit = 64 * 1024;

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
        ServeRoutes::install(
            m_server, *m_session, *m_tokenHolder, { bodyLimit, std::chrono::milliseconds(200) });
        m_port = m_server.bind_to_any_port("127.0.0.1");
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

    std::unique_ptr<LiveSession> m_session;
    std::string m_token;
    std::unique_ptr<ServeToken> m_tokenHolder;
    httplib::Server m_server;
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

TEST_F(ServeTest, ATapChangesTheScreenAndTheChangeFeedTellsOfIt)
{
    std::string home = screen();
    std::uint64_t before = change();
    // Nothing has happened yet: the long poll waits out its time and answers the same change.
    EXPECT_EQ(
        json::parse(get("/api/changes?after=" + std::to_string(before))->body)["change"], before);

    json tapped = post("/api/tap", { { "x", settingsIcon[0] }, { "y", settingsIcon[1] } });
    EXPECT_TRUE(tapped["passed"]) << tapped.dump();
    EXPECT_GT(
        json::parse(get("/api/changes?after=" + std::to_string(before))->body)["change"], before);
    EXPECT_NE(screen(), home);
    EXPECT_EQ(panels()["phone"]["front"], "com.apple.Preferences");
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
    httplib::Server second;
    ServeRoutes::install(second, *m_session, *m_tokenHolder);
    EXPECT_FALSE(second.bind_to_port("127.0.0.1", m_port));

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
    EXPECT_NE(script.find("launch com.apple.springboard\ntap-at 42 234\ntap-at 160 204\n"
                          "wait 1\ntap-row Setup\n"),
        std::string::npos)
        << script;
    EXPECT_EQ(script.find("home"), std::string::npos) << script;

    EXPECT_TRUE(replays(script, "wait 0.5\nexpect title \"Setup Kestrum\"\n"));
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

} // namespace
} // namespace sim
