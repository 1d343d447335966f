#pragma once

// What became of one step of a scenario.

#include <string>

namespace sim {

struct StepResult {
    enum class Status {
        Done, // the step was carried out, or its expectation holds
        Failed, // an expectation does not hold, or the step's target is not there
        ScriptError, // the step cannot be played at this point of the script
    };

    Status status { Status::Done };
    std::string reason; // what went wrong, in one line
    std::string expected; // for an expectation: what the script asked for
    std::string found; // and what the device shows instead
    std::string context; // the relevant part of the screen or the device, several lines

    static StepResult done() { return {}; }
    static StepResult failed(std::string reason, std::string expected = {}, std::string found = {},
        std::string context = {})
    {
        return { Status::Failed, std::move(reason), std::move(expected), std::move(found),
            std::move(context) };
    }
    static StepResult scriptError(std::string reason)
    {
        return { Status::ScriptError, std::move(reason), {}, {}, {} };
    }

    bool isDone() const { return status == Status::Done; }
};

} // namespace sim
