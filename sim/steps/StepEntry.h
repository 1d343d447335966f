#pragma once

// One step of the scenario language: how it is written, what it does, and its help line.
// A family of steps (the device's, the screen's, ...) is a list of entries in its own source
// file; StepRegistry gathers the families. Adding a step is one entry and its handler.

#include "sim/steps/StepForm.h"
#include "sim/steps/StepResult.h"

#include <functional>
#include <string_view>
#include <vector>

namespace ui {
class Application;
}

namespace sim {

struct Step;
class StepContext;

// Plays a parsed step of this entry's form.
using StepHandler = std::function<StepResult(StepContext&, const Step&)>;

// Plays a step inside the process of the application in front, on its application object.
using FrontStepHandler = std::function<StepResult(StepContext&, const Step&, ui::Application&)>;

struct StepEntry {
    StepForm form;
    std::string_view help; // one line: what the step does, or when it holds
    StepHandler play;
};

// A handler (of either kind) that calls the function with the handler's arguments followed
// by these: `withArguments<expectFile, true>` plays expectFile(context, step, true).
template <auto function, auto... arguments>
inline constexpr auto withArguments
    = [](auto&... leading) { return function(leading..., arguments...); };

// A handler that runs the front handler in the front application's process, and fails when
// no application is in front yet.
StepHandler onFrontApplication(FrontStepHandler);

} // namespace sim
