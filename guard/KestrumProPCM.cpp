/*
 * Puts password prompts in front of locked photos, camera and mail by replacing methods of the
 * process it runs in. KestrumProPCM_initializer loads the settings, sets the lock flags in
 * GuardCache and then chooses the replacements by bundle identifier. Each replacement tests those
 * flags, shows a KestrumProPCDeleteAlert or swaps in the pane's icon where something is guarded,
 * and then lets the replaced implementation run. Some classes are hooked only later, from inside a
 * running replacement, so the list in GuardHooks keeps a method from being wrapped twice. A Darwin
 * notice recomputes the flags without touching the replacements.
 */
#include "guard/KestrumProPCM.h"

#include "contracts/EditionRule.h"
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
// Compared with a picker's source type as an int. In promptFor any other value, including the -1
// used when the picker's type cannot be read, counts as a photo source.
constexpr int cameraSource = 1;

// What the guard's replacements in one process share: the cache, which replacements are
// installed (in order, for installedReplacements() and the once-only tests) and the pane's icon.
// The replacements own it, as each owns the implementation it replaced: the process's runtime
// keeps them until its classes go, after the process's own objects, so a replacement sent while
// the process is taken down still finds everything it uses. GuardHooksSlot, the process's
// object, hands it to the replacements being installed and keeps the Darwin observers, which
// end with the process's objects.
struct GuardHooks : std::enable_shared_from_this<GuardHooks> {
    std::shared_ptr<GuardCache> cache = GuardCache::shared();
    // One "Class selector" entry for each replacement, for example "PLFetchingAlbum
    // setupFetchRequest".
    std::vector<std::string> installed;
    // Set once an album class has its loadView replacement, so later refreshes of the Camera Roll
    // row skip the class lookup.
    bool albumLoadViewInstalled { false };
    std::shared_ptr<ui::Image> icon;

    // Matches the whole entry exactly, so the name passed in must be the one the class itself
    // reports, since install() records cls.name().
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
        // Only a loaded image ends the reading: if the result is empty, the next call tries the
        // file again.
        if (!icon)
            icon = ui::Image::withContentsOfFile(
                std::string(paths::paneBundle) + "/KestrumProSettingsIcon.png");
        return icon;
    }
};

// The observers must stay stored here, because a subscription that is dropped no longer delivers
// its notice. The hooks are shared, so replacements can outlive this object.
struct GuardHooksSlot {
    std::shared_ptr<GuardHooks> hooks = std::make_shared<GuardHooks>();
    std::vector<device::Subscription> observers;

    static GuardHooksSlot& current() { return device::Process::current().local<GuardHooksSlot>(); }
};

using Hooks = std::shared_ptr<GuardHooks>;

// Left undefined on purpose of the specialisation below: a signature that returns a value does not
// compile, since install() has no result to give back.
template <class Signature> struct Replacement;

template <class... Args> struct Replacement<void(Args...)> {
    // Replaces the method on the class: the replacement does the guard's work (which may change
    // the arguments), then calls the implementation that was in place with them.
    template <class Work>
    static void install(
        const Hooks& hooks, runtime::Class& cls, std::string_view selector, Work work)
    {
        // Held by shared pointer because the replacement and hookMessage both need it: the lambda
        // exists before the old implementation is known, and hookMessage receives the address to
        // put it in.
        auto previous = std::make_shared<runtime::Implementation<void(Args...)>>();
        runtime::hookMessage<void(Args...)>(
            cls, selector,
            [hooks, previous, work](runtime::Object& self, Args... args) {
                // The arguments go in as named variables, so work may take one by reference and
                // change it; the call below then passes on the changed value. The thumbnail
                // replacement relies on this to swap the image. Work runs first, so a prompt is
                // created before the presentation it concerns is carried out.
                work(*hooks, self, args...);
                // A method that nobody answered before stays unanswered.
                if (*previous)
                    (*previous)(self, std::forward<Args>(args)...);
            },
            previous.get());
        // The entry isInstalled() looks for; without it a later check would wrap the same method
        // again and its work would run twice per call.
        hooks->installed.push_back(cls.name() + " " + std::string(selector));
    }
};

// Lets a caller name only the signature while the type of the work is deduced.
template <class Signature, class Work>
void install(const Hooks& hooks, runtime::Class& cls, std::string_view selector, Work work)
{
    Replacement<Signature>::install(hooks, cls, selector, std::move(work));
}

// ---------------------------------------------------------------------------------------------
// The guard's tests
// ---------------------------------------------------------------------------------------------

bool activeGuardFiles()
{
    // Both must agree: the guard is enabled and no delay is running. A right password under the
    // owner's DelayLock sets the delay flag, and from then on this is false.
    return KestrumProAppDelegatePCM::isKestrumProEnabled()
        && !KestrumProAppDelegatePCM::getDontShowPass();
}

bool photoGuardActive(const GuardCache& cache)
{
    // The flag in memory is tested first, so with photos unlocked the files are not consulted.
    return cache.isPhotosLocked && activeGuardFiles();
}

// prompt (isPhotos, inCameraApp, withDelay, isEmail) presented over self's presentation; it
// guards the presented controller (the page itself when it guards its own view).
std::shared_ptr<KestrumProPCDeleteAlert> promptOver(ui::ViewController& presenter,
    const std::shared_ptr<ui::ViewController>& guarded, bool isPhotos, bool inCameraApp,
    bool withDelay, bool isEmail)
{
    // Without a delay the prompt is already shown when this returns, so the presenter and the
    // guarded controller are handed over at once, before the owner can answer.
    auto prompt
        = KestrumProPCDeleteAlert::initWithIsPhotos(isPhotos, inCameraApp, withDelay, isEmail);
    prompt->setPViewControl(presenter.shared_from_this());
    prompt->setGuardedController(guarded);
    return prompt;
}

// A picker's prompt comes a moment after the picker: until it is answered the picker takes no
// touches, so nothing can be chosen before the password is asked.
void promptOverPicker(
    ui::ViewController& presenter, const std::shared_ptr<ui::ViewController>& picker, bool isPhotos)
{
    // The returned pointer lives until the end of this statement, long enough to hold the touches;
    // afterwards the timer of the delayed show keeps the prompt alive. The arguments after
    // isPhotos mean not in the camera app, delayed, not mail.
    promptOver(presenter, picker, isPhotos, false, true, false)->holdTouchesOf(*picker);
}

// Compares exact class names, so a subclass under another name does not count, unlike the
// isKindOfClass test used for pickers.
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

// The prompt a presentation may get, from what is presented and what is locked alone.
enum class PresentationPrompt { None, CameraPicker, PhotosPicker, CameraPage, Mail };

// The order of the tests decides. A picker is settled first and alone, so one opened from a mail
// composer gets a picker's prompt or none, not the mail prompt. Then come camera pages, then mail.
// No files are read here.
PresentationPrompt promptFor(const GuardCache& cache, const ui::ViewController& presenter,
    const ui::ViewController& presented)
{
    if (presented.isKindOfClass(imagePicker)) {
        auto* picker = dynamic_cast<const ui::ImagePickerController*>(&presented);
        int source = picker ? static_cast<int>(picker->sourceType()) : -1;
        // The source must match the lock. With only the camera locked, a picker with source 1 gets
        // CameraPicker and one with source 0 gets none; with only photos locked it is the other
        // way round, source 0 giving PhotosPicker.
        if (cache.isCameraLocked && source == cameraSource)
            return PresentationPrompt::CameraPicker;
        if (cache.isPhotosLocked && source != cameraSource)
            return PresentationPrompt::PhotosPicker;
        return PresentationPrompt::None;
    }
    const std::string& presenterName = presenter.className();
    const std::string& presentedName = presented.className();
    // Either side may be the camera page, and this answer is final: with photos unlocked the
    // result is None even if the other controller is a mail one.
    if (isCameraPageName(presenterName) || isCameraPageName(presentedName))
        return cache.isPhotosLocked ? PresentationPrompt::CameraPage : PresentationPrompt::None;
    if ((isMailName(presenterName) || isMailName(presentedName)) && cache.isMailLocked)
        return PresentationPrompt::Mail;
    return PresentationPrompt::None;
}

// The decision of a presentation: which prompt, if any, goes over it. Every condition must
// hold for a prompt, so the in-memory ones come first and only a presentation that would get
// a prompt looks at the files (the enable flag, then the delay flag in the settings).
void photoTest(GuardHooks& hooks, ui::ViewController& self,
    const std::shared_ptr<ui::ViewController>& presented)
{
    const GuardCache& cache = *hooks.cache;
    // The null test must come before promptFor, which is given the presented controller by
    // reference.
    if (!presented || !cache.anyLocked())
        return;
    const PresentationPrompt prompt = promptFor(cache, self, *presented);
    if (prompt == PresentationPrompt::None || !activeGuardFiles())
        return;
    switch (prompt) {
    case PresentationPrompt::CameraPicker:
        promptOverPicker(self, presented, false);
        break;
    case PresentationPrompt::PhotosPicker:
        promptOverPicker(self, presented, true);
        break;
    case PresentationPrompt::CameraPage:
        // No delay and no held touches here, unlike the pickers: the prompt is shown at once,
        // marked as photos inside the camera.
        promptOver(self, presented, true, true, false, false);
        break;
    case PresentationPrompt::Mail:
        promptOver(self, presented, false, false, false, true);
        break;
    case PresentationPrompt::None:
        break;
    }
}

// The camera page's swipe to the camera roll is off while photos are guarded.
void lockOrUnlockCameraPhotoViewer(GuardHooks& hooks, runtime::Object& controller)
{
    // Sends true as well as false, so the swipe comes back once photos are no longer guarded.
    runtime::send<void(bool)>(
        controller, "_enableSwipeToCameraRoll:", !photoGuardActive(*hooks.cache));
}

// Both methods run the same work: one when the gesture is set up, the other on each resume, so a
// lock changed while the application was away takes effect on return.
void installCameraPagePair(const Hooks& hooks, runtime::Class& pageClass)
{
    install<PlainSignature>(
        hooks, pageClass, "applicationDidResume", lockOrUnlockCameraPhotoViewer);
    install<PlainSignature>(hooks, pageClass, "_setupSwipeGesture", lockOrUnlockCameraPhotoViewer);
}

void installPresentation(const Hooks& hooks, runtime::Class& controllers)
{
    // The cast holds because the method is replaced on UIViewController, so the receiver is a view
    // controller. The animation flag and the completion are not used here but still reach the old
    // implementation.
    install<PresentSignature>(hooks, controllers, "presentViewController:animated:completion:",
        [](GuardHooks& state, runtime::Object& self,
            const std::shared_ptr<ui::ViewController>& presented, bool,
            const ui::ViewController::Completion&) {
            photoTest(state, static_cast<ui::ViewController&>(self), presented);
        });
}

void installCameraSet(const Hooks& hooks, runtime::Runtime& runtime)
{
    if (runtime::Class* controllers = runtime.getClass(viewController)) {
        install<AppearSignature>(hooks, *controllers,
            "viewDidAppear:", [](GuardHooks& state, runtime::Object& self, bool) {
                // The camera page is hooked when it first appears, on its own class, so that class
                // need not exist at start-up. The isInstalled test keeps each later appearance
                // from wrapping the pair again. shared_from_this() is needed because the new
                // replacements must own the hooks, and this one only gets a reference.
                const std::string& name = self.className();
                if (isCameraPageName(name) && !state.isInstalled(name, "applicationDidResume"))
                    installCameraPagePair(state.shared_from_this(), self.objectClass());
            });
        installPresentation(hooks, *controllers);
    }
    if (runtime::Class* well = runtime.getClass(imageWell)) {
        install<ThumbnailSignature>(hooks, *well, "setThumbnailImage:",
            [](GuardHooks& state, runtime::Object&, std::shared_ptr<ui::Image>& image) {
                // The image is a reference to the replacement's own argument, so assigning it
                // changes what the old implementation receives and leaves the caller's pointer
                // alone.
                if (photoGuardActive(*state.cache))
                    image = state.iconImage();
            });
    }
}

void installAlbumLoadView(const Hooks& hooks, runtime::Class& albumClass)
{
    hooks->albumLoadViewInstalled = true;
    install<LoadViewSignature>(
        hooks, albumClass, "loadView", [](GuardHooks& state, runtime::Object& self) {
            auto* page = dynamic_cast<prefs::ViewController*>(&self);
            // The specifier is tested for null before its identifier is read; a page for any other
            // album passes without a prompt. The page is both presenter and guarded controller,
            // since it guards its own view.
            if (page && photoGuardActive(*state.cache) && page->specifier()
                && page->specifier()->identifier() == cameraRoll)
                promptOver(*page, page->shared_from_this(), true, false, false, false);
        });
}

void installSettingsCell(const Hooks& hooks, runtime::Runtime& runtime)
{
    runtime::Class* cells = runtime.getClass(tableCell);
    if (cells == nullptr)
        return;
    install<RefreshSignature>(hooks, *cells, prefs::TableCell::refreshSelector,
        [](GuardHooks& state, runtime::Object& self, prefs::Specifier& specifier) {
            if (!photoGuardActive(*state.cache) || specifier.identifier() != cameraRoll)
                return;
            auto& cell = static_cast<ui::View&>(static_cast<prefs::TableCell&>(self));
            // A cell is refreshed many times; the tag finds the badge added earlier, so a second
            // one is not stacked on top.
            if (!cell.viewWithTag(KestrumProPCM::cameraRollBadgeTag)) {
                auto badge = ui::ImageView::create(state.iconImage());
                badge->setFrame({ 10, 0, 57, 56 });
                badge->setTag(KestrumProPCM::cameraRollBadgeTag);
                cell.addSubview(std::move(badge));
            }
            // The album page's class is known only through the row's specifier, hence the lookup
            // here. If it is not loaded yet, the flag stays false and the next guarded refresh
            // tries again.
            if (!state.albumLoadViewInstalled) {
                runtime::Runtime& processRuntime = device::Process::current().runtime();
                if (runtime::Class* album
                    = processRuntime.getClass(specifier.detailControllerClass());
                    album && !state.isInstalled(album->name(), "loadView"))
                    installAlbumLoadView(state.shared_from_this(), *album);
            }
        });
}

// Returns false when the class is not loaded, which tells the initializer to fall back to the
// presentation replacement.
bool installFetchRequest(const Hooks& hooks, runtime::Runtime& runtime)
{
    runtime::Class* album = runtime.getClass(fetchingAlbum);
    if (album == nullptr)
        return false;
    install<PlainSignature>(
        hooks, *album, "setupFetchRequest", [](GuardHooks& state, runtime::Object&) {
            if (photoGuardActive(*state.cache)) {
                // A fetch request has no controller to present over or guard, so the prompt is
                // marked to end the top application instead of being given a view.
                auto prompt = KestrumProPCDeleteAlert::initWithIsPhotos(true, false, false, false);
                prompt->setShouldKillTopApplication(true);
            }
        });
    return true;
}

} // namespace

// -------------------------------------------------------------------------------------------------
// Module state
// -------------------------------------------------------------------------------------------------

std::vector<std::string> KestrumProPCM::installedReplacements()
{
    return GuardHooksSlot::current().hooks->installed;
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
    // The namespace is needed: inside the class the plain name finds this member, which takes no
    // arguments.
    return kestrum::photoGuardActive(GuardCache::current());
}

// -------------------------------------------------------------------------------------------------
// Start and observers
// -------------------------------------------------------------------------------------------------

void KestrumProPCM::ReloadPhotosOrCameraLocked()
{
    GuardCache& cache = GuardCache::current();
    // All three flags start from false, so an application taken off the owner's list is unlocked
    // by a reload.
    cache.isPhotosLocked = false;
    cache.isCameraLocked = false;
    cache.isMailLocked = false;
    const foundation::Array entries = KestrumProAppDelegatePCM::getAllIDS();
    for (const foundation::Value& entry : entries) {
        const foundation::Value* found = entry.find(LockEntryKey::BundleID);
        // An entry without a bundle identifier becomes an empty string, which matches none of the
        // three.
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
    // The identifiers must be reloaded first, because the flags below are worked out from them,
    // and the old photos flag must be read before it is overwritten.
    KestrumProAppDelegatePCM::reloadAllIdentifiers();
    KestrumProAppDelegatePCM::reloadPasswords();
    const bool photosWereLocked = isPhotosLocked();
    ReloadPhotosOrCameraLocked();
    // The Camera is ended only when the photos lock really changed, so a reload for another reason
    // leaves it running. Within Photos the exemption keeps the flag false before and after, so
    // nothing is ended from there.
    if (isPhotosLocked() != photosWereLocked)
        KestrumProAppDelegatePCM::killThisApplication(cameraIdentifier);
}

void KestrumProPCM::pleaseKillTheCamera()
{
    KestrumProAppDelegatePCM::killThisApplication(cameraIdentifier);
}

void KestrumProPCM_initializer()
{
    if (!EditionRule::guardStarts(ui::DeviceInfo::currentDevice()->systemVersion()))
        return;
    device::Process& process = device::Process::current();
    const std::string identifier = process.bundleIdentifier();

    // Settings and flags come before any replacement is installed, so the first guarded call
    // already finds the right state.
    KestrumProAppDelegatePCM::updateAllSettings();
    KestrumProPCM::ReloadPhotosOrCameraLocked();

    GuardHooksSlot& slot = GuardHooksSlot::current();
    const Hooks& hooks = slot.hooks;
    device::DarwinNotificationCenter& darwin = process.device().darwinCenter();
    slot.observers.push_back(darwin.addObserver(
        process, darwin::reloadPhotoCamera, [] { KestrumProPCM::remoteReloadPhotoAndCamera(); }));

    runtime::Runtime& runtime = process.runtime();
    if (identifier == KestrumProPCM::springBoardIdentifier) {
        slot.observers.push_back(darwin.addObserver(
            process, darwin::killCamera, [] { KestrumProPCM::pleaseKillTheCamera(); }));
        installCameraSet(hooks, runtime);
    } else if (identifier == KestrumProPCM::settingsIdentifier) {
        // The isInstalled tests in this chain make a repeated start leave existing replacements as
        // they are.
        if (!hooks->isInstalled(tableCell, prefs::TableCell::refreshSelector))
            installSettingsCell(hooks, runtime);
    } else if (identifier == KestrumProPCM::cameraIdentifier) {
        if (!hooks->isInstalled(viewController, "viewDidAppear:")
            && !hooks->isInstalled(imageWell, "setThumbnailImage:"))
            installCameraSet(hooks, runtime);
    } else if (!hooks->isInstalled(viewController, "presentViewController:animated:completion:")
        && !hooks->isInstalled(fetchingAlbum, "setupFetchRequest")) {
        GuardCache& cache = *hooks->cache;
        // The flags were computed before the exemption was known, so they are cleared by hand this
        // once; later reloads apply exemptMail and exemptPhotos themselves. Mail still gets the
        // replacements below, so a photo picker opened in it asks while Photos is locked.
        if (identifier == KestrumProPCM::mailIdentifier) {
            cache.exemptMail = true;
            cache.isMailLocked = false;
        }
        if (identifier == KestrumProPCM::photosIdentifier) {
            cache.exemptPhotos = true;
            cache.isPhotosLocked = false;
        }
        // Only one of the two is installed: where the album class exists its fetch is guarded, and
        // presentations are watched only where it does not.
        if (!installFetchRequest(hooks, runtime)) {
            if (runtime::Class* controllers = runtime.getClass(viewController))
                installPresentation(hooks, *controllers);
        }
    }
}

} // namespace kestrum
