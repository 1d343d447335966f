/*
 * Turns HTTP requests into calls on one LiveSession and its results into answers. A request first
 * meets the pre-routing check of token, method and announced length, then the route matching its
 * path; the POST routes pass through routeBody, most of them through routeJson as well, so their
 * handlers get a body already bounded, or parsed to an object. The handlers run on httplib's
 * worker threads and share the session by reference, relying on the lock it takes in its
 * operations. The update stream differs: its handler returns at once, and httplib then keeps
 * calling a provider that waits on the change feed.
 */
#include "sim/serve/ServeRoutes.h"

#include "foundation/Json.h"
#include "sim/serve/LiveSession.h"
#include "sim/serve/ServeToken.h"
#include "sim/serve/WebAssets.h"

#include <cstdint>
#include <functional>
#include <httplib.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

namespace sim {

namespace {

constexpr const char* jsonType = "application/json; charset=utf-8";

// Text from the phone or a script may hold bytes that are not valid UTF-8. With the default
// handler dump() would throw on them; here they become the replacement character and the answer
// still goes out.
void answerJson(httplib::Response& response, const nlohmann::ordered_json& body, int status = 200)
{
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    response.set_content(
        body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), jsonType);
}

// Every error of every route has this one shape: {"error": "what went wrong"}.
void answerProblem(httplib::Response& response, int status, const std::string& message)
{
    answerJson(response, { { "error", message } }, status);
}

// A body longer than the limit: the rest of it is not read, so the connection ends with the answer.
void answerTooLong(httplib::Response& response, std::size_t limit)
{
    answerProblem(response, 413, "the body is longer than " + std::to_string(limit) + " bytes");
    response.set_header("Connection", "close");
}

// A failed step or a script error is still a request carried out, so it is answered 200 and the
// caller must look at `passed` and `scriptError`. Only input refused as no action at all gives
// 400, with the same four members in the body.
void answerPlayed(httplib::Response& response, const LiveSession::Played& played)
{
    answerJson(response,
        { { "passed", played.passed }, { "scriptError", played.scriptError },
            { "output", played.output }, { "errors", played.errors } },
        played.refused ? 400 : 200);
}

// The words POST /api/press accepts. A new LiveSession::Button cannot be reached from the page
// until it has a row here.
const std::pair<std::string_view, LiveSession::Button> buttons[] = {
    { "backspace", LiveSession::Button::Backspace },
    { "return", LiveSession::Button::Return },
    { "home", LiveSession::Button::Home },
    { "switcher", LiveSession::Button::Switcher },
    { "sleep-wake", LiveSession::Button::SleepWake },
    { "lock", LiveSession::Button::Lock },
    { "unlock", LiveSession::Button::Unlock },
    { "wait", LiveSession::Button::WaitOneSecond },
};

// The name must be one WebAssets knows, and it also decides the media type. The bytes are copied
// into `text` first, so that putting in the token changes this answer and not the stored asset.
void serveFile(httplib::Response& response, std::string_view name, const ServeToken& token)
{
    auto file = WebAssets::find(name);
    if (!file) {
        answerProblem(response, 404, "no such file");
        return;
    }
    std::string text(file->bytes);
    // The page names its script and style sheet with the token, as every request must.
    if (name == "index.html") {
        // The marker is 7 characters long, and each place it stands is replaced. The search goes
        // on from where the token was put in, so the token's own text must never contain the
        // marker, or the loop would not end.
        for (std::size_t at = text.find("@TOKEN@"); at != std::string::npos;
             at = text.find("@TOKEN@", at))
            text.replace(at, 7, token.text());
    }
    response.set_header("Cache-Control", "no-store");
    response.set_content(text, std::string(WebAssets::mediaType(name)).c_str());
}

// The request's body, read up to the limit however it is sent (with a length, in chunks, or up to
// the end of the connection); nothing, with the answer given, when it is longer or breaks off.
std::optional<std::string> readLimitedBody(
    const httplib::ContentReader& reader, httplib::Response& response, std::size_t limit)
{
    std::string body;
    bool tooLong = false;
    bool whole = reader([&](const char* data, std::size_t length) {
        // The body never grows past the limit, so the subtraction cannot wrap round, as adding the
        // two lengths could. With a limit of 10 and 8 bytes held, a piece of 2 is taken, for a
        // body of exactly the limit is allowed; a piece of 3 is not.
        if (length > limit - body.size()) {
            tooLong = true;
            return false;
        }
        body.append(data, length);
        return true;
    });
    // Must be asked before `whole`: stopping the reader from the callback makes it report failure
    // too, and a long body would then be answered 400 instead of 413.
    if (tooLong) {
        answerTooLong(response, limit);
        return std::nullopt;
    }
    if (!whole) {
        answerProblem(response, 400, "the body did not arrive whole");
        return std::nullopt;
    }
    return body;
}

using BodyHandler = std::function<void(const std::string& body, httplib::Response&)>;

// A POST route whose body is read within the limit before the handler sees it.
void routeBody(
    httplib::Server& server, const std::string& pattern, std::size_t limit, BodyHandler handler)
{
    // Taking a ContentReader makes httplib leave the body unread and hand over the means to read
    // it, so the limit is applied while the bytes arrive and not after they are all in memory.
    server.Post(pattern,
        [limit, handler = std::move(handler)](const httplib::Request&, httplib::Response& response,
            const httplib::ContentReader& reader) {
            // With no body the answer has been given already, so the handler is not called and
            // must not be.
            if (auto body = readLimitedBody(reader, response, limit))
                handler(*body, response);
        });
}

// A POST route taking a JSON object.
void routeJson(httplib::Server& server, const std::string& pattern, std::size_t limit,
    std::function<void(const nlohmann::json&, httplib::Response&)> handler)
{
    routeBody(server, pattern, limit,
        [handler = std::move(handler)](const std::string& text, httplib::Response& response) {
            // Valid JSON of another kind, such as `[1, 2]` or `5`, is refused as well: the
            // handlers look members up by name without asking again, and value() throws on
            // anything but an object.
            auto body = foundation::parseJson(text);
            if (!body || !body.value().is_object())
                return answerProblem(response, 400, "the body must be a JSON object");
            handler(body.value(), response);
        });
}

} // namespace

// With the default limits: bodies up to 1 << 20 = 1048576 bytes, 16 update streams, and a sign of
// life every 2 seconds.
void ServeRoutes::install(httplib::Server& server, LiveSession& session, const ServeToken& token)
{
    install(server, session, token, Limits {});
}

void ServeRoutes::install(
    httplib::Server& server, LiveSession& session, const ServeToken& token, Limits limits)
{
    const std::size_t most = limits.bodyBytes;
    // A body announced longer than the limit is refused before any of it is read.
    server.set_payload_max_length(most);

    // The token is asked before anything else, the body included; then the method and the
    // announced length, so that no body is read that no route would take.
    server.set_pre_routing_handler(
        [&token, most](const httplib::Request& request, httplib::Response& response) {
            // A page's images, links and EventSource cannot send a header of their own, hence the
            // query parameter. When both are given the parameter decides: a wrong one is not made
            // good by a right header.
            std::string offered = request.has_param("token")
                ? request.get_param_value("token")
                : request.get_header_value("X-Kestrum-Token");
            // The browser asks for the icon by itself, without the token; it tells nothing.
            bool open = request.method == "GET" && request.path == "/favicon.ico";
            if (!open && !token.admits(offered)) {
                // A body may still be waiting unread. On a connection kept alive its bytes would
                // be taken for the next request, so the answer asks for the connection to end.
                answerProblem(
                    response, 403, "this address needs the token printed when the server started");
                response.set_header("Connection", "close");
                return httplib::Server::HandlerResponse::Handled;
            }
            // This turns away HEAD too, which httplib would otherwise serve through the GET
            // routes.
            if (request.method != "GET" && request.method != "POST") {
                answerProblem(response, 405, "only GET and POST are answered");
                response.set_header("Connection", "close");
                return httplib::Server::HandlerResponse::Handled;
            }
            // A body sent in chunks announces no length and passes here; readLimitedBody counts it
            // as it arrives. A length equal to the limit passes too.
            if (request.has_header("Content-Length")
                && request.get_header_value<std::uint64_t>("Content-Length") > most) {
                answerTooLong(response, most);
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
    // Every answer httplib makes itself (no such route, a request it cannot read) has the same
    // shape as the routes' own errors.
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // httplib calls this for any status of 400 or above, also one a route has set. A body
        // means the route has given its own message, such as "no application is in front", which
        // must not be overwritten.
        if (!response.body.empty())
            return;
        answerProblem(response, response.status,
            response.status == 404
                ? std::string("no such address")
                : "the request cannot be answered (HTTP " + std::to_string(response.status) + ")");
    });

    server.Get("/", [&token](const httplib::Request&, httplib::Response& response) {
        serveFile(response, "index.html", token);
    });
    // The pattern must match the whole path, so the group can hold nothing but `app.js` or
    // `app.css`, and a request cannot name another asset.
    server.Get(R"(/(app\.js|app\.css))",
        [&token](const httplib::Request& request, httplib::Response& response) {
            serveFile(response, request.matches[1].str(), token);
        });
    // Served without the token, so it must not give the token away: serveFile puts it into
    // index.html alone. The media type follows from the name favicon.svg, not from the .ico in the
    // address.
    server.Get("/favicon.ico", [&token](const httplib::Request&, httplib::Response& response) {
        serveFile(response, "favicon.svg", token);
    });

    server.Get(
        "/screen.png", [&session](const httplib::Request& request, httplib::Response& response) {
            std::string png = session.screenPng();
            if (png.empty()) {
                answerProblem(response, 404, "no application is in front");
                return;
            }
            response.set_header("Cache-Control", "no-store");
            if (request.get_param_value("download") == "1")
                response.set_header(
                    "Content-Disposition", "attachment; filename=\"kestrum-screen.png\"");
            response.set_content(png, "image/png");
        });

    // The page's one update channel: server-sent events, each the change number as
    // `data: {"change": N}`, the first at once; a comment line whenever nothing changed for a
    // while, so a closed page is noticed at the next write and gives its place up.
    server.Get(
        "/api/events", [&session, limits](const httplib::Request&, httplib::Response& response) {
            // The provider below keeps a share of the stream, since this handler returns before
            // the first event is sent.
            std::shared_ptr<ChangeFeed::Stream> stream = session.feed().openStream(limits.streams);
            if (!stream)
                return answerProblem(response, 503,
                    "too many pages follow the phone already: close one and reload this one");
            response.set_header("Cache-Control", "no-store");
            response.set_chunked_content_provider("text/event-stream",
                [stream, heartbeat = limits.heartbeat](std::size_t, httplib::DataSink& sink) {
                    // Waits for a change, at most for the heartbeat, and holds a worker thread
                    // meanwhile; this is why the number of streams is limited.
                    auto change = stream->next(heartbeat);
                    // Asked after the wait, because the feed may be closed during it. ServeCommand
                    // closes the feed before it stops the server, so open pages do not hold up its
                    // end. done() with true finishes the answer properly, where false would break
                    // it off.
                    if (stream->isClosed()) {
                        sink.done();
                        return true;
                    }
                    // `retry: 1000` tells the browser to connect again one second after the stream
                    // is lost. The empty line ends an event, and a line beginning with a colon is
                    // skipped by the browser.
                    std::string event = change
                        ? "retry: 1000\ndata: {\"change\": " + std::to_string(*change) + "}\n\n"
                        : std::string(": still here\n\n");
                    // A failed write means that the page has gone; the false makes httplib drop
                    // the provider, and its share of the stream with it.
                    return sink.write(event.data(), event.size());
                });
        });

    server.Get(
        "/api/panels", [&session](const httplib::Request& request, httplib::Response& response) {
            // Anything but the exact word `shown`, or no parameter, leaves the passwords masked.
            answerJson(response, session.panels(request.get_param_value("passwords") == "shown"));
        });

    routeJson(server, "/api/tap", most,
        [&session](const nlohmann::json& body, httplib::Response& response) {
            auto x = body.find("x");
            auto y = body.find("y");
            // Whole numbers and fractions both count, but not a number written as text, such as
            // "10".
            if (x == body.end() || y == body.end() || !x->is_number() || !y->is_number())
                return answerProblem(response, 400, "a tap needs the numbers x and y");
            answerPlayed(response, session.tap(x->get<double>(), y->get<double>()));
        });

    routeJson(server, "/api/drag", most,
        [&session](const nlohmann::json& body, httplib::Response& response) {
            double numbers[5] {};
            // In the order of drag()'s parameters, since the numbers are passed on by position.
            const char* names[] = { "x1", "y1", "x2", "y2", "seconds" };
            for (int i = 0; i < 5; ++i) {
                auto found = body.find(names[i]);
                if (found == body.end() || !found->is_number())
                    return answerProblem(
                        response, 400, "a drag needs the numbers x1, y1, x2, y2 and seconds");
                numbers[i] = found->get<double>();
            }
            answerPlayed(
                response, session.drag(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4]));
        });

    routeJson(server, "/api/type", most,
        [&session](const nlohmann::json& body, httplib::Response& response) {
            auto text = body.find("text");
            if (text == body.end() || !text->is_string())
                return answerProblem(response, 400, "typing needs the text");
            answerPlayed(response, session.type(text->get<std::string>()));
        });

    routeJson(server, "/api/press", most,
        [&session](const nlohmann::json& body, httplib::Response& response) {
            std::string name = body.value("button", "");
            for (const auto& [word, button] : buttons) {
                if (word == name)
                    return answerPlayed(response, session.press(button));
            }
            answerProblem(response, 400, "no such button: " + name);
        });

    // The body is the script itself, not JSON, so this goes straight to routeBody.
    routeBody(server, "/api/script", most,
        [&session](const std::string& body, httplib::Response& response) {
            answerPlayed(response, session.playScript(body));
        });

    routeJson(server, "/api/record", most,
        [&session](const nlohmann::json& body, httplib::Response& response) {
            auto on = body.find("on");
            if (on == body.end() || !on->is_boolean())
                return answerProblem(response, 400, "recording is switched with on: true or false");
            // `new` may be left out and then counts as false, so the recording goes on. Given as
            // anything but a boolean it is refused, so that `"new": 1` is not quietly taken for
            // false.
            auto fresh = body.find("new");
            if (fresh != body.end() && !fresh->is_boolean())
                return answerProblem(response, 400, "a new recording is asked with new: true");
            session.setRecording(on->get<bool>(), fresh != body.end() && fresh->get<bool>());
            answerJson(response, { { "recording", on->get<bool>() } });
        });

    // The body is not used, but it is still read within the limit. An error is answered 409, as it
    // comes from the state of the session (not recording, say) and not from what was sent.
    routeBody(server, "/api/record/expect", most,
        [&session](const std::string&, httplib::Response& response) {
            auto lines = session.expectWhatIsShown();
            if (!lines)
                return answerProblem(response, 409, lines.error().message);
            answerJson(response, { { "lines", *lines } });
        });

    server.Get("/api/recording", [&session](const httplib::Request&, httplib::Response& response) {
        response.set_header("Cache-Control", "no-store");
        response.set_header("Content-Disposition", "attachment; filename=\"recording.scenario\"");
        response.set_content(session.recording(), "text/plain; charset=utf-8");
    });

    routeJson(server, "/api/new-phone", most,
        [&session](const nlohmann::json& body, httplib::Response& response) {
            // A member that is missing or is not a string becomes an empty text, which keeps the
            // device's default; `{}` therefore asks for a phone with the default model and
            // version.
            auto text = [&](const char* key) {
                auto found = body.find(key);
                return found != body.end() && found->is_string() ? found->get<std::string>() : "";
            };
            auto made = session.newPhone({ text("model"), text("version") });
            if (!made)
                return answerProblem(response, 400, made.error().message);
            // Read after newPhone() has returned and let go of the session's lock, so the number
            // may already include a later change.
            answerJson(response, { { "change", session.feed().current() } });
        });

    // Any other address: its body is read within the limit too before the 404.
    routeBody(server, "/.*", most, [](const std::string&, httplib::Response& response) {
        // httplib takes the first registered pattern that matches, so this route must stay behind
        // the other POST routes; placed before them it would also catch /api/tap.
        answerProblem(response, 404, "no such address");
    });
}

} // namespace sim
