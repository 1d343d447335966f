#pragma once

// The row of one locked application or folder on the locked applications page (and in the
// earlier editions' lock page): its icon, its name and its badges, drawn as one picture.
//
// Positions in points from the row's top left, by the row's state:
//
//   state                                icon x  name at   name width  custom at  lock at
//   normal                               5       44, 11    179         223, 5     257, 5
//   normal, warning                      41      75, 11    155         223, 5     257, 5
//   editing                              45      84, 11    157         243, 5     277, 5
//   editing, delete confirmation shown   45      84, 11    100         181, 5     215, 5
//
// The icon is scaled into 30 × 30 at (icon x, 7); the name is one line in the bold system font
// of size 20, cut at the tail; the badge images of the bundle are drawn at their own size: the
// lock, then the custom-password key, then the warning sign at (3.5, 4). A highlighted or
// selected row is drawn in white on the selection, any other in black on white.
//
// The iOS 5 edition draws a folder row (one without the warning sign) on the folder
// background: the bundle's FolderBackground.png in the icon's square, the folder's icon in
// (icon x + 3, 12, 25, 28) over it. The other editions draw folders like applications. The
// images come from the bundle folder of the process's edition.

#include "pane/widgets/ABTableViewCell.h"

#include <memory>
#include <optional>
#include <string>

namespace gfx {
class Font;
}

namespace ui {
class Image;
}

namespace kestrum {

class AppCell : public ABTableViewCell {
public:
    static constexpr const char* className = "AppCell";

    struct Layout {
        double iconX;
        gfx::Point name;
        double nameWidth;
        gfx::Point customBadge;
        gfx::Point lockBadge;
    };
    static constexpr gfx::Point warningBadgePoint { 3.5, 4 };
    static constexpr double iconY = 7;
    static constexpr double iconSide = 30;
    static constexpr const char* folderBackgroundFile = "FolderBackground.png";

    static std::shared_ptr<AppCell> create(std::string reuseIdentifier = {});
    // Use create(); see ABTableViewCell.
    explicit AppCell(std::string reuseIdentifier);

    // The bold system font of size 20 that every row's name is drawn in, made once.
    static const gfx::Font& nameFont();

    // Every setter stores the value and asks the row to redraw. The name is also the row's
    // label, by which the owner's taps find it.
    const std::optional<std::string>& appName() const { return m_appName; }
    void setAppName(std::optional<std::string> appName);
    const std::optional<std::string>& appID() const { return m_appID; }
    void setAppID(std::optional<std::string> appID);
    const std::shared_ptr<ui::Image>& appIcon() const { return m_appIcon; }
    void setAppIcon(std::shared_ptr<ui::Image> appIcon);
    bool isLocked() const { return m_isLocked; }
    void setIsLocked(bool isLocked);
    bool isCustom() const { return m_isCustom; }
    void setIsCustom(bool isCustom);
    bool isWarning() const { return m_isWarning; }
    void setIsWarning(bool isWarning);
    // Marks a folder row (drawn differently in the iOS 5 edition only).
    void isFolder(bool folder);
    bool folder() const { return m_isFolder; }

    // The positions for the row's present state.
    Layout layout() const;

    void drawContentView(gfx::Context& context, gfx::Rect rect) override;
    void dumpProperties(nlohmann::ordered_json& entry) const override;

private:
    std::optional<std::string> m_appName;
    std::optional<std::string> m_appID;
    std::shared_ptr<ui::Image> m_appIcon;
    bool m_isLocked { false };
    bool m_isCustom { false };
    bool m_isWarning { false };
    bool m_isFolder { false };
};

} // namespace kestrum
