#include "sim/StepGrammar.h"

#include "sim/Step.h"

#include <algorithm>

namespace sim {

namespace {

using Kind = ParameterKind;

std::optional<std::string> tagTextOnlyWhenShown(const Step& step)
{
    if (step.arguments.size() > 2 && step.argument(1) != "shown")
        return "a text can only be expected of a shown view";
    return std::nullopt;
}

std::vector<StepForm> makeForms()
{
    const Parameter onOff { "on|off", Kind::Choice, { "on", "off" } };
    const Parameter component { "companion|lite", Kind::Choice, { "companion", "lite" } };
    return {
        // Preparing the device.
        { "device model", { { "MODEL", Kind::Choice, { "iPhone", "iPod touch", "iPad" } } } },
        { "device version", { { "VERSION", Kind::Version } } },
        { "set-setting", { { "KEY" }, { "JSON-VALUE", Kind::Json } } },
        { "touch", { { "PATH", Kind::DevicePath } } },
        { "install", { component } },
        { "uninstall", { component } },
        // Acting as the owner.
        { "launch", { { "BUNDLE-ID" } } },
        { "open", { { "LABEL" } } },
        { "tap", { { "TITLE" } } },
        { "tap-row", { { "ID" } } },
        { "tap-at", { { "X", Kind::Number }, { "Y", Kind::Number } } },
        { "switch", { { "ID" }, onOff } },
        { "type", { { "TEXT" } } },
        { "delete", {} },
        { "return", {} },
        { "wait", { { "SECONDS", Kind::Duration } } },
        { "home", {} },
        // Expectations.
        { "expect alert", { { "TITLE" }, { "MESSAGE", Kind::OptionalText } } },
        { "expect no-alert", {} },
        { "expect buttons", { { "TITLE...", Kind::Texts } } },
        { "expect title", { { "TITLE" } } },
        { "expect row", { { "ID" } } },
        { "expect no-row", { { "ID" } } },
        { "expect setting", { { "KEY" }, { "JSON-VALUE|absent", Kind::JsonOrAbsent } } },
        { "expect file", { { "PATH", Kind::DevicePath } } },
        { "expect no-file", { { "PATH", Kind::DevicePath } } },
        { "expect switch", { { "ID" }, onOff } },
        { "expect tag",
            { { "N", Kind::Integer },
                { "shown|hidden|absent", Kind::Choice, { "shown", "hidden", "absent" } },
                { "TEXT", Kind::OptionalText } },
            tagTextOnlyWhenShown },
        { "expect posted", { { "NAME" } } },
        { "expect not-posted", { { "NAME" } } },
        { "clear posted", {} },
        { "expect log", { { "LINE" } } },
        // Output.
        { "shot", { { "NAME", Kind::ShotName } } },
        { "dump", {} },
    };
}

} // namespace

const std::vector<StepForm>& StepGrammar::forms()
{
    static const std::vector<StepForm> forms = makeForms();
    return forms;
}

const StepForm* StepGrammar::find(std::string_view name)
{
    const auto& all = forms();
    auto found = std::find_if(
        all.begin(), all.end(), [&](const StepForm& form) { return form.name == name; });
    return found == all.end() ? nullptr : &*found;
}

bool StepGrammar::isPrefix(std::string_view word)
{
    return std::any_of(forms().begin(), forms().end(), [&](const StepForm& form) {
        return form.name.size() > word.size() && form.name.starts_with(word)
            && form.name[word.size()] == ' ';
    });
}

std::string StepGrammar::usage(const StepForm& form)
{
    std::string text(form.name);
    for (const Parameter& parameter : form.parameters) {
        text += ' ';
        bool optional = parameter.kind == Kind::OptionalText || parameter.kind == Kind::Texts;
        text += optional ? "[" + std::string(parameter.name) + "]" : std::string(parameter.name);
    }
    return text;
}

} // namespace sim
