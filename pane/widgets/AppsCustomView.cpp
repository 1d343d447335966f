/*
 * Shows one application as a tappable icon with badges, and carries its lock and hidden state.
 * initWithFrame() works out the page kind, then the flags, then builds the parts from those flags,
 * so the order of its steps matters. Afterwards notices and taps drive the tile: a notice that
 * names it and suits its page kind makes it read the settings again and update its badges or
 * alpha, and a tap is handed to the page. During creation a page load can supply settings and
 * badge images; later reads go through PaneSettings.
 */
#include "pane/widgets/AppsCustomView.h"

#include "device/NotificationCenter.h"
#include "device/Process.h"
#include "pane/model/AppListBuilders.h"
#include "pane/model/LockQuestions.h"
#include "pane/model/PaneNotifications.h"
#include "pane/model/PaneSettings.h"
#include "pane/widgets/BadgeArtwork.h"
#include "pane/widgets/TilePageLoad.h"
#include "runtime/Runtime.h"
#include "store/SettingsKeys.h"
#include "ui/Animation.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace kestrum {

namespace {

using foundation::Value;

constexpr gfx::Rect iconFrame { 0, 0, 60, 60 };
constexpr gfx::Rect nameFrame { 0, 60, 60, 15 };
constexpr gfx::Rect customBadgeFrame { -3, -2, 18, 18 };
constexpr gfx::Rect lockBadgeFrame { 36, 33, 29, 29 };
constexpr gfx::Size warningBadgeSize { 30, 30 };
// The warning badge sits this far above the tile's centre.
constexpr double warningBadgeRise = 12;
constexpr double flashDuration = 0.5;

// A setting that is absent comes back as a null Value, so callers need only test with isNull() or
// asArray().
Value stored(const char* key)
{
    return PaneSettings::setting(key).value_or(Value());
}

// The text of a notice's object; nothing when the notice has none.
std::optional<std::string> noticeObjectText(const device::Notification& notification)
{
    // Both notice handlers ignore a notice without an object, since it names no application.
    if (notification.userInfo.isNull())
        return std::nullopt;
    return notification.userInfo.description();
}

} // namespace

AppsCustomView::AppsCustomView(gfx::Rect frame)
    : ui::View(frame)
{
    // The class is brought by the pane's bundle; made where the bundle is not loaded, the tile
    // registers it under UIView.
    setObjectClass(device::Process::current().runtime().registerClass(className, "UIView"));
}

std::shared_ptr<AppsCustomView> AppsCustomView::initWithFrame(gfx::Rect frame,
    const Value& andAppsDictionary, const std::shared_ptr<AppTilePage>& andParentClass,
    TilePageLoad* load)
{
    auto tile = std::make_shared<AppsCustomView>(frame);
    // Set before anything reads settings or makes a badge, because checkForAppOptions(),
    // checkIfAppIsHidden() and addBadge() choose their source by this pointer.
    tile->m_load = load;
    tile->m_appDictionary = andAppsDictionary;
    // Registering needs shared_from_this(), which works only once a shared_ptr owns the tile; that
    // is why it happens here and not in the constructor.
    tile->observeNotices();

    AppTilePage::Kind kind
        = andParentClass ? andParentClass->tilePageKind() : AppTilePage::Kind::Other;
    tile->m_isAllAppsController = kind == AppTilePage::Kind::LockApplications;
    tile->m_isHideAppsController = kind == AppTilePage::Kind::HideApplications;
    tile->m_isLaunchHiddenAppsController = kind == AppTilePage::Kind::LaunchHiddenApplications;
    tile->m_page = andParentClass;

    tile->m_isWarning = LockQuestions::isWarningName(tile->appName());
    tile->checkForAppOptions();
    // checkForAppOptions() sets the custom flag whatever the page, so it is cleared here, before
    // addParts() would turn it into a badge.
    if (tile->m_isHideAppsController || tile->m_isLaunchHiddenAppsController)
        tile->m_isCustom = false;
    tile->addParts();
    // On the launch hidden page this is skipped: the tile keeps full alpha and m_isHidden stays
    // false, even though the application may be listed as hidden.
    if (tile->m_isHideAppsController || tile->m_isAllAppsController)
        tile->checkIfAppIsHidden();
    // The load belongs to the caller and may end soon after this call, while the tile lives on;
    // from here on the tile reads the settings for itself.
    tile->m_load = nullptr;
    return tile;
}

void AppsCustomView::observeNotices()
{
    auto& centre = device::Process::current().notificationCenter();
    // The observers are members of the tile, so a strong pointer in their callbacks would make the
    // tile keep itself alive.
    std::weak_ptr<AppsCustomView> weak
        = std::static_pointer_cast<AppsCustomView>(shared_from_this());
    m_lockedObserver = centre.addObserver(
        notifications::reloadAppLockedOrNot, [weak](const device::Notification& notification) {
            if (auto tile = weak.lock())
                tile->loadIsLocked(notification);
        });
    m_hiddenObserver = centre.addObserver(
        notifications::reloadAppHiddenOrNot, [weak](const device::Notification& notification) {
            if (auto tile = weak.lock())
                tile->loadIfHidden(notification);
        });
}

// Expects the flags to be final. The parts stack in the order they are added, so the badges lie
// over the icon and the name.
void AppsCustomView::addParts()
{
    m_iconButton = ui::Button::create(ui::ButtonType::Custom, iconFrame);
    // Only a text path names an icon; a tile without one shows an empty, tappable button.
    const Value* iconPath = m_appDictionary.find(AppListBuilders::iconPathKey);
    if (iconPath != nullptr && iconPath->isString())
        m_iconButton->setImage(ui::Image::withContentsOfFile(*iconPath->asStringPointer()));
    m_iconButton->setAccessibilityLabel(appName());
    std::weak_ptr<AppsCustomView> weak
        = std::static_pointer_cast<AppsCustomView>(shared_from_this());
    m_iconButton->addAction(ui::ControlEvent::TouchUpInside, [weak] {
        if (auto tile = weak.lock())
            tile->appButtonPressed();
    });
    addSubview(m_iconButton);

    m_nameLabel = ui::Label::create(nameFrame, appName());
    m_nameLabel->setFont(gfx::Font::boldSystem(12));
    m_nameLabel->setAdjustsFontSizeToFitWidth(true);
    m_nameLabel->setTextAlignment(ui::TextAlignment::Center);
    m_nameLabel->setTextColor(gfx::Color::white());
    m_nameLabel->setBackgroundColor(gfx::Color::clear());
    m_nameLabel->setShadowColor(gfx::Color::black());
    m_nameLabel->setShadowOffset({ 1, 2 });
    addSubview(m_nameLabel);

    if (m_isCustom)
        m_customBadge = addBadge(BadgeArtwork::customBadgeFile, customBadgeFrame, customBadgeTag);
    // With bounds of 60 by 80 the centre is (30, 40), so the badge starts at x 30 - 15 = 15 and y
    // 40 - 15 - 12 = 13.
    if (m_isWarning && !m_isLaunchHiddenAppsController) {
        gfx::Point centre = bounds().center();
        m_warningBadge = addBadge(BadgeArtwork::warningBadgeFile,
            { centre.x - warningBadgeSize.width / 2,
                centre.y - warningBadgeSize.height / 2 - warningBadgeRise, warningBadgeSize.width,
                warningBadgeSize.height },
            0);
    }
    if (m_isLocked)
        createLockedImageView();
}

std::shared_ptr<ui::ImageView> AppsCustomView::addBadge(
    const char* fileName, gfx::Rect frame, int tag)
{
    auto badge = ui::ImageView::create(frame);
    // A lock badge made after creation, from loadIsLocked(), finds no load and reads its image
    // from the bundle folder.
    badge->setImage(m_load ? m_load->badges().image(fileName)
                           : ui::Image::withContentsOfFile(BadgeArtwork::devicePath(fileName)));
    badge->setBackgroundColor(gfx::Color::clear());
    // The badges overlap the icon button; without interaction, a touch on a badge still reaches
    // the button under it.
    badge->setUserInteractionEnabled(false);
    badge->setTag(tag);
    addSubview(badge);
    return badge;
}

void AppsCustomView::createLockedImageView()
{
    m_lockBadge = addBadge(BadgeArtwork::lockBadgeFile, lockBadgeFrame, lockBadgeTag);
}

std::string AppsCustomView::appName() const
{
    return AppListBuilders::textOf(m_appDictionary, AppListBuilders::appNameKey);
}

// Recomputes the locked and custom flags from the load's settings or from the stored ones. It
// changes no views; loadIsLocked() does that after calling it.
void AppsCustomView::checkForAppOptions()
{
    if (m_load) {
        TileSettings::LockState state = m_load->settings().lockState(
            AppListBuilders::textOf(m_appDictionary, AppListBuilders::bundleIDKey));
        m_isLocked = state.locked;
        m_isCustom = state.custom;
        return;
    }
    Value identifiers = stored(SettingsKey::Identifiers);
    // Without a main password, lock entries carry an empty one (that is how the lock page
    // writes them), so an empty password is then not a custom one.
    Value mainPassword = stored(SettingsKey::UniversalPassword);
    std::string mainText = mainPassword.isNull() ? std::string() : mainPassword.description();
    // Both flags are cleared before the search, so a tile whose entry has been removed ends up
    // unlocked through either early return below.
    m_isCustom = false;
    m_isLocked = false;
    const foundation::Array* entries = identifiers.asArray();
    if (entries == nullptr)
        return;
    std::string bundleID = AppListBuilders::textOf(m_appDictionary, AppListBuilders::bundleIDKey);
    auto entry = std::find_if(entries->begin(), entries->end(), [&](const Value& candidate) {
        // Entries that are not dictionaries are passed over before their text is read.
        return candidate.isDictionary()
            && AppListBuilders::textOf(candidate, AppListBuilders::bundleIDKey) == bundleID;
    });
    if (entry == entries->end())
        return;
    m_isLocked = true;
    // With a main password of "1234", an entry holding "1234" is not custom and one holding "5678"
    // is.
    m_isCustom = AppListBuilders::textOf(*entry, "Password") != mainText;
}

// Hidden applications are matched by name, not by bundle identifier, so two applications with the
// same name share one hidden state.
void AppsCustomView::checkIfAppIsHidden()
{
    std::string name = appName();
    if (m_load) {
        m_isHidden = m_load->settings().isHidden(name);
        setAlpha(m_isHidden ? hiddenAlpha : 1.0);
        return;
    }
    Value hidden = stored(SettingsKey::HiddenApplications);
    m_isHidden = false;
    if (const foundation::Array* records = hidden.asArray()) {
        m_isHidden = std::any_of(records->begin(), records->end(), [&](const Value& record) {
            return record.isDictionary()
                && AppListBuilders::textOf(record, AppListBuilders::appNameKey) == name;
        });
    }
    // Set in both cases, so a tile whose application is no longer hidden returns to full alpha.
    setAlpha(m_isHidden ? hiddenAlpha : 1.0);
}

void AppsCustomView::loadIsLocked(const device::Notification& notification)
{
    if (!m_isAllAppsController)
        return;
    auto object = noticeObjectText(notification);
    if (!object || *object != appName())
        return;
    checkForAppOptions();
    if (m_isLocked) {
        // A tile that was unlocked when made has no lock badge yet; it is made on the first lock
        // and reused afterwards.
        if (!m_lockBadge)
            createLockedImageView();
        m_lockBadge->setHidden(false);
        return;
    }
    // Hidden rather than removed, so that the next lock only has to show it again.
    if (m_lockBadge)
        m_lockBadge->setHidden(true);
    if (m_customBadge)
        m_customBadge->setHidden(true);
}

void AppsCustomView::loadIfHidden(const device::Notification& notification)
{
    if (!m_isHideAppsController)
        return;
    auto object = noticeObjectText(notification);
    // Unlike the lock notice, this one has a form that addresses every hide page tile at once.
    if (!object || (*object != notifications::reloadAll && *object != appName()))
        return;
    checkIfAppIsHidden();
}

void AppsCustomView::appButtonPressed()
{
    // The page may drop the tile while it handles the tap; both stay alive until it returns.
    auto self = std::static_pointer_cast<AppsCustomView>(shared_from_this());
    // Kept so that the flash ends where it began: a hidden application's tile returns to 0.5, not
    // to 1.
    double former = alpha();
    // Outside the animation, so the tile vanishes at once and only its return is animated.
    setAlpha(0);
    ui::Animation::animate(flashDuration, [&] { setAlpha(former); });

    auto page = m_page.lock();
    if (!page)
        return;
    // A copy, because the page may call killMe() while it handles the tap, and that empties
    // m_appDictionary.
    Value record = m_appDictionary;
    if (m_isAllAppsController) {
        // Only locking a warning application needs the extra warning; once it is locked, the tap
        // goes straight to the usual question.
        if (m_isWarning && !m_isLocked)
            page->showError(record);
        else
            page->applicationsAlert(record);
    } else if (m_isHideAppsController) {
        // Read again at the moment of the tap, so that the page is told the stored state even if
        // it changed without a notice.
        checkIfAppIsHidden();
        page->buttonWasHitWithHidden(record, m_isHidden);
    } else if (m_isLaunchHiddenAppsController) {
        page->buttonWasHit(record);
    }
}

// Does not take the tile out of its superview: a detached tile can still be tapped, but then only
// flashes, as it has no page left.
void AppsCustomView::killMe()
{
    m_lockedObserver.cancel();
    m_hiddenObserver.cancel();
    m_page.reset();
    m_appDictionary = Value();
}

void AppsCustomView::dumpProperties(nlohmann::ordered_json& entry) const
{
    entry["appName"] = appName();
    entry["locked"] = m_isLocked;
    entry["custom"] = m_isCustom;
    entry["warning"] = m_isWarning;
    entry["appHidden"] = m_isHidden;
}

} // namespace kestrum
