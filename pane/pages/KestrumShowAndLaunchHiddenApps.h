#pragma once

// The launch hidden applications page ("Launch Hidden Apps"): a hidden application has no
// icon on the home screen, so the owner starts it from here. The page shows the stored hidden
// applications (without the Newsstand folder) as icon tiles over the saved wallpaper, or the
// label "No Hidden Applications" when there are none. A tap writes LaunchThenDeleteAppID and
// asks the home-screen locker to start that application (which asks for its password first
// when it is locked). No question, no loading display, no companion: the hidden list is read
// once, at creation, so hides and unhides made later show at the next opening.
//
// The tiles: the page keeps no list of its tiles and never detaches them, so its tiles hold it
// only weakly (AppsCustomView holds a strong reference only for the pages that detach their
// tiles). The page owns its views, and through them the tiles; a tile that something else
// still holds after the page is gone finds no page when tapped and calls nothing, and the page
// is freed whatever its tiles do. The page observes no notifications.

#include "foundation/Value.h"
#include "pane/widgets/AppTilePage.h"
#include "pane/widgets/PageSelf.h"
#include "prefs/ViewController.h"

#include <memory>
#include <string>

namespace ui {
class Label;
class ScrollView;
class View;
} // namespace ui

namespace kestrum {

class KestrumShowAndLaunchHiddenApps : public prefs::ViewController,
                                       public AppTilePage,
                                       public PageSelf<KestrumShowAndLaunchHiddenApps> {
public:
    static constexpr const char* className = "KestrumShowAndLaunchHiddenApps";
    static constexpr const char* pageTitle = "Launch Hidden Apps";
    static constexpr const char* noHiddenAppsText = "No Hidden Applications";
    static constexpr gfx::Rect noHiddenAppsFrame { 0, 190, 320, 100 };

    KestrumShowAndLaunchHiddenApps();
    ~KestrumShowAndLaunchHiddenApps() override;

    // Pops the top page of the Settings navigation stack, without animation, for as long as it
    // is a launch hidden applications page.
    static void popAllControllers();

    // Creates the page: the hidden list, its views over the background image, the tiles (or
    // the empty-list label), its title.
    void initForContentSize(gfx::Size size) override;
    std::string navigationTitle() const;

    // The list without the Newsstand folder, sorted; the tiles; the label when it is empty.
    void doneLoadingApps();
    void showMiniAppsInScrollView();
    // Adds "No Hidden Applications" over the scroll view.
    void showNoHiddenAppsLabel();

    // --- Tiles ---
    Kind tilePageKind() const override { return Kind::LaunchHiddenApplications; }
    // Writes LaunchThenDeleteAppID with the record's BundleID and asks the home-screen locker
    // to start it; nothing for a record without a BundleID.
    void buttonWasHit(const foundation::Value& record) override;

    // --- For those who look at the page from outside ---
    const foundation::Array& applicationsArray() const { return m_applicationsArray; }
    const std::shared_ptr<ui::ScrollView>& appScrollView() const { return m_appScrollView; }
    // The empty-list label once shown, else null.
    const std::shared_ptr<ui::Label>& noHiddenAppsLabel() const { return m_noHiddenAppsLabel; }

protected:
    void loadView() override;

private:
    using PageSelf::self;

    foundation::Array m_applicationsArray;
    std::shared_ptr<ui::ScrollView> m_appScrollView;
    std::shared_ptr<ui::View> m_mainAppView;
    std::shared_ptr<ui::Label> m_noHiddenAppsLabel;
};

} // namespace kestrum
