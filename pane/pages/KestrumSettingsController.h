#pragma once

// The "Other Settings" page: the product's secondary on/off switches, from the specifier list
// KRSettingsView. Every switch reads and writes one boolean key of the settings record through
// one getter and one setter that map the switch's specifier id to its key; four ids differ
// from their keys ("EnterButton" writes NoEnterButton, for one). The page keeps no state:
// every read goes to the settings file and every change is written at once. Its
// one prompt, the report of a change that was not saved, closes with it.
//
// Turning "DelayLock" off tells the home-screen locker to end a running delay, before the
// write, and every time it is switched off.

#include "foundation/Value.h"
#include "pane/widgets/PromptSlots.h"
#include "prefs/ListController.h"

#include <optional>
#include <string_view>

namespace kestrum {

class KestrumSettingsController : public prefs::ListController {
public:
    static constexpr const char* className = "KestrumSettingsController";
    static constexpr const char* pageTitle = "Other Settings";

    KestrumSettingsController();
    ~KestrumSettingsController() override;

    // Pops the top page of the Settings navigation stack, without animation, for as long as it
    // is a KestrumSettingsController.
    static void popAllControllers();

    // The settings key of a switch's specifier id; nothing for an id the page does not know.
    static std::optional<std::string_view> keyForSpecifierID(std::string_view identifier);

    // Loads KRSettingsView.
    void initForContentSize(gfx::Size size) override;
    std::string navigationTitle() const;

    // A known switch shows its key's boolean (off when the key is missing); any other shows
    // off. Always a boolean number, as every boolean getter of the pane answers.
    foundation::Value getSettingsStatus(prefs::Specifier& specifier);
    // A known switch writes its key's new boolean, and shows the stored one again with a report
    // when the store did not write it; any other writes nothing.
    void willSetSettings(const foundation::Value& value, prefs::Specifier& specifier);

    // Its prompts end when the page leaves the screen for good.
    void viewDidDisappear(bool animated) override;

private:
    // Every prompt of the page; they end with it.
    PromptSlots m_prompts;
};

} // namespace kestrum
