#pragma once

// What became of a whole-file write on the device: done, or the error number (errno) that
// stopped it, with words for a message ("no space left on device (ENOSPC)"). It tests as a
// boolean, true when the write is done, so a caller that only needs to know keeps writing
// `if (!files.writeFileAtomically(...))`.

#include <string>
#include <utility>

namespace device {

class WriteResult {
public:
    static WriteResult done() { return WriteResult(true, 0, {}); }
    // A write the host refused with the error number.
    static WriteResult failed(int error);
    // A write refused before the host was asked (a path outside the device), in words.
    static WriteResult refused(std::string problem);

    explicit operator bool() const { return m_done; }
    // The error number, 0 when done or refused before the host was asked.
    int error() const { return m_error; }
    // Why the write failed, in words; empty when it is done.
    const std::string& problem() const { return m_problem; }

    // The error number in words and by its name: "no space left on device (ENOSPC)".
    static std::string describe(int error);

private:
    WriteResult(bool done, int error, std::string problem)
        : m_done(done)
        , m_error(error)
        , m_problem(std::move(problem))
    {
    }

    bool m_done;
    int m_error;
    std::string m_problem;
};

} // namespace device
