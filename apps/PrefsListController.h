#pragma once

// The Settings application's own list, titled "Settings": "Wallpaper" and
// "General" first, then, after a group, one entry per installed pane (read
// from the device's entry folder when the list is made), sorted by label.
//
// Opening a pane's entry loads its preference bundle into the process the
// first time (its classes are registered and its load-time entry runs), then
// pushes the page of the entry's detail class. An entry whose bundle the
// program does not carry opens nothing.

#include "prefs/Forward.h"
#include "prefs/ListController.h"

#include <memory>

namespace apps {

class PrefsListController : public prefs::ListController {
public:
    static constexpr const char* settingsTitle = "Settings";
    // Property of an entry's specifier: the name of its bundle.
    static constexpr const char* bundleKey = "bundle";

    explicit PrefsListController(std::shared_ptr<const prefs::BundleRegistry> bundles);

    void initForContentSize(gfx::Size size) override;

    // The entry's action: loads its bundle, then opens its page.
    void openPaneEntry(const std::shared_ptr<prefs::Specifier>& specifier);

private:
    std::shared_ptr<prefs::Specifier> entrySpecifier(const prefs::PreferenceEntry& entry);

    std::shared_ptr<const prefs::BundleRegistry> m_bundles;
};

} // namespace apps
