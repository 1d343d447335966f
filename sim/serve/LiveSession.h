#pragma once

// The live phone behind `kestrum-sim serve`: one device, played on by one scenario runner, so
// that every action of the page (a tap, a key, a button, a pasted script) is a step of the
// scenario language played exactly as `kestrum-sim run` plays it, and can be recorded as such.
//
// The phone is single-threaded, the web server is not: every operation here takes the one lock
// of the session, so the phone sees one caller at a time. The device clock runs with real time
// (device::RealTimePump) while a page is open, that is while the change feed is watched; each
// operation and each pump looks whether what the page shows has changed and tells the feed.

#include "foundation/Result.h"
#include "sim/DeviceSession.h"
#include "sim/ScenarioRunner.h"
#include "sim/serve/ActionRecorder.h"
#include "sim/serve/ChangeFeed.h"

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace device {
class Device;
class RealTimePump;
} // namespace device

namespace sim {

class LiveSession {
public:
    // What became of an action or a pasted script: the runner's outcome, what it printed and its
    // messages, word for word as `kestrum-sim run` writes them.
    struct Played {
        bool passed { false };
        bool scriptError { false };
        bool refused { false }; // the input was no action at all (say, a control character)
        std::string output;
        std::string errors;
    };

    // The phone's model and system version; empty texts keep the device's defaults.
    struct Phone {
        std::string model;
        std::string version;
    };

    // Opens the phone (as `run` opens it: a fresh one, or the one in options.root) and starts
    // its home screen.
    static foundation::Result<std::unique_ptr<LiveSession>> open(const DeviceSession::Options&);

    // A session with nothing on it yet; open() starts its phone.
    LiveSession(std::optional<std::string> passphrase, bool echoLog);
    LiveSession(const LiveSession&) = delete;
    LiveSession& operator=(const LiveSession&) = delete;
    ~LiveSession();

    ChangeFeed& feed() { return m_feed; }

    // The owner's actions, each one step line built here from checked input.
    Played tap(double x, double y);
    // A finger drawn from one point to another in that many seconds (`drag`).
    Played drag(double x1, double y1, double x2, double y2, double seconds);
    Played type(std::string_view text);
    enum class Button { Backspace, Return, Home, Switcher, SleepWake, Lock, Unlock, WaitOneSecond };
    Played press(Button);
    // Plays a script through the same runner, stopping at its first failed step.
    Played playScript(std::string_view text);

    // Replaces the phone with a new one in a fresh temporary folder (a --root folder is left as it
    // is). The model and version are checked as the script steps check them; on an error the
    // current phone stays.
    foundation::Result<void> newPhone(const Phone&);

    // Switches recording on or off. Switched on again, the recording goes on where it stopped,
    // unless `fresh` asks for a new one. A new one begun on a phone in use starts from its state:
    // its settings as `set-setting` lines and the applications running, launched again.
    void setRecording(bool on, bool fresh = false);
    // Adds to the recording the expectations of what is shown now: the front application, the
    // alert (or none) and the top page's title. An error while not recording.
    foundation::Result<std::vector<std::string>> expectWhatIsShown();
    // The recording as a scenario script.
    std::string recording();

    // The screen as the renderer's PNG at two pixels a point; empty when nothing is in front.
    std::string screenPng();
    // What the side panels show: the settings record (passwords masked unless asked for),
    // the Darwin posts, the device log, and the phone's state (with the keyboard a focused field
    // asks for: "text", "numbers", or none).
    nlohmann::ordered_json panels(bool showPasswords);

    // Runs the device clock with real time while a page is open; called often by the server.
    void pump();

private:
    foundation::Result<void> start(const DeviceSession::Options&, const Phone&);
    device::Device& device();
    // Plays one line as the owner's action and records it (`typed`: the text of a `type`).
    Played playAction(const std::string& line, const std::optional<std::string>& typed);
    Played played(ScenarioRunner::Outcome);
    // Brings the device clock up to real time while a page is open.
    void catchUp();
    // Looks whether what the page shows changed; `surely` skips the cheap look first.
    void noteChanges(bool surely);
    std::string signature();
    bool isLocked();
    // The keyboard the front application's focused text field asks for, or empty.
    std::string keyboard();

    std::mutex m_mutex;
    ChangeFeed m_feed;
    std::optional<std::string> m_passphrase;
    bool m_echoLog { true };

    std::shared_ptr<DeviceSession> m_session;
    std::ostringstream m_out;
    std::ostringstream m_err;
    std::unique_ptr<ScenarioRunner> m_runner;
    std::unique_ptr<device::RealTimePump> m_pump;
    ActionRecorder m_recorder;
    std::vector<std::string> m_opening; // the lines that made the phone as it started
    double m_openedAt { 0 }; // device time when the phone had started
    bool m_used { false }; // an action was played since the start

    // What the last look found.
    std::string m_signature;
    std::size_t m_posts { 0 };
    std::size_t m_logLines { 0 };
    std::string m_settingsBytes;
    long long m_minute { 0 };
    // The screen's picture and the change it shows.
    std::string m_png;
    std::optional<std::uint64_t> m_pngChange;
};

} // namespace sim
