#include "sim/serve/LiveSession.h"

#include "apps/LockScreen.h"
#include "contracts/EditionRule.h"
#include "contracts/Paths.h"
#include "device/Device.h"
#include "device/RealTimePump.h"
#include "foundation/Json.h"
#include "sim/ScenarioRunner.h"
#include "sim/ScriptParser.h"
#include "sim/serve/TapTarget.h"
#include "sim/steps/DeviceSettingsFile.h"
#include "store/SettingsKeys.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/NavigationItem.h"
#include "ui/Renderer.h"
#include "ui/ScreenDump.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <ranges>

namespace sim {

namespace {

constexpr double pictureScale = 2; // pixels a point, as the phone's screen has
constexpr std::size_t logLinesShown = 500;
constexpr std::size_t postsShown = 1000; // the notifications panel keeps the last ones
constexpr const char* actionName = "action";
constexpr const char* pastedName = "pasted script";

// The keys whose values are secrets: the main password, the safety word, the custom passwords
// and each lock entry's password.
constexpr std::array<std::string_view, 4> secretKeys { kestrum::SettingsKey::UniversalPassword,
    kestrum::SettingsKey::SafetyWord, kestrum::SettingsKey::CustomPasswords,
    kestrum::LockEntryKey::Password };

// Every text and number inside the value becomes the same mask, so not even a length shows.
nlohmann::json maskAll(const nlohmann::json& value)
{
    if (value.is_string() || value.is_number())
        return "••••";
    if (!value.is_structured())
        return value;
    nlohmann::json masked = value;
    for (auto& item : masked)
        item = maskAll(item);
    return masked;
}

nlohmann::json maskSecrets(const nlohmann::json& value)
{
    if (!value.is_structured())
        return value;
    nlohmann::json masked = value;
    if (masked.is_object()) {
        for (auto& [key, item] : masked.items()) {
            bool secret = std::find(secretKeys.begin(), secretKeys.end(), key) != secretKeys.end();
            item = secret ? maskAll(item) : maskSecrets(item);
        }
    } else {
        for (auto& item : masked)
            item = maskSecrets(item);
    }
    return masked;
}

// A coordinate as a step writes it: to a tenth of a point, without a needless ".0".
std::string coordinate(double value)
{
    char text[32];
    auto end = std::to_chars(
        text, text + sizeof text, std::round(value * 10) / 10, std::chars_format::fixed, 1)
                   .ptr;
    std::string written(text, end);
    if (written.ends_with(".0"))
        written.resize(written.size() - 2);
    return written == "-0" ? "0" : written;
}

bool isPrintable(std::string_view text)
{
    return std::none_of(text.begin(), text.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

LiveSession::Played refused(std::string message)
{
    return { false, true, true, {}, std::move(message) };
}

} // namespace

LiveSession::LiveSession(std::optional<std::string> passphrase, bool echoLog)
    : m_passphrase(std::move(passphrase))
    , m_echoLog(echoLog)
{
}

LiveSession::~LiveSession()
{
    m_feed.close();
    // The runner and the pump refer to the device: they go before it.
    m_pump.reset();
    m_runner.reset();
    m_session.reset();
}

foundation::Result<std::unique_ptr<LiveSession>> LiveSession::open(
    const DeviceSession::Options& options)
{
    auto session = std::make_unique<LiveSession>(options.passphrase, options.echoLog);
    if (auto started = session->start(options, {}); !started)
        return started.error();
    return session;
}

foundation::Result<void> LiveSession::start(
    const DeviceSession::Options& options, const Phone& phone)
{
    // The new phone is checked as a script before the current one is given up.
    for (const std::string& word : { phone.model, phone.version }) {
        if (!isPrintable(word))
            return foundation::Error { "the model and the version are plain words" };
    }
    // A version older than every edition would only get the oldest by the fallback, which is no
    // phone the product was made for.
    if (kestrum::EditionRule::olderThanEveryEdition(phone.version))
        return foundation::Error { "the product has no edition for system version " + phone.version
            + ": its oldest is for 4.x" };
    std::vector<std::string> opening;
    if (!phone.model.empty())
        opening.push_back("device model " + ActionRecorder::quoted(phone.model));
    if (!phone.version.empty())
        opening.push_back("device version " + ActionRecorder::quoted(phone.version));
    opening.push_back(std::string("launch ") + device::Device::homeScreenIdentifier);
    std::string text;
    for (const std::string& line : opening)
        text += line + '\n';
    if (ParsedScript parsed = ScriptParser::parse(text); !parsed.ok())
        return foundation::Error { parsed.error->reason };

    auto session = DeviceSession::open(options);
    if (!session)
        return session.error();
    m_pump.reset();
    m_runner.reset();
    m_session = *session;
    m_out.str({});
    m_err.str({});
    m_runner = std::make_unique<ScenarioRunner>(device(),
        ScenarioRunner::Options { actionName, std::nullopt, false, pictureScale }, m_out, m_err);
    if (m_runner->playText(text) != ScenarioRunner::Outcome::Passed)
        return foundation::Error { "the new phone did not start: " + m_err.str() };
    m_opening = std::move(opening);
    m_openedAt = device().now();
    m_used = false;
    m_recorder.clear();
    m_pngChange.reset();
    noteChanges(true);
    return {};
}

device::Device& LiveSession::device()
{
    return m_session->device();
}

LiveSession::Played LiveSession::tap(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return refused("a tap needs a point on the screen");
    std::lock_guard lock(m_mutex);
    const auto& config = device().config();
    x = std::clamp(x, 0.0, static_cast<double>(config.screenWidth));
    y = std::clamp(y, 0.0, static_cast<double>(config.screenHeight));
    // The tap is played, and recorded, as the step naming what it reaches when something there
    // has a name of its own; else as the point.
    catchUp(); // what the tap reaches is what is on the screen now
    std::optional<std::string> named;
    if (device::Process* process = device().frontProcess())
        process->run([&] {
            named = TapTarget::nameAt(process->local<ui::Application>(), { x, y });
        });
    return playAction(
        named.value_or("tap-at " + coordinate(x) + " " + coordinate(y)), std::nullopt);
}

LiveSession::Played LiveSession::drag(double x1, double y1, double x2, double y2, double seconds)
{
    for (double value : { x1, y1, x2, y2, seconds }) {
        if (!std::isfinite(value))
            return refused("a drag needs two points on the screen and its seconds");
    }
    std::lock_guard lock(m_mutex);
    const auto& config = device().config();
    const double width = config.screenWidth;
    const double height = config.screenHeight;
    // It starts on the screen; it may end past its edge, as a finger leaves the glass.
    x1 = std::clamp(x1, 0.0, width);
    y1 = std::clamp(y1, 0.0, height);
    x2 = std::clamp(x2, -width, 2 * width);
    y2 = std::clamp(y2, -height, 2 * height);
    seconds = std::clamp(seconds, 0.0, 60.0);
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.2f", seconds);
    std::string written = duration;
    while (written.back() == '0')
        written.pop_back();
    if (written.back() == '.')
        written.pop_back();
    return playAction("drag " + coordinate(x1) + " " + coordinate(y1) + " " + coordinate(x2) + " "
            + coordinate(y2) + " " + written,
        std::nullopt);
}

LiveSession::Played LiveSession::type(std::string_view text)
{
    if (text.empty() || !isPrintable(text))
        return refused("only printable text can be typed; Backspace and Enter are keys");
    std::lock_guard lock(m_mutex);
    return playAction("type " + ActionRecorder::quoted(text), std::string(text));
}

LiveSession::Played LiveSession::press(Button button)
{
    static constexpr std::pair<Button, const char*> lines[] = {
        { Button::Backspace, "delete" },
        { Button::Return, "return" },
        { Button::Home, "home" },
        { Button::Switcher, "switcher" },
        { Button::SleepWake, "sleep-wake" },
        { Button::Lock, "lock" },
        { Button::Unlock, "unlock" },
        { Button::WaitOneSecond, "wait 1" },
    };
    auto found = std::find_if(std::begin(lines), std::end(lines),
        [&](const auto& entry) { return entry.first == button; });
    std::lock_guard lock(m_mutex);
    return playAction(found->second, std::nullopt);
}

LiveSession::Played LiveSession::playAction(
    const std::string& line, const std::optional<std::string>& typed)
{
    catchUp(); // the action comes at the time it is now
    double began = device().now();
    m_out.str({});
    m_err.str({});
    auto outcome = m_runner->playText(line);
    if (outcome == ScenarioRunner::Outcome::Passed) {
        m_used = true;
        if (typed)
            m_recorder.addTyping(*typed, began);
        else if (!line.starts_with("wait "))
            m_recorder.add(line, began);
    }
    noteChanges(true);
    return played(outcome);
}

LiveSession::Played LiveSession::playScript(std::string_view text)
{
    std::lock_guard lock(m_mutex);
    catchUp();
    m_out.str({});
    m_err.str({});
    m_runner->continueWith(pastedName, std::nullopt);
    ParsedScript script = ScriptParser::parse(text);
    auto outcome = ScenarioRunner::Outcome::Passed;
    if (!script.ok()) {
        // The runner reports the mistake as `run` does.
        outcome = m_runner->playText(text);
    } else {
        for (const Step& step : script.steps) {
            double began = device().now();
            outcome = m_runner->play({ step });
            if (outcome != ScenarioRunner::Outcome::Passed)
                break;
            m_used = true;
            if (step.name != "wait")
                m_recorder.add(step.source, began);
        }
        if (outcome == ScenarioRunner::Outcome::Passed)
            m_out << pastedName << ": " << script.steps.size()
                  << (script.steps.size() == 1 ? " step" : " steps") << " passed\n";
    }
    m_runner->continueWith(actionName, std::nullopt);
    noteChanges(true);
    return played(outcome);
}

LiveSession::Played LiveSession::played(ScenarioRunner::Outcome outcome)
{
    return { outcome == ScenarioRunner::Outcome::Passed,
        outcome == ScenarioRunner::Outcome::ScriptError, false, m_out.str(), m_err.str() };
}

foundation::Result<void> LiveSession::newPhone(const Phone& phone)
{
    std::lock_guard lock(m_mutex);
    DeviceSession::Options options;
    options.passphrase = m_passphrase;
    options.echoLog = m_echoLog;
    return start(options, phone);
}

void LiveSession::setRecording(bool on, bool fresh)
{
    std::lock_guard lock(m_mutex);
    catchUp();
    if (!on) {
        m_recorder.stop(device().now());
        return;
    }
    if (!fresh && m_recorder.resume())
        return;
    std::vector<std::string> opening { "# Recorded on the served phone; play it back with "
                                       "kestrum-sim run FILE." };
    if (!m_used) {
        // From the phone's start: the time since then is waited before the first action.
        opening.insert(opening.end(), m_opening.begin(), m_opening.end());
        m_recorder.start(m_openedAt, std::move(opening));
        return;
    }
    opening.push_back("# Begun on a phone already in use: it starts from the settings and the "
                      "applications running then.");
    for (auto line = m_opening.begin(); line + 1 < m_opening.end(); ++line)
        opening.push_back(*line); // the model and the version
    kestrum::SettingsFile::Contents contents = DeviceSettingsFile::of(device()).read();
    for (const auto& [key, value] :
        contents.present() ? contents.record : foundation::Dictionary {})
        opening.push_back("set-setting " + key + " " + foundation::toJson(value).dump());
    opening.push_back(std::string("launch ") + device::Device::homeScreenIdentifier);
    // A locked phone is replayed as the application it covers, then the lock.
    const bool locked = apps::LockScreen::isLocked(device());
    std::string front
        = locked ? apps::LockScreen::coveredApplication(device()) : device().frontApplication();
    for (device::Process* process : device().processes()) {
        const std::string& identifier = process->bundleIdentifier();
        if (identifier != device::Device::homeScreenIdentifier && identifier != front)
            opening.push_back("launch " + identifier);
    }
    if (!front.empty() && front != device::Device::homeScreenIdentifier)
        opening.push_back("launch " + front);
    else if (opening.back() != std::string("launch ") + device::Device::homeScreenIdentifier)
        opening.push_back("home");
    if (locked)
        opening.push_back("lock");
    m_recorder.start(device().now(), std::move(opening));
}

foundation::Result<std::vector<std::string>> LiveSession::expectWhatIsShown()
{
    std::lock_guard lock(m_mutex);
    catchUp();
    if (!m_recorder.isRecording())
        return foundation::Error { "expectations go into a recording: switch Record on first" };
    std::vector<std::string> lines { "expect front " + device().frontApplication() };
    if (device::Process* process = device().frontProcess()) {
        process->run([&] {
            auto& application = process->local<ui::Application>();
            if (auto alert = std::dynamic_pointer_cast<ui::AlertView>(application.topPanel()))
                lines.push_back("expect alert " + ActionRecorder::quoted(alert->title()));
            else
                lines.push_back("expect no-alert");
            auto page = application.frontViewController();
            if (page && !page->navigationItem()->title().empty())
                lines.push_back(
                    "expect title " + ActionRecorder::quoted(page->navigationItem()->title()));
        });
    }
    double now = device().now();
    for (const std::string& line : lines)
        m_recorder.add(line, now);
    return lines;
}

std::string LiveSession::recording()
{
    std::lock_guard lock(m_mutex);
    return m_recorder.script(device().now());
}

std::string LiveSession::screenPng()
{
    std::lock_guard lock(m_mutex);
    std::uint64_t change = m_feed.current();
    if (m_pngChange == change)
        return m_png;
    device::Process* process = device().frontProcess();
    if (!process)
        return {};
    std::optional<std::vector<std::uint8_t>> bytes;
    process->run([&] {
        bytes = ui::Renderer::renderScreen(process->local<ui::Application>(), pictureScale)
                    .quickPngBytes();
    });
    if (!bytes)
        return {};
    m_png.assign(bytes->begin(), bytes->end());
    m_pngChange = change;
    return m_png;
}

nlohmann::ordered_json LiveSession::panels(bool showPasswords)
{
    std::lock_guard lock(m_mutex);
    nlohmann::ordered_json panels;
    panels["change"] = m_feed.current();
    const auto& config = device().config();
    panels["phone"] = { { "model", config.model }, { "version", config.systemVersion },
        { "clock", device().now() }, { "front", device().frontApplication() },
        { "locked", isLocked() }, { "keyboard", keyboard() } };
    panels["recording"] = { { "on", m_recorder.isRecording() }, { "empty", m_recorder.isEmpty() } };

    kestrum::SettingsFile::Contents contents = DeviceSettingsFile::of(device()).read();
    nlohmann::ordered_json settings;
    using State = kestrum::SettingsFile::Contents::State;
    settings["state"] = contents.state == State::Present ? "present"
        : contents.state == State::Absent                ? "absent"
                                                         : "unreadable";
    if (!contents.problem.empty())
        settings["problem"] = contents.problem;
    nlohmann::json record = foundation::toJson(foundation::Value(contents.record));
    settings["record"] = showPasswords ? record : maskSecrets(record);
    settings["passwordsShown"] = showPasswords;
    panels["settings"] = std::move(settings);

    nlohmann::ordered_json posts = nlohmann::ordered_json::array();
    const auto& allPosts = device().darwinCenter().posts();
    auto firstPost = allPosts.size() > postsShown ? allPosts.end() - postsShown : allPosts.begin();
    for (const device::PostRecord& post : std::ranges::subrange(firstPost, allPosts.end()))
        posts.push_back({ { "name", std::string(post.name) }, { "process", post.process },
            { "time", post.time } });
    panels["posts"] = std::move(posts);

    const auto& lines = device().logLines();
    auto first = lines.size() > logLinesShown ? lines.end() - logLinesShown : lines.begin();
    panels["log"] = std::vector<std::string>(first, lines.end());
    return panels;
}

void LiveSession::pump()
{
    std::lock_guard lock(m_mutex);
    if (!m_feed.isWatched()) {
        // Time stands still while no page is open, and starts from now when one opens again.
        m_pump.reset();
        return;
    }
    if (!m_pump) {
        m_pump = std::make_unique<device::RealTimePump>(device());
        return;
    }
    std::optional<double> due = device().timerQueue().nextFireTime();
    catchUp();
    noteChanges(due && *due <= device().now());
}

void LiveSession::catchUp()
{
    if (!m_pump)
        return;
    try {
        m_pump->pumpOnce();
    } catch (const std::exception& error) {
        // Work that never settles ends this catching up, not the server.
        device().log(
            std::string("kestrum-sim serve: the device stopped on an error: ") + error.what());
    }
}

void LiveSession::noteChanges(bool surely)
{
    std::size_t posts = device().darwinCenter().posts().size();
    std::size_t logLines = device().logLines().size();
    // The status bar shows the device clock's minute.
    auto minute = static_cast<long long>(std::floor(device().now() / 60));
    // The settings file may be written from outside the phone too (kestrum-settings on a served
    // --root folder): its bytes are looked at every time.
    auto read = device().fileSystem().readFile(kestrum::paths::settingsFile);
    std::string settings = read.ok() ? std::string(read.bytes.begin(), read.bytes.end()) : "";
    bool moved = posts != m_posts || logLines != m_logLines || minute != m_minute
        || settings != m_settingsBytes;
    m_settingsBytes = std::move(settings);
    m_posts = posts;
    m_logLines = logLines;
    m_minute = minute;
    if (!surely && !moved)
        return;
    std::string now = signature();
    if (now != m_signature) {
        m_signature = std::move(now);
        m_feed.publish();
    }
}

std::string LiveSession::signature()
{
    std::string text = device().config().model + " " + device().config().systemVersion + " "
        + device().frontApplication() + (isLocked() ? " locked" : "") + " " + keyboard() + "\n"
        + std::to_string(m_minute) + " " + std::to_string(m_posts) + " "
        + std::to_string(m_logLines) + "\n";
    if (device::Process* process = device().frontProcess())
        process->run([&] { text += ui::ScreenDump::text(0); });
    return text + m_settingsBytes;
}

std::string LiveSession::keyboard()
{
    device::Process* process = device().frontProcess();
    if (!process)
        return {};
    std::string kind;
    process->run([&] {
        auto field = std::dynamic_pointer_cast<ui::TextField>(
            process->local<ui::Application>().firstResponder());
        if (!field)
            return;
        using Type = ui::KeyboardType;
        Type type = field->keyboardType();
        kind = type == Type::NumberPad || type == Type::PhonePad ? "numbers" : "text";
    });
    return kind;
}

bool LiveSession::isLocked()
{
    return apps::LockScreen::isLocked(device());
}

} // namespace sim
