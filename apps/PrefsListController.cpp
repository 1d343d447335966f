/*
 * Builds the settings list from two fixed links and one link per installed entry, and opens an
 * entry's page. Each entry's specifier carries its bundle name as a property and the shared action
 * selector; a tap on it leads through the bound action to openPaneEntry, which finds the bundle,
 * loads it and shows the detail page.
 */
#include "apps/PrefsListController.h"

#include "device/Device.h"
#include "device/Process.h"
#include "prefs/BundleLoader.h"
#include "prefs/BundleRegistry.h"
#include "prefs/PreferenceEntry.h"
#include "prefs/Specifier.h"

namespace apps {

namespace {

constexpr const char* openEntrySelector = "loadPreferenceBundle:";

} // namespace

PrefsListController::PrefsListController(std::shared_ptr<const prefs::BundleRegistry> bundles)
    : prefs::ListController("PrefsListController")
    , m_bundles(std::move(bundles))
{
}

void PrefsListController::initForContentSize(gfx::Size size)
{
    prefs::ListController::initForContentSize(size);
    setTitle(settingsTitle);
    // All installed entries share this one selector, and the specifier passed in tells them apart.
    bind(openEntrySelector, [this](prefs::Specifier& specifier) {
        // The action gets the specifier by reference; the page opened keeps
        // the shared one.
        for (const auto& shown : specifiers()) {
            // Compared by address, so two entries with the same label are still told apart. A
            // specifier that is not in the list opens nothing.
            if (shown.get() == &specifier) {
                openPaneEntry(shown);
                return;
            }
        }
    });

    Specifiers list;
    list.push_back(prefs::Specifier::create({}, prefs::CellKind::Group));
    auto wallpaper = prefs::Specifier::create("Wallpaper", prefs::CellKind::Link);
    wallpaper->setDetailControllerClass("WallpaperAlbumController");
    list.push_back(wallpaper);
    list.push_back(prefs::Specifier::create("General", prefs::CellKind::Link));

    auto installed
        = prefs::PreferenceEntry::loadInstalled(device::Process::current().device().fileSystem());
    // Without installed entries the second group is left out, so no empty group ends the list.
    if (!installed.entries.empty()) {
        list.push_back(prefs::Specifier::create({}, prefs::CellKind::Group));
        for (const auto& entry : installed.entries)
            list.push_back(entrySpecifier(entry));
    }
    setSpecifiers(std::move(list));
}

std::shared_ptr<prefs::Specifier> PrefsListController::entrySpecifier(
    const prefs::PreferenceEntry& entry)
{
    auto specifier = prefs::Specifier::create(entry.label, prefs::CellKind::Link);
    specifier->setDetailControllerClass(entry.detail);
    specifier->setAction(openEntrySelector);
    specifier->setProperty(bundleKey, entry.bundle);
    if (!entry.icon.empty())
        specifier->setProperty(prefs::Specifier::iconKey, entry.iconPath());
    return specifier;
}

void PrefsListController::openPaneEntry(const std::shared_ptr<prefs::Specifier>& specifier)
{
    auto name = specifier->property(bundleKey).asString();
    // Null when the property is not a string, when there is no registry, or when the registry has
    // no such bundle; each case ends without a page.
    const prefs::Bundle* bundle = name && m_bundles ? m_bundles->find(*name) : nullptr;
    if (bundle == nullptr)
        return;
    // Must come before the page is shown: loading registers the classes, among them the one the
    // detail name refers to.
    prefs::BundleLoader::current().load(*bundle);
    showDetailOfSpecifier(specifier);
}

} // namespace apps
