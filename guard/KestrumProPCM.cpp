#include "guard/KestrumProPCM.h"

#include "contracts/Notifications.h"
#include "contracts/Paths.h"
#include "device/DarwinNotificationCenter.h"
#include "device/Device.h"
#include "device/Process.h"
#include "guard/GuardCache.h"
#include "guard/KestrumProAppDelegatePCM.h"
#include "guard/KestrumProPCDeleteAlert.h"
#include "prefs/Specifier.h"
#include "prefs/TableCell.h"
#include "prefs/ViewController.h"
#include "runtime/Message.h"
#include "runtime/Runtime.h"
#include "store/SettingsKeys.h"
#include "ui/DeviceInfo.h"
#include "ui/Image.h"
#include "ui/ImagePickerController.h"
#include "ui/ImageView.h"
#include "ui/ViewController.h"

#include <cctype>
#include <memory>
#include <string_view>

namespace kestrum {

namespace {

// ---------------------------------------------------------------------------------------------
// Signatures and names of the replaced methods
// ---------------------------------------------------------------------------------------------

using AppearSignature = ui::ViewController::AppearanceSignature;
using PresentSignature = ui::ViewController::PresentSignature;
using LoadViewSignature = ui::ViewController::LoadViewSignature;
using RefreshSignature = prefs::TableCell::RefreshSignature;
using ThumbnailSignature = void(std::shared_ptr<ui::Image>);
using PlainSignature = void();

constexpr const char* viewController = "UIViewController";
constexpr const char* imageWell = "PLCameraImageWellView";
constexpr const char* tableCell = "PSTableCell";
constexpr const char* fetchingAlbum = "PLFetchingAlbum";
constexpr const char* imagePicker = "UIImagePickerController";
constexpr const char* phoneCameraPage = "PLPhoneCameraPageController";
constexpr const char* cameraPage = "PLCameraPageController";
constexpr const char* mailNavigation = "MailNavigationController";
constexpr const char* mailComposer = "MFMailComposeViewController";
constexpr const char* cameraRoll = "Camera Roll";
constexpr int cameraSource = 1;

// The saved implementations of one process: a slot per replaced method, empty until the
// replacement is installed, with the order of installation for installedReplacements().
struct GuardHooks {
    explicit GuardHooks(device::Process& process)
        : cache(process.local<GuardCache>())
    {
    }

    GuardCache& cache;
    runtime::Implementation<AppearSignature> viewDidAppear;
    runtime::Implementation<PresentSignature> present;
    runtime::Implementation<ThumbnailSignature> setThumbnailImage;
    runtime::Implementation<RefreshSignature> refreshCell;
    runtime::Implementation<LoadViewSignature> albumLoadView;
    runtime::Implementation<PlainSignature> setupFetchRequest;
    runtime::Implementation<PlainSignature> applicationDidResume;
    runtime::Implementation<PlainSignature> setupSwipeGesture;
    std::vector<std::string> installed;
    std::shared_ptr<ui::Image> icon;
    std::vector<device::Subscription> observers;

    bool isInstalled(std::string_view className, std::string_view selector) const
    {
        std::string entry = std::string(className) + " " + std::string(selector);
        for (const auto& done : installed)
            if (done == entry)
                return true;
        return false;
    }

    // The pane bundle's icon, read once when a guard first shows it.
    const std::shared_ptr<ui::Image>& iconImage()
    {
        if (!icon)
            icon = ui::Image::withContentsOfFile(
                std::string(paths::paneBundle) + "/KestrumProSettingsIcon.png");
        return icon;
    }

    static GuardHooks& current() { return device::Process::current().local<GuardHooks>(); }
};

// Replaces the method on the class and keeps what was there in the slot.
template <class Signature>
void install(GuardHooks& hooks, runtime::Class& cls, std::string_view selector,
    runtime::Implementation<Signature> replacement, runtime::Implementation<Signature>& slot)
{
    runtime::hookMessage<Signature>(cls, selector, std::move(replacement), &slot);
    hooks.installed.push_back(cls.name() + " " + std::string(selector));
}

// Calls a saved implementation; a method that nobody answered before stays unanswered.
template <class Previous, class... Args>
void callPrevious(const Previous& previous, runtime::Object& self, Args&&... args)
{
    if (previous)
        previous(self, std::forward<Args>(args)...);
}

// NSNumericSearch order: runs of digits compare as numbers, everything else by character.
bool versionBelow(std::string_view version, std::string_view floor)
{
    std::size_t i = 0;
    std::size_t j = 0;
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    while (i < version.size() && j < floor.size()) {
        if (digit(version[i]) && digit(floor[j])) {
            std::size_t iEnd = i;
            std::size_t jEnd = j;
            while (iEnd < version.size() && digit(version[iEnd]))
                ++iEnd;
            while (jEnd < floor.size() && digit(floor[jEnd]))
                ++jEnd;
            std::string_view a = version.substr(i, iEnd - i);
            std::string_view b = floor.substr(j, jEnd - j);
            while (a.size() > 1 && a.front() == '0')
                a.remove_prefix(1);
            while (b.size() > 1 && b.front() == '0')
                b.remove_prefix(1);
            if (a.size() != b.size())
                return a.size() < b.size();
            if (a != b)
                return a < b;
            i = iEnd;
            j = jEnd;
            continue;
        }
        if (version[i] != floor[j])
            return version[i] < floor[j];
        ++i;
        ++j;
    }
    return version.size() - i < floor.size() - j;
}

// ---------------------------------------------------------------------------------------------
// The guard's tests
// ---------------------------------------------------------------------------------------------

bool activeGuardFiles()
{
    return KestrumProAppDelegatePCM::isKestrumProEnabled()
        && !KestrumProAppDelegatePCM::getDontShowPass();
}

bool photoGuardActive(const GuardCache& cache)
{
    return cache.isPhotosLocked && activeGuardFiles();
}

// prompt (isPhotos, inCameraApp, withDelay, isEmail) presented over self's presentation.
void promptOver(
    ui::ViewController& presenter, bool isPhotos, bool inCameraApp, bool withDelay, bool isEmail)
{
    auto prompt
        = KestrumProPCDeleteAlert::initWithIsPhotos(isPhotos, inCameraApp, withDelay, isEmail);
    prompt->setPViewControl(presenter.shared_from_this());
}

bool isCameraPageName(const std::string& name)
{
    return name == phoneCameraPage || name == cameraPage;
}

bool isMailName(const std::string& name)
{
    return name == mailNavigation || name == mailComposer;
}

// ---------------------------------------------------------------------------------------------
// The replacements
// ---------------------------------------------------------------------------------------------

// The decision of a presentation: which prompt, if any, goes over it.
void photoTest(GuardHooks& hooks, ui::ViewController& self,
    const std::shared_ptr<ui::ViewController>& presented)
{
    const GuardCache& cache = hooks.cache;
    if (!cache.anyLocked() || !activeGuardFiles() || !presented)
        return;
    const std::string& presenterName = self.className();
    const std::string& presentedName = presented->className();

    if (presented->isKindOfClass(imagePicker)) {
        auto* picker = dynamic_cast<ui::ImagePickerController*>(presented.get());
        int source = picker ? static_cast<int>(picker->sourceType()) : -1;
        if (cache.isCameraLocked && source == cameraSource)
            promptOver(self, false, false, true, false);
        else if (cache.isPhotosLocked && source != cameraSource)
            promptOver(self, true, false, true, false);
        return;
    }
    if (isCameraPageName(presenterName) || isCameraPageName(presentedName)) {
        if (cache.isPhotosLocked)
            promptOver(self, true, true, false, false);
        return;
    }
    if ((isMailName(presenterName) || isMailName(presentedName)) && cache.isMailLocked)
        promptOver(self, false, false, false, true);
}

// The camera page's swipe to the camera roll is off while photos are guarded.
void lockOrUnlockCameraPhotoViewer(GuardHooks& hooks, runtime::Object& controller)
{
    runtime::send<void(bool)>(
        controller, "_enableSwipeToCameraRoll:", !photoGuardActive(hooks.cache));
}

void installCameraPagePair(GuardHooks& hooks, runtime::Class& pageClass)
{
    GuardHooks* state = &hooks;
    install<PlainSignature>(
        hooks, pageClass, "applicationDidResume",
        [state](runtime::Object& self) {
            lockOrUnlockCameraPhotoViewer(*state, self);
            callPrevious(state->applicationDidResume, self);
        },
        hooks.applicationDidResume);
    install<PlainSignature>(
        hooks, pageClass, "_setupSwipeGesture",
        [state](runtime::Object& self) {
            lockOrUnlockCameraPhotoViewer(*state, self);
            callPrevious(state->setupSwipeGesture, self);
        },
        hooks.setupSwipeGesture);
}

void installCameraSet(GuardHooks& hooks, runtime::Runtime& runtime)
{
    GuardHooks* state = &hooks;
    if (runtime::Class* controllers = runtime.getClass(viewController)) {
        install<AppearSignature>(
            hooks, *controllers, "viewDidAppear:",
            [state](runtime::Object& self, bool animated) {
                const std::string& name = self.className();
                if (isCameraPageName(name) && !state->isInstalled(name, "applicationDidResume"))
                    installCameraPagePair(*state, self.objectClass());
                callPrevious(state->viewDidAppear, self, animated);
            },
            hooks.viewDidAppear);
        install<PresentSignature>(
            hooks, *controllers, "presentViewController:animated:completion:",
            [state](runtime::Object& self, std::shared_ptr<ui::ViewController> presented,
                bool animated, ui::ViewController::Completion completion) {
                photoTest(*state, static_cast<ui::ViewController&>(self), presented);
                callPrevious(
                    state->present, self, std::move(presented), animated, std::move(completion));
            },
            hooks.present);
    }
    if (runtime::Class* well = runtime.getClass(imageWell)) {
        install<ThumbnailSignature>(
            hooks, *well, "setThumbnailImage:",
            [state](runtime::Object& self, std::shared_ptr<ui::Image> image) {
                if (photoGuardActive(state->cache))
                    image = state->iconImage();
                callPrevious(state->setThumbnailImage, self, std::move(image));
            },
            hooks.setThumbnailImage);
    }
}

void installAlbumLoadView(GuardHooks& hooks, runtime::Class& albumClass)
{
    GuardHooks* state = &hooks;
    install<LoadViewSignature>(
        hooks, albumClass, "loadView",
        [state](runtime::Object& self) {
            auto* page = dynamic_cast<prefs::ViewController*>(&self);
            if (page && photoGuardActive(state->cache) && page->specifier()
                && page->specifier()->identifier() == cameraRoll)
                promptOver(*page, true, false, false, false);
            callPrevious(state->albumLoadView, self);
        },
        hooks.albumLoadView);
}

void installSettingsCell(GuardHooks& hooks, runtime::Runtime& runtime)
{
    runtime::Class* cells = runtime.getClass(tableCell);
    if (cells == nullptr)
        return;
    GuardHooks* state = &hooks;
    install<RefreshSignature>(
        hooks, *cells, prefs::TableCell::refreshSelector,
        [state](runtime::Object& self, prefs::Specifier& specifier) {
            if (photoGuardActive(state->cache) && specifier.identifier() == cameraRoll) {
                auto& cell = static_cast<ui::View&>(static_cast<prefs::TableCell&>(self));
                if (!cell.viewWithTag(KestrumProPCM::cameraRollBadgeTag)) {
                    auto badge = ui::ImageView::create(state->iconImage());
                    badge->setFrame({ 10, 0, 57, 56 });
                    badge->setTag(KestrumProPCM::cameraRollBadgeTag);
                    cell.addSubview(std::move(badge));
                }
                if (!state->albumLoadView) {
                    runtime::Runtime& processRuntime = device::Process::current().runtime();
                    if (runtime::Class* album
                        = processRuntime.getClass(specifier.detailControllerClass());
                        album && !state->isInstalled(album->name(), "loadView"))
                        installAlbumLoadView(*state, *album);
                }
            }
            callPrevious(state->refreshCell, self, specifier);
        },
        hooks.refreshCell);
}

bool installFetchRequest(GuardHooks& hooks, runtime::Runtime& runtime)
{
    runtime::Class* album = runtime.getClass(fetchingAlbum);
    if (album == nullptr)
        return false;
    GuardHooks* state = &hooks;
    install<PlainSignature>(
        hooks, *album, "setupFetchRequest",
        [state](runtime::Object& self) {
            if (photoGuardActive(state->cache)) {
                auto prompt = KestrumProPCDeleteAlert::initWithIsPhotos(true, false, false, false);
                prompt->setShouldKillTopApplication(true);
            }
            callPrevious(state->setupFetchRequest, self);
        },
        hooks.setupFetchRequest);
    return true;
}

void installPresentation(GuardHooks& hooks, runtime::Runtime& runtime)
{
    runtime::Class* controllers = runtime.getClass(viewController);
    if (controllers == nullptr)
        return;
    GuardHooks* state = &hooks;
    install<PresentSignature>(
        hooks, *controllers, "presentViewController:animated:completion:",
        [state](runtime::Object& self, std::shared_ptr<ui::ViewController> presented, bool animated,
            ui::ViewController::Completion completion) {
            photoTest(*state, static_cast<ui::ViewController&>(self), presented);
            callPrevious(
                state->present, self, std::move(presented), animated, std::move(completion));
        },
        hooks.present);
}

} // namespace

// -------------------------------------------------------------------------------------------------
// Module state
// -------------------------------------------------------------------------------------------------

std::vector<std::string> KestrumProPCM::installedReplacements()
{
    return GuardHooks::current().installed;
}

bool KestrumProPCM::isPhotosLocked()
{
    return GuardCache::current().isPhotosLocked;
}

bool KestrumProPCM::isCameraLocked()
{
    return GuardCache::current().isCameraLocked;
}

bool KestrumProPCM::isMailLocked()
{
    return GuardCache::current().isMailLocked;
}

bool KestrumProPCM::photoGuardActive()
{
    return kestrum::photoGuardActive(GuardCache::current());
}

// -------------------------------------------------------------------------------------------------
// Start and observers
// -------------------------------------------------------------------------------------------------

void KestrumProPCM::ReloadPhotosOrCameraLocked()
{
    GuardCache& cache = GuardCache::current();
    cache.isPhotosLocked = false;
    cache.isCameraLocked = false;
    cache.isMailLocked = false;
    const foundation::Array entries = KestrumProAppDelegatePCM::getAllIDS();
    for (const foundation::Value& entry : entries) {
        const foundation::Value* found = entry.find(LockEntryKey::BundleID);
        const std::string identifier = found ? found->description() : std::string();
        if (identifier == photosIdentifier)
            cache.isPhotosLocked = true;
        else if (identifier == cameraIdentifier)
            cache.isCameraLocked = true;
        else if (identifier == mailIdentifier)
            cache.isMailLocked = true;
        if (cache.isPhotosLocked && cache.isCameraLocked && cache.isMailLocked)
            break;
    }
    // Mail and Photos are themselves behind the home screen's locker: inside them the guard
    // does not ask again for their own lock, after a reload as at start-up.
    if (cache.exemptMail)
        cache.isMailLocked = false;
    if (cache.exemptPhotos)
        cache.isPhotosLocked = false;
}

void KestrumProPCM::remoteReloadPhotoAndCamera()
{
    KestrumProAppDelegatePCM::reloadAllIdentifiers();
    const bool photosWereLocked = isPhotosLocked();
    ReloadPhotosOrCameraLocked();
    if (isPhotosLocked() != photosWereLocked)
        KestrumProAppDelegatePCM::killThisApplication(cameraIdentifier);
}

void KestrumProPCM::pleaseKillTheCamera()
{
    KestrumProAppDelegatePCM::killThisApplication(cameraIdentifier);
}

void KestrumProPCM_initializer()
{
    if (versionBelow(ui::DeviceInfo::currentDevice()->systemVersion(), "6.0"))
        return;
    device::Process& process = device::Process::current();
    const std::string identifier = process.bundleIdentifier();

    KestrumProAppDelegatePCM::updateAllSettings();
    KestrumProPCM::ReloadPhotosOrCameraLocked();

    GuardHooks& hooks = GuardHooks::current();
    device::DarwinNotificationCenter& darwin = process.device().darwinCenter();
    hooks.observers.push_back(darwin.addObserver(
        process, darwin::reloadPhotoCamera, [] { KestrumProPCM::remoteReloadPhotoAndCamera(); }));

    runtime::Runtime& runtime = process.runtime();
    if (identifier == KestrumProPCM::springBoardIdentifier) {
        hooks.observers.push_back(darwin.addObserver(
            process, darwin::killCamera, [] { KestrumProPCM::pleaseKillTheCamera(); }));
        installCameraSet(hooks, runtime);
    } else if (identifier == KestrumProPCM::settingsIdentifier) {
        if (!hooks.refreshCell)
            installSettingsCell(hooks, runtime);
    } else if (identifier == KestrumProPCM::cameraIdentifier) {
        if (!hooks.isInstalled(viewController, "viewDidAppear:")
            && !hooks.isInstalled(imageWell, "setThumbnailImage:"))
            installCameraSet(hooks, runtime);
    } else if (!hooks.isInstalled(viewController, "presentViewController:animated:completion:")
        && !hooks.isInstalled(fetchingAlbum, "setupFetchRequest")) {
        GuardCache& cache = hooks.cache;
        if (identifier == KestrumProPCM::mailIdentifier) {
            cache.exemptMail = true;
            cache.isMailLocked = false;
        }
        if (identifier == KestrumProPCM::photosIdentifier) {
            cache.exemptPhotos = true;
            cache.isPhotosLocked = false;
        }
        if (!installFetchRequest(hooks, runtime))
            installPresentation(hooks, runtime);
    }
}

} // namespace kestrum
