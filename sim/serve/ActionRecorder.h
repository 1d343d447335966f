#pragma once

// Writes what a person does on the served phone as a scenario script that `kestrum-sim run`
// plays back: every action is the very step line the server played for it, and the device time
// that passed between two actions (the clock runs with real time while the page is open) becomes
// a `wait` before the later one, so timers fall due at the same points of the replay.
//
// Consecutive typing joins into one `type` line; the time between its keys is waited after it
// instead. Waits are rounded to the millisecond against the total already written, so rounding
// never adds up over a long recording.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class ActionRecorder {
public:
    bool isRecording() const { return m_recording; }
    // Whether anything was recorded since the last start.
    bool isEmpty() const { return m_lines.empty(); }

    // Starts a new recording at device time `now`, dropping the previous one. The opening lines
    // (comments, the phone's model and version, the first launch) come first.
    void start(double now, std::vector<std::string> opening);
    // Stops at device time `now`; the recording stays to be downloaded, or resumed.
    void stop(double now);
    // Goes on with the stopped recording: its lines stay, and the time since the stop is waited
    // before the next action, as if it had gone on all along. False when there is none to resume.
    bool resume();
    // Forgets the recording altogether (a new phone has nothing of it).
    void clear() { *this = ActionRecorder {}; }

    // An action played as `line`, begun at device time `began`. Nothing is written while not
    // recording. A `wait` is no action: the time it passes shows in the wait before the next.
    void add(const std::string& line, double began);
    // Typed text, played as `type` with that text.
    void addTyping(const std::string& text, double began);

    // The script so far, ending with the wait up to `now` (or to the stop) so that work still
    // due when it was taken runs in the replay too.
    std::string script(double now) const;

    // The text as one word of the scenario language: in double quotes, with \" and \\ escaped.
    // The text holds no line breaks or other control characters.
    static std::string quoted(std::string_view text);
    // The text as one word: bare when it is letters, digits, '.', '-' and '_' only, else quoted.
    static std::string word(std::string_view text);

private:
    // The wait that brings the written time up to `time`, in milliseconds; 0 when none is due.
    long long pendingWait(double time) const;
    void writeWaitUntil(double time);
    static std::string waitLine(long long milliseconds);

    bool m_recording { false };
    std::vector<std::string> m_lines;
    double m_start { 0 }; // device time of the start
    long long m_writtenMilliseconds { 0 }; // time the written waits add up to
    std::optional<double> m_stoppedAt;
    // The text of the `type` line being extended by the next keys.
    std::optional<std::string> m_typing;
};

} // namespace sim
