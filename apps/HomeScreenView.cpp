/*
 * Lays out the current page, the dock and an open folder as icon views, and paints the wallpaper,
 * the dock's shelf and the page dots behind them. New icons arrive through show, which keeps a
 * copy and rebuilds the views from it; a page change rebuilds from the same copy. Taps on icons
 * and outside an open folder go to the shared controllers, so this view does not decide itself
 * what opens or closes. A folder's panel and panels from outside share a single overlay place, and
 * a tag tells them apart.
 */
#include "apps/HomeScreenView.h"

#include "apps/HomeScreenLayout.h"
#include "apps/SBIcon.h"
#include "apps/SBIconController.h"
#include "apps/SBIconView.h"
#include "apps/SBUIController.h"
#include "gfx/Context.h"
#include "ui/Image.h"
#include "ui/Label.h"

#include <algorithm>

namespace apps {

namespace {

constexpr double gridLeft = 4;
constexpr double gridTop = 10;
constexpr double folderTitleHeight = 40;

// Positions run left to right, then down: index 6 falls in column 2 of row 1, both counted from 0.
gfx::Point gridOrigin(std::size_t index)
{
    const auto column = static_cast<double>(index % HomeScreenLayout::columns);
    const auto row = static_cast<double>(index / HomeScreenLayout::columns);
    return { gridLeft + column * SBIconView::width, gridTop + row * SBIconView::height };
}

// Every icon view inside the view, in order.
void collectIconViews(const ui::View& view, std::vector<std::shared_ptr<SBIconView>>& into)
{
    // Goes depth first and does not look inside an icon view once it has found one.
    for (const auto& subview : view.subviews()) {
        if (auto icon = std::dynamic_pointer_cast<SBIconView>(subview))
            into.push_back(icon);
        else
            collectIconViews(*subview, into);
    }
}

} // namespace

std::shared_ptr<HomeScreenView> HomeScreenView::create(gfx::Rect frame, std::string wallpaperPath)
{
    return std::make_shared<HomeScreenView>(frame, std::move(wallpaperPath));
}

HomeScreenView::HomeScreenView(gfx::Rect frame, std::string wallpaperPath)
    : ui::View(frame)
    , m_wallpaperPath(std::move(wallpaperPath))
{
    setBackgroundColor(gfx::Color::black());
}

void HomeScreenView::show(const ShownIcons& icons, const std::string& openFolder)
{
    m_icons = icons;
    m_openFolder = openFolder;
    // The wallpaper is read again with every layout, so a new picture shows at once.
    m_wallpaper = ui::Image::withContentsOfFile(m_wallpaperPath);
    // The page must be in range before rebuild uses it. If page 3 was shown and two pages remain,
    // it becomes 1; with no pages the inner max keeps the upper limit at 0, since std::clamp needs
    // a limit no lower than the minimum.
    m_page = std::clamp(m_page, 0, std::max(0, pageCount() - 1));
    rebuild();
}

void HomeScreenView::setCurrentPage(int page)
{
    // Requests out of range are ignored rather than clamped, and asking for the page already shown
    // saves a rebuild.
    if (page < 0 || page >= pageCount() || page == m_page)
        return;
    m_page = page;
    rebuild();
}

std::shared_ptr<SBIconView> HomeScreenView::makeIconView(
    const HomeScreenItem& item, gfx::Point origin)
{
    auto view = SBIconView::create(SBIcon::create(item), origin);
    if (item.isFolder()) {
        // The action owns a copy of the name because item refers into m_icons, which the next show
        // overwrites.
        view->setTapAction([name = item.name] { SBIconController::shared().openFolder(name); });
    } else {
        view->setTapAction([identifier = item.identifier] {
            SBUIController::shared().activateApplication(identifier);
        });
    }
    return view;
}

std::shared_ptr<ui::View> HomeScreenView::makeFolderPanel(const std::string& folderName)
{
    // Stands in when the folder is unknown, so the panel still appears with its title and no
    // icons.
    static const std::vector<HomeScreenItem> none;
    auto found = m_icons.folderMembers.find(folderName);
    const std::vector<HomeScreenItem>& members
        = found == m_icons.folderMembers.end() ? none : found->second;
    // Rounds up to whole rows: 5 members give (5 + 3) / 4 = 2. An empty folder would give 0 and is
    // raised to one row.
    const std::size_t rows = std::max<std::size_t>(
        1, (members.size() + HomeScreenLayout::columns - 1) / HomeScreenLayout::columns);
    const double height = folderTitleHeight + static_cast<double>(rows) * SBIconView::height + 8;
    auto panel = ui::View::create({ 0, 110, frame().width(), height });
    panel->setBackgroundColor(gfx::Color::white(0.12, 0.88));

    auto title = ui::Label::create({ 16, 8, frame().width() - 32, 26 }, folderName);
    title->setBackgroundColor(gfx::Color::clear());
    title->setTextColor(gfx::Color::white());
    title->setFont(gfx::Font::boldSystem(18));
    panel->addSubview(title);
    for (std::size_t index = 0; index < members.size(); ++index) {
        gfx::Point origin = gridOrigin(index);
        // Reuses the page grid but swaps its top margin for the title's height, so the first row
        // starts at 40 instead of 10.
        panel->addSubview(
            makeIconView(members[index], { origin.x, origin.y - gridTop + folderTitleHeight }));
    }
    return panel;
}

void HomeScreenView::rebuild()
{
    for (const auto& view : m_pageViews)
        view->removeFromSuperview();
    m_pageViews.clear();
    // False when there are no pages, as m_page is then 0; the dock is still built.
    if (m_page < pageCount()) {
        const auto& icons = m_icons.pages[static_cast<std::size_t>(m_page)];
        for (std::size_t index = 0; index < icons.size(); ++index)
            m_pageViews.push_back(makeIconView(icons[index], gridOrigin(index)));
    }
    const double dockTop = bounds().height() - dockHeight + 8;
    // Half of the width the dock's icons leave free goes to the left, which centres them whatever
    // their number.
    const double dockLeft
        = (bounds().width() - static_cast<double>(m_icons.dock.size()) * SBIconView::width) / 2;
    for (std::size_t index = 0; index < m_icons.dock.size(); ++index)
        m_pageViews.push_back(makeIconView(m_icons.dock[index],
            { dockLeft + static_cast<double>(index) * SBIconView::width, dockTop }));
    // Taking the lowest indices keeps these views ahead of an overlay that is already a subview;
    // appending them would put them after it.
    for (std::size_t index = 0; index < m_pageViews.size(); ++index)
        insertSubview(m_pageViews[index], index);

    // The open folder is the overlay while it is open; another overlay (the switcher) stays.
    const bool folderPanelUp = m_overlay && m_overlay->tag() == folderPanelTag;
    if (!m_openFolder.empty()) {
        // The panel is built anew each time, so changed members show. It replaces whatever overlay
        // is up, because showOverlay removes the old one first.
        auto panel = makeFolderPanel(m_openFolder);
        panel->setTag(folderPanelTag);
        showOverlay(panel, [] { SBIconController::shared().closeFolder(); });
    } else if (folderPanelUp) {
        removeOverlay();
    }
    setNeedsDisplay();
}

void HomeScreenView::showOverlay(
    std::shared_ptr<ui::View> panel, std::function<void()> onTapOutside)
{
    removeOverlay();
    // The shade dims the home screen under the panel.
    m_overlay = ui::View::create(bounds());
    m_overlay->setBackgroundColor(gfx::Color::black().withAlpha(0.45));
    // The shade carries the panel's tag because rebuild checks the tag of m_overlay, not of the
    // panel. It has to be read before panel is moved from in the next step.
    m_overlay->setTag(panel->tag());
    m_panel = std::move(panel);
    m_overlay->addSubview(m_panel);
    m_onTapOutside = std::move(onTapOutside);
    addSubview(m_overlay);
}

void HomeScreenView::removeOverlay()
{
    if (!m_overlay)
        return;
    // The shade, the panel and the action are cleared together; touchEnded relies on m_panel being
    // set whenever m_overlay is.
    m_overlay->removeFromSuperview();
    m_overlay.reset();
    m_panel.reset();
    m_onTapOutside = nullptr;
}

std::vector<std::shared_ptr<SBIconView>> HomeScreenView::iconViewsInSight() const
{
    if (!m_overlay)
        return m_pageViews;
    std::vector<std::shared_ptr<SBIconView>> views;
    collectIconViews(*m_overlay, views);
    return views;
}

std::shared_ptr<SBIconView> HomeScreenView::revealIcon(const std::string& label)
{
    auto named =
        [&](const std::vector<std::shared_ptr<SBIconView>>& views) -> std::shared_ptr<SBIconView> {
        auto found = std::find_if(
            views.begin(), views.end(), [&](const auto& view) { return view->label() == label; });
        return found == views.end() ? nullptr : *found;
    };
    // With an overlay up the search ends here even without a match, since the icons under the
    // shade cannot be reached.
    if (auto view = named(iconViewsInSight()); view || m_overlay)
        return view;
    // Looks through the stored icons, as only the current page has views. Names inside closed
    // folders are not searched, and the lowest page wins when a name repeats.
    for (int page = 0; page < pageCount(); ++page) {
        const auto& icons = m_icons.pages[static_cast<std::size_t>(page)];
        if (std::any_of(
                icons.begin(), icons.end(), [&](const auto& icon) { return icon.name == label; })) {
            setCurrentPage(page);
            // setCurrentPage has just replaced m_pageViews, so the view has to be looked up
            // afresh.
            return named(m_pageViews);
        }
    }
    return nullptr;
}

bool HomeScreenView::touchBegan(gfx::Point)
{
    return true;
}

void HomeScreenView::touchEnded(gfx::Point location)
{
    // The panel's frame is relative to the shade, which was created with this view's bounds, so
    // the location can be compared directly.
    if (!m_overlay || m_panel->frame().contains(location))
        return;
    // Runs last: the action may replace the overlay and this function with it.
    auto action = m_onTapOutside;
    // showOverlay accepts an empty function, and calling one would throw.
    if (action)
        action();
}

void HomeScreenView::drawRect(gfx::Context& context, gfx::Rect)
{
    const gfx::Rect all = bounds();
    if (m_wallpaper)
        context.drawImage(m_wallpaper->bitmap(), all);

    // The dock: a translucent shelf along the bottom.
    context.setFillColor(gfx::Color::white(1, 0.22));
    context.fillRect({ 0, all.height() - dockHeight, all.width(), dockHeight });
    context.setFillColor(gfx::Color::white(1, 0.4));
    context.fillRect({ 0, all.height() - dockHeight, all.width(), 1 });

    // The page dots, the page shown in white.
    const double dot = 7;
    const double spacing = 9;
    // Three pages take 3 * 7 + 2 * 9 = 39 points. The max keeps the gaps from going negative when
    // there are no pages.
    const double dotsWidth = pageCount() * dot + std::max(0, pageCount() - 1) * spacing;
    double x = (all.width() - dotsWidth) / 2;
    const double y = all.height() - dockHeight - 16;
    for (int page = 0; page < pageCount(); ++page) {
        context.setFillColor(gfx::Color::white(1, page == m_page ? 1.0 : 0.4));
        context.fillEllipseInRect({ x, y, dot, dot });
        x += dot + spacing;
    }
}

} // namespace apps
