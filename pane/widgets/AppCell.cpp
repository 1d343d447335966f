/*
 * Draws an application or folder row in one pass from stored values. The setters only store a
 * value and ask for a redraw; the drawing then takes one of four fixed layouts and paints
 * background, name, icon and badges in that order, so later items lie over earlier ones. The badge
 * images are asked for by file at each draw, not kept in the cell.
 */
#include "pane/widgets/AppCell.h"

#include "device/Process.h"
#include "gfx/Context.h"
#include "gfx/Font.h"
#include "pane/model/PaneEdition.h"
#include "pane/widgets/BadgeArtwork.h"
#include "runtime/Runtime.h"
#include "ui/Image.h"

#include <nlohmann/json.hpp>

namespace kestrum {

namespace {

// The values are icon x, name point, name width, custom badge and lock badge. The two badges stay
// 34 points apart in every layout, and in the normal one the name ends at 44 + 179 = 223, where
// the custom badge begins. The delete confirmation moves both badges 62 points left of their
// editing places.
constexpr AppCell::Layout normalLayout { 5, { 44, 11 }, 179, { 223, 5 }, { 257, 5 } };
constexpr AppCell::Layout warningLayout { 41, { 75, 11 }, 155, { 223, 5 }, { 257, 5 } };
constexpr AppCell::Layout editingLayout { 45, { 84, 11 }, 157, { 243, 5 }, { 277, 5 } };
constexpr AppCell::Layout confirmingLayout { 45, { 84, 11 }, 100, { 181, 5 }, { 215, 5 } };

// A badge image of the bundle at its own size, at the point; nothing when it is missing.
void drawBundleImage(gfx::Context& context, const char* fileName, gfx::Point point)
{
    auto image = ui::Image::withContentsOfFile(BadgeArtwork::devicePath(fileName));
    if (image)
        context.drawImageAtPoint(image->bitmap(), point);
}

} // namespace

std::shared_ptr<AppCell> AppCell::create(std::string reuseIdentifier)
{
    auto cell = std::make_shared<AppCell>(std::move(reuseIdentifier));
    cell->attachContentView();
    return cell;
}

AppCell::AppCell(std::string reuseIdentifier)
    : ABTableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    // The base constructor has run by now, so the superclass named here is already registered, and
    // this class takes the place of the one the base set.
    setObjectClass(
        device::Process::current().runtime().registerClass(className, ABTableViewCell::className));
}

const gfx::Font& AppCell::nameFont()
{
    static const gfx::Font font = gfx::Font::boldSystem(20);
    return font;
}

void AppCell::setAppName(std::optional<std::string> appName)
{
    m_appName = std::move(appName);
    // A missing name sets an empty label, so a reused row does not keep the label of its former
    // application.
    setAccessibilityLabel(m_appName.value_or(""));
    setNeedsDisplay();
}

void AppCell::setAppID(std::optional<std::string> appID)
{
    m_appID = std::move(appID);
    setNeedsDisplay();
}

void AppCell::setAppIcon(std::shared_ptr<ui::Image> appIcon)
{
    m_appIcon = std::move(appIcon);
    setNeedsDisplay();
}

void AppCell::setIsLocked(bool isLocked)
{
    m_isLocked = isLocked;
    setNeedsDisplay();
}

void AppCell::setIsCustom(bool isCustom)
{
    m_isCustom = isCustom;
    setNeedsDisplay();
}

void AppCell::setIsWarning(bool isWarning)
{
    m_isWarning = isWarning;
    setNeedsDisplay();
}

void AppCell::isFolder(bool folder)
{
    m_isFolder = folder;
    setNeedsDisplay();
}

AppCell::Layout AppCell::layout() const
{
    // The confirmation is tested before editing because a row can be in both states at once. The
    // warning flag counts only outside both, so a warning row being edited takes the editing
    // positions.
    if (showingDeleteConfirmation())
        return confirmingLayout;
    if (isEditing())
        return editingLayout;
    return m_isWarning ? warningLayout : normalLayout;
}

void AppCell::drawContentView(gfx::Context& context, gfx::Rect rect)
{
    // A highlighted or selected row lets the selection show through and writes in white.
    if (isHighlighted() || isSelected()) {
        context.clearRect(rect);
        context.setFillColor(gfx::Color::white());
    } else {
        // The background must be filled before the colour turns black, since the last fill colour
        // set is the one the name is written in.
        context.setFillColor(gfx::Color::white());
        context.fillRect(rect);
        context.setFillColor(gfx::Color::black());
    }

    Layout place = layout();
    if (m_appName)
        context.drawTextAtPoint(*m_appName, place.name, place.nameWidth, nameFont(),
            gfx::LineBreakMode::TailTruncation);
    gfx::Rect iconRect { place.iconX, iconY, iconSide, iconSide };
    if (m_isFolder && !m_isWarning && PaneEdition::current() == PaneEdition::Kind::iOS5) {
        auto background
            = ui::Image::withContentsOfFile(BadgeArtwork::devicePath(folderBackgroundFile));
        if (background)
            context.drawImage(background->bitmap(), iconRect);
        // In the normal layout the folder's icon goes to x 8, y 12. The smaller rectangle is used
        // even when the background image is missing.
        iconRect = { place.iconX + 3, 12, 25, 28 };
    }
    if (m_appIcon)
        context.drawImage(m_appIcon->bitmap(), iconRect);

    if (m_isLocked)
        drawBundleImage(context, BadgeArtwork::lockBadgeFile, place.lockBadge);
    if (m_isCustom)
        drawBundleImage(context, BadgeArtwork::customBadgeFile, place.customBadge);
    // The sign's point does not come from the layout, so it stays put when editing moves the icon
    // and name.
    if (m_isWarning)
        drawBundleImage(context, BadgeArtwork::warningBadgeFile, warningBadgePoint);
}

void AppCell::dumpProperties(nlohmann::ordered_json& entry) const
{
    ABTableViewCell::dumpProperties(entry);
    // A value that was never set is written as null, which keeps it apart from an empty string.
    entry["appName"] = m_appName ? nlohmann::ordered_json(*m_appName) : nlohmann::ordered_json();
    entry["appID"] = m_appID ? nlohmann::ordered_json(*m_appID) : nlohmann::ordered_json();
    entry["locked"] = m_isLocked;
    entry["custom"] = m_isCustom;
    entry["warning"] = m_isWarning;
    entry["folder"] = m_isFolder;
}

} // namespace kestrum
