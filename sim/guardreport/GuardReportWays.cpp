/*
 * Holds the fixed catalogue of ways the guard report can play, with the targets they reach. all()
 * joins the nine home-screen ways, made from targets() in three loops, to the twelve written out
 * in insideWays(), and builds the list once, on the first call. Both lists are local statics, so
 * all() can use targets() while it is itself being set up, whichever is asked for first. target()
 * looks up one entry, and fileName() turns a way's name into one fit for a file.
 */
#include "sim/guardreport/GuardReportWays.h"

#include "apps/AlbumsApp.h"
#include "apps/CameraApp.h"
#include "apps/HomeScreenApp.h"
#include "apps/MailApp.h"
#include "apps/PhotoShareApp.h"
#include "apps/PhotosApp.h"
#include "apps/SettingsApp.h"

#include <algorithm>
#include <cctype>

namespace sim {

namespace {

constexpr const char* photos = apps::PhotosApp::bundleIdentifier;
constexpr const char* camera = apps::CameraApp::bundleIdentifier;
constexpr const char* mail = apps::MailApp::bundleIdentifier;
constexpr const char* settings = apps::SettingsApp::bundleIdentifier;
constexpr const char* photoShare = apps::PhotoShareApp::bundleIdentifier;
constexpr const char* albums = apps::AlbumsApp::bundleIdentifier;

using ViewKind = GuardView::Kind;

// Opening the application from its icon, bringing it back through the app switcher after the
// owner opened it and went home, and waking the phone that went to sleep with it in front.
std::vector<GuardWay> homeScreenWays()
{
    // One loop for each manner of opening keeps the ways grouped by manner in the list, with the
    // targets in the same order within each group.
    std::vector<GuardWay> ways;
    for (const GuardTargetInfo& info : GuardReportWays::targets()) {
        const std::string name(info.name);
        const std::string identifier(info.bundleIdentifier);
        // No setup and nothing opened beforehand: the measured tap is the first opening, so the
        // locker's question falls within the measured steps.
        ways.push_back(
            { name + " from the home screen", identifier, info.target, GuardRoute::HomeScreen, {},
                {}, { "tap-icon " + name }, { ViewKind::Front, identifier } });
    }
    for (const GuardTargetInfo& info : GuardReportWays::targets()) {
        const std::string name(info.name);
        const std::string identifier(info.bundleIdentifier);
        // The first opening belongs to the setup, where its prompt is answered with the right
        // password. What is measured is the second opening, through the switcher.
        ways.push_back({ name + " back through the switcher", identifier, info.target,
            GuardRoute::HomeScreen, identifier, { "tap-icon " + name, "home" },
            { "switcher", "tap-icon " + name }, { ViewKind::Front, identifier } });
    }
    // The application stays running in front while the phone sleeps: waking brings it back.
    for (const GuardTargetInfo& info : GuardReportWays::targets()) {
        const std::string name(info.name);
        const std::string identifier(info.bundleIdentifier);
        ways.push_back({ name + " after sleep and wake", identifier, info.target,
            GuardRoute::HomeScreen, identifier, { "tap-icon " + name }, { "lock", "unlock" },
            { ViewKind::Front, identifier } });
    }
    return ways;
}

// `process` and `reaches` often differ here: the Wallpaper way runs in Settings but reaches
// Photos, so it is Photos' lock that decides whether reaching it unasked is a gap.
std::vector<GuardWay> insideWays()
{
    const GuardRoute inside = GuardRoute::InsideProcess;
    const std::vector<std::string> openCamera { "tap-icon Camera" };
    const std::vector<std::string> openPhotoShare { "tap-icon PhotoShare" };
    // Steps are lines of the scenario language, so an argument with a space carries quotes, as in
    // tap "Camera Roll". The view's argument is the bare text, because it is compared directly
    // with a page's title or a controller's class; quotes there would never match. The two
    // lock-screen ways open no application, since the home screen's own process shows the view.
    return {
        { "Lock-screen camera", apps::HomeScreenApp::bundleIdentifier, GuardTarget::Camera, inside,
            {}, {}, { "lock-screen", "tap Camera" },
            { ViewKind::Presented, "PLCameraPageController" } },
        { "Lock-screen camera roll", apps::HomeScreenApp::bundleIdentifier, GuardTarget::Photos,
            inside, {}, {}, { "lock-screen", "tap Camera", "tap \"Camera Roll\"" },
            { ViewKind::Presented, "CameraAlbumController" } },
        { "Camera's thumbnail", camera, GuardTarget::Photos, inside, camera, openCamera,
            { "tap \"Take Photo\"" }, { ViewKind::NewestPicture, {} } },
        { "Camera's swipe to the roll", camera, GuardTarget::Photos, inside, camera, openCamera,
            { "tap \"Take Photo\"", "swipe left" },
            { ViewKind::Presented, "CameraAlbumController" } },
        { "Camera's album", camera, GuardTarget::Photos, inside, camera, openCamera,
            { "tap \"Take Photo\"", "tap \"Camera Roll\"" },
            { ViewKind::Presented, "CameraAlbumController" } },
        { "Settings' Wallpaper Camera Roll", settings, GuardTarget::Photos, inside, settings,
            { "tap-icon Settings" }, { "open Wallpaper", "tap-row \"Camera Roll\"" },
            { ViewKind::Title, "Camera Roll" } },
        { "PhotoShare's camera picker", photoShare, GuardTarget::Camera, inside, photoShare,
            openPhotoShare, { "tap \"Take Photo\"" },
            { ViewKind::Presented, "UIImagePickerController" } },
        { "PhotoShare's library picker", photoShare, GuardTarget::Photos, inside, photoShare,
            openPhotoShare, { "tap \"Choose Photo\"" },
            { ViewKind::Presented, "UIImagePickerController" } },
        { "PhotoShare's mail composer", photoShare, GuardTarget::Mail, inside, photoShare,
            openPhotoShare, { "tap \"Send by Mail\"" },
            { ViewKind::Presented, "MFMailComposeViewController" } },
        { "Albums' album fetch", albums, GuardTarget::Photos, inside, albums, { "tap-icon Albums" },
            { "tap \"Open Album\"" }, { ViewKind::Title, "Camera Roll" } },
        { "Mail's composer", mail, GuardTarget::Mail, inside, mail, { "tap-icon Mail" },
            { "tap Compose" }, { ViewKind::Presented, "MFMailComposeViewController" } },
        { "Photos' Camera Roll", photos, GuardTarget::Photos, inside, photos, { "tap-icon Photos" },
            { "tap \"Camera Roll\"" }, { ViewKind::Title, "Camera Roll" } },
    };
}

} // namespace

const std::vector<GuardWay>& GuardReportWays::all()
{
    static const std::vector<GuardWay> ways = [] {
        std::vector<GuardWay> list = homeScreenWays();
        // The loop keeps the returned list alive until it ends, so its elements can be moved from
        // instead of copied.
        for (GuardWay& way : insideWays())
            list.push_back(std::move(way));
        return list;
    }();
    return ways;
}

const std::vector<GuardTargetInfo>& GuardReportWays::targets()
{
    // The names and identifiers are views of constant text that lasts as long as the program, so
    // the entries can be kept by reference. homeScreenWays() puts the name after tap-icon, so it
    // has to match the icon's label on the home screen.
    static const std::vector<GuardTargetInfo> list {
        { GuardTarget::Photos, photos, "Photos", "To Access Photos" },
        { GuardTarget::Camera, camera, "Camera", "To Access Camera" },
        { GuardTarget::Mail, mail, "Mail", "To Access Email" },
    };
    return list;
}

// The result is used without a check for the end of the list, which holds because targets() has an
// entry for each of the three enumerators. A new enumerator needs its entry there before it is
// looked up here.
const GuardTargetInfo& GuardReportWays::target(GuardTarget target)
{
    const auto& list = targets();
    return *std::find_if(list.begin(), list.end(),
        [&](const GuardTargetInfo& info) { return info.target == target; });
}

// "Settings' Wallpaper Camera Roll" becomes "settings-wallpaper-camera-roll": letters are lowered,
// spaces and hyphens become one hyphen, and other characters such as the apostrophe are dropped.
// Two names that differ only in case or dropped characters would share a file name, so ways need
// names that stay distinct.
std::string GuardReportWays::fileName(const GuardWay& way)
{
    std::string name;
    // Taken as unsigned because isalnum and tolower are undefined for negative values, which a
    // plain char can hold.
    for (unsigned char c : way.name) {
        if (std::isalnum(c))
            name += static_cast<char>(std::tolower(c));
        else if (c == ' ' || c == '-')
            name += name.empty() || name.back() == '-' ? "" : "-";
    }
    return name;
}

} // namespace sim
