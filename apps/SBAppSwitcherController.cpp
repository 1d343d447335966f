/*
 * Shows the running applications as a bar of icons laid over the home screen, and ends or
 * activates them from there. The bar is rebuilt whole by refresh from the device's process list,
 * both when the switcher opens and after an application is closed while it is shown. The shown
 * flag and the list of icon views go together: dismiss clears both and takes the bar away. A tap
 * on a close box goes out as a runtime message and comes back to closeApplication, so a replaced
 * method can step in between.
 */
#include "apps/SBAppSwitcherController.h"

#include "apps/HomeScreenLayout.h"
#include "apps/HomeScreenView.h"
#include "apps/SBIcon.h"
#include "apps/SBIconController.h"
#include "apps/SBIconView.h"
#include "apps/SBIconViewMap.h"
#include "apps/SBUIController.h"
#include "apps/SpringBoardClasses.h"
#include "device/Device.h"
#include "device/Process.h"
#include "runtime/Message.h"

namespace apps {

namespace {

// Tag of the switcher's bar, so the home screen's overlay can be told apart from a folder.
constexpr int switcherBarTag = 1402;

} // namespace

SBAppSwitcherController::SBAppSwitcherController(device::Process& process)
    : runtime::Object(springBoardClass("SBAppSwitcherController"))
    , m_process(process)
{
}

SBAppSwitcherController& SBAppSwitcherController::sharedInstance()
{
    return homeScreenObject<SBAppSwitcherController>("the app switcher");
}

void SBAppSwitcherController::defineMethods(runtime::Class& cls)
{
    // The receiver is ignored, so the message can be sent to the class object.
    runtime::defineMethod<runtime::Object&()>(cls, "sharedInstance",
        [](runtime::Object&) -> runtime::Object& { return sharedInstance(); });
    runtime::defineMethod<CloseBoxSignature>(cls,
        "iconCloseBoxTapped:", [](runtime::Object& self, const std::shared_ptr<ui::View>& view) {
            // A view of another kind casts to null, which closeApplication ignores.
            static_cast<SBAppSwitcherController&>(self).closeApplication(
                std::dynamic_pointer_cast<SBIconView>(view));
        });
}

void SBAppSwitcherController::show()
{
    SBIconController::shared().closeFolder();
    m_shown = true;
    refresh();
}

void SBAppSwitcherController::dismiss()
{
    if (!m_shown)
        return;
    // Cleared before the overlay is removed, so a repeated call returns at once.
    m_shown = false;
    m_iconViews.clear();
    auto view = SBIconController::shared().view();
    // The overlay may be an open folder instead, which must stay; the tag tells them apart.
    if (view && view->overlay() && view->overlay()->tag() == switcherBarTag)
        view->removeOverlay();
}

std::vector<std::string> SBAppSwitcherController::shownIdentifiers() const
{
    std::vector<std::string> identifiers;
    for (const auto& iconView : m_iconViews)
        identifiers.push_back(iconView->icon()->displayIdentifier());
    return identifiers;
}

void SBAppSwitcherController::refresh()
{
    auto homeView = SBIconController::shared().view();
    if (!homeView)
        return;
    SBIconViewMap& map = SBIconViewMap::switcherMap();
    m_iconViews.clear();
    // The last started first, the home screen itself left out.
    std::vector<device::Process*> running = m_process.device().processes();
    // The process list runs from the oldest start to the newest, so it is walked backwards.
    for (auto it = running.rbegin(); it != running.rend(); ++it) {
        const std::string& identifier = (*it)->bundleIdentifier();
        if (identifier == device::Device::homeScreenIdentifier)
            continue;
        auto icon = map.applicationIconForDisplayIdentifier(identifier);
        // A process for which the map has no icon is left out of the bar.
        if (!icon)
            continue;
        if (auto iconView = map.iconViewForIcon(icon))
            m_iconViews.push_back(iconView);
    }

    const std::size_t columns = HomeScreenLayout::columns;
    // Rounds up to full rows. If there were four columns, 5 icons would give (5 + 3) / 4 = 2 rows;
    // no icons give 0, raised to 1 so the bar keeps its height.
    const std::size_t rows = std::max<std::size_t>(1, (m_iconViews.size() + columns - 1) / columns);
    // The 16 points are the 10 above the first row and 6 below the last.
    const double height = static_cast<double>(rows) * SBIconView::height + 16;
    const gfx::Rect bounds = homeView->bounds();
    auto bar = ui::View::create({ 0, bounds.height() - height, bounds.width(), height });
    bar->setBackgroundColor(gfx::Color::white(0.18, 0.95));
    bar->setTag(switcherBarTag);
    for (std::size_t index = 0; index < m_iconViews.size(); ++index) {
        const auto& iconView = m_iconViews[index];
        // The map can hand back a view that still sits in the previous bar, so it is taken out
        // before it joins the new one.
        iconView->removeFromSuperview();
        // Filled row by row from the left: with four columns, index 5 lands in column 1 of row 1,
        // both counted from 0.
        iconView->setFrame({ 4 + static_cast<double>(index % columns) * SBIconView::width,
            10 + static_cast<double>(index / columns) * SBIconView::height, SBIconView::width,
            SBIconView::height });
        iconView->setTapAction(
            [this, identifier = iconView->icon()->displayIdentifier()] { iconTapped(identifier); });
        // The view stores this action, so a strong pointer to itself would keep it alive for good.
        // Locking it also holds the view for the length of the call.
        std::weak_ptr<SBIconView> weak = iconView;
        iconView->setCloseBoxAction([this, weak] {
            if (auto tapped = weak.lock())
                iconCloseBoxTapped(tapped);
        });
        bar->addSubview(iconView);
    }
    homeView->showOverlay(bar, [] { SBAppSwitcherController::sharedInstance().dismiss(); });
}

void SBAppSwitcherController::iconTapped(const std::string& identifier)
{
    dismiss();
    SBUIController::shared().activateApplication(identifier);
}

void SBAppSwitcherController::iconCloseBoxTapped(const std::shared_ptr<SBIconView>& iconView)
{
    runtime::send<CloseBoxSignature>(*this, "iconCloseBoxTapped:", iconView);
}

void SBAppSwitcherController::closeApplication(const std::shared_ptr<SBIconView>& iconView)
{
    if (!iconView)
        return;
    // Copied, because the name is still needed after the map has let go of the icon's view.
    const std::string identifier = iconView->icon()->displayIdentifier();
    SBIconViewMap::switcherMap().purgeIconView(identifier);
    m_process.device().terminate(identifier);
    // The message can also arrive while the switcher is away, and then no bar must appear.
    if (m_shown)
        refresh();
}

} // namespace apps
