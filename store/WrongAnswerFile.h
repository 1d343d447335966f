#pragma once

// The count of wrong answers in a row, kept in one small file of the device (paths::
// wrongAnswersFile) that every process reads and writes: the pane, the guard in every
// application and the locker share one count, and ending a process does not reset it. Every
// change replaces the whole file atomically; a right answer removes it. Times are the device
// clock's.
//
// A file that is missing or cannot be read counts as no wrong answers. A write that fails
// leaves the count as it was; nothing else depends on it.

#include "store/WrongAnswerLimit.h"

#include <functional>
#include <optional>
#include <string>

namespace device {
class Device;
}

namespace kestrum {

class WrongAnswerFile {
public:
    enum class Verdict { Right, Wrong, Refused };

    explicit WrongAnswerFile(device::Device& device);
    // The file of the phone the running process is on.
    static WrongAnswerFile ofCurrentProcess();

    WrongAnswerLimit::Count read() const;
    // Seconds an answer must still wait, or nothing when answers are taken.
    std::optional<double> waitLeft() const;
    // What a prompt says: while answers are refused, how long to wait ("Try again in 5
    // minutes"); otherwise its usual message.
    std::string messageOr(std::string usual) const;

    // Judges one answer. While answers are refused, `isRight` is not called at all; otherwise a
    // right answer clears the count and a wrong one adds to it.
    Verdict judge(const std::function<bool()>& isRight);

    void recordWrongAnswer();
    void recordRightAnswer();

private:
    device::Device& m_device;
};

} // namespace kestrum
