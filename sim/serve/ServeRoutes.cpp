#include "sim/serve/ServeRoutes.h"

#include "foundation/Json.h"
#include "sim/serve/LiveSession.h"
#include "sim/serve/ServeToken.h"
#include "sim/serve/WebAssets.h"

#include <charconv>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <utility>

namespace sim {

namespace {

constexpr const char* jsonType = "application/json; charset=utf-8";

void answerJson(httplib::Response& response, const nlohmann::ordered_json& body, int status = 200)
{
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    response.set_content(
        body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), jsonType);
}

void answerProblem(httplib::Response& response, int status, const std::string& message)
{
    answerJson(response, { { "error", message } }, status);
}

// The request's body as a JSON object, or nothing (and a 400) when it is not one.
std::optional<nlohmann::json> jsonBody(const httplib::Request& request, httplib::Response& response)
{
    auto body = foundation::parseJson(request.body);
    if (!body || !body.value().is_object()) {
        answerProblem(response, 400, "the body must be a JSON object");
        return std::nullopt;
    }
    return std::move(body).value();
}

void answerPlayed(httplib::Response& response, const LiveSession::Played& played)
{
    answerJson(response,
        { { "passed", played.passed }, { "scriptError", played.scriptError },
            { "output", played.output }, { "errors", played.errors } },
        played.refused ? 400 : 200);
}

const std::pair<std::string_view, LiveSession::Button> buttons[] = {
    { "backspace", LiveSession::Button::Backspace },
    { "return", LiveSession::Button::Return },
    { "home", LiveSession::Button::Home },
    { "lock", LiveSession::Button::Lock },
    { "unlock", LiveSession::Button::Unlock },
    { "wait", LiveSession::Button::WaitOneSecond },
};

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
        for (std::size_t at = text.find("@TOKEN@"); at != std::string::npos;
             at = text.find("@TOKEN@", at))
            text.replace(at, 7, token.text());
    }
    response.set_header("Cache-Control", "no-store");
    response.set_content(text, std::string(WebAssets::mediaType(name)).c_str());
}

} // namespace

void ServeRoutes::install(httplib::Server& server, LiveSession& session, const ServeToken& token)
{
    install(server, session, token, Limits {});
}

void ServeRoutes::install(
    httplib::Server& server, LiveSession& session, const ServeToken& token, Limits limits)
{
    server.set_payload_max_length(limits.bodyBytes);
    // The listening socket may take over a port left in TIME_WAIT, but never share one with
    // another server: httplib's default also sets SO_REUSEPORT, with which a second server on
    // the same port starts too and the requests land at random on either.
    server.set_socket_options([](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });

    // The token is asked before anything else, the body included.
    server.set_pre_routing_handler(
        [&token](const httplib::Request& request, httplib::Response& response) {
            std::string offered = request.has_param("token")
                ? request.get_param_value("token")
                : request.get_header_value("X-Kestrum-Token");
            if (token.admits(offered))
                return httplib::Server::HandlerResponse::Unhandled;
            answerProblem(
                response, 403, "this address needs the token printed when the server started");
            return httplib::Server::HandlerResponse::Handled;
        });

    server.Get("/", [&token](const httplib::Request&, httplib::Response& response) {
        serveFile(response, "index.html", token);
    });
    server.Get(R"(/(app\.js|app\.css))",
        [&token](const httplib::Request& request, httplib::Response& response) {
            serveFile(response, request.matches[1].str(), token);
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

    server.Get("/api/changes",
        [&session, limits](const httplib::Request& request, httplib::Response& response) {
            std::uint64_t after = 0;
            std::string text = request.get_param_value("after");
            std::from_chars(text.data(), text.data() + text.size(), after);
            answerJson(
                response, { { "change", session.feed().waitAfter(after, limits.longPoll) } });
        });

    server.Get(
        "/api/panels", [&session](const httplib::Request& request, httplib::Response& response) {
            answerJson(response, session.panels(request.get_param_value("passwords") == "shown"));
        });

    server.Post(
        "/api/tap", [&session](const httplib::Request& request, httplib::Response& response) {
            auto body = jsonBody(request, response);
            if (!body)
                return;
            auto x = body->find("x");
            auto y = body->find("y");
            if (x == body->end() || y == body->end() || !x->is_number() || !y->is_number())
                return answerProblem(response, 400, "a tap needs the numbers x and y");
            answerPlayed(response, session.tap(x->get<double>(), y->get<double>()));
        });

    server.Post(
        "/api/type", [&session](const httplib::Request& request, httplib::Response& response) {
            auto body = jsonBody(request, response);
            if (!body)
                return;
            auto text = body->find("text");
            if (text == body->end() || !text->is_string())
                return answerProblem(response, 400, "typing needs the text");
            answerPlayed(response, session.type(text->get<std::string>()));
        });

    server.Post(
        "/api/press", [&session](const httplib::Request& request, httplib::Response& response) {
            auto body = jsonBody(request, response);
            if (!body)
                return;
            std::string name = body->value("button", "");
            for (const auto& [word, button] : buttons) {
                if (word == name)
                    return answerPlayed(response, session.press(button));
            }
            answerProblem(response, 400, "no such button: " + name);
        });

    server.Post(
        "/api/script", [&session](const httplib::Request& request, httplib::Response& response) {
            answerPlayed(response, session.playScript(request.body));
        });

    server.Post(
        "/api/record", [&session](const httplib::Request& request, httplib::Response& response) {
            auto body = jsonBody(request, response);
            if (!body)
                return;
            auto on = body->find("on");
            if (on == body->end() || !on->is_boolean())
                return answerProblem(response, 400, "recording is switched with on: true or false");
            session.setRecording(on->get<bool>());
            answerJson(response, { { "recording", on->get<bool>() } });
        });

    server.Get("/api/recording", [&session](const httplib::Request&, httplib::Response& response) {
        response.set_header("Cache-Control", "no-store");
        response.set_header("Content-Disposition", "attachment; filename=\"recording.scenario\"");
        response.set_content(session.recording(), "text/plain; charset=utf-8");
    });

    server.Post(
        "/api/new-phone", [&session](const httplib::Request& request, httplib::Response& response) {
            auto body = jsonBody(request, response);
            if (!body)
                return;
            auto text = [&](const char* key) {
                auto found = body->find(key);
                return found != body->end() && found->is_string() ? found->get<std::string>() : "";
            };
            auto made = session.newPhone({ text("model"), text("version") });
            if (!made)
                return answerProblem(response, 400, made.error().message);
            answerJson(response, { { "change", session.feed().current() } });
        });
}

} // namespace sim
