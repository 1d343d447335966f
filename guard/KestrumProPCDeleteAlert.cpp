#include "guard/KestrumProPCDeleteAlert.h"

#include "device/Log.h"
#include "device/NotificationCenter.h"
#include "device/Process.h"
#include "device/RunLoop.h"
#include "foundation/SecretText.h"
#include "guard/KestrumProAppDelegatePCM.h"
#include "prefs/ViewController.h"
#include "runtime/Message.h"
#include "runtime/Runtime.h"
#include "store/SettingsKeys.h"
#include "store/WrongAnswerFile.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace kestrum {

namespace {

struct PromptKind {
    const char* title;
    const char* bundleIdentifier;
};

PromptKind kindOf(bool isPhotos, bool isEmail)
{
    if (isEmail)
        return { "To Access Email", "com.apple.mobilemail" };
    if (isPhotos)
        return { "To Access Photos", "com.apple.mobileslideshow" };
    return { "To Access Camera", "com.apple.camera" };
}

// The password of the first lock entry of that bundle identifier, else the main password. An
// entry whose Password is missing or not text has no password of its own: it opens with the
// main password, never with the word its value would print as ("(null)", "1").
std::string expectedPasswordFor(const std::string& bundleIdentifier)
{
    for (const foundation::Value& entry : KestrumProAppDelegatePCM::getAllIDS()) {
        const foundation::Value* identifier = entry.find(LockEntryKey::BundleID);
        if (identifier == nullptr || identifier->description() != bundleIdentifier)
            continue;
        const foundation::Value* password = entry.find(LockEntryKey::Password);
        if (password == nullptr || !password->isString())
            break;
        return password->description();
    }
    return KestrumProAppDelegatePCM::getUniversalPassword();
}

runtime::Class& promptClass()
{
    runtime::Runtime& runtime = device::Process::current().runtime();
    if (runtime::Class* loaded = runtime.getClass(KestrumProPCDeleteAlert::className))
        return *loaded;
    PasswordPromptView::registerClass(runtime, CustomPassAlertViewPCM::className);
    return runtime.registerClass(
        KestrumProPCDeleteAlert::className, CustomPassAlertViewPCM::className);
}

} // namespace

std::shared_ptr<KestrumProPCDeleteAlert> KestrumProPCDeleteAlert::initWithIsPhotos(
    bool isPhotos, bool inCameraApp, bool withDelay, bool isEmail)
{
    auto prompt = std::make_shared<KestrumProPCDeleteAlert>();
    prompt->build(isPhotos, inCameraApp, withDelay, isEmail);
    return prompt;
}

KestrumProPCDeleteAlert::KestrumProPCDeleteAlert()
{
    setObjectClass(promptClass());
}

KestrumProPCDeleteAlert::~KestrumProPCDeleteAlert()
{
    // A prompt closed without an answer (by whoever dismissed it) gives the touches back too.
    releaseTouches();
}

void KestrumProPCDeleteAlert::build(bool isPhotos, bool inCameraApp, bool withDelay, bool isEmail)
{
    auto self = std::static_pointer_cast<KestrumProPCDeleteAlert>(shared_from_this());
    std::weak_ptr<KestrumProPCDeleteAlert> weakSelf = self;

    m_suicide = device::Process::current().notificationCenter().addObserver(
        suicideNotification, [weakSelf](const device::Notification&) {
            if (auto prompt = weakSelf.lock())
                prompt->commitSuicide();
        });
    m_windowHidden = device::Process::current().notificationCenter().addObserver(
        ui::Window::didBecomeHiddenNotification, [weakSelf](const device::Notification&) {
            if (auto prompt = weakSelf.lock())
                prompt->closeIfGuardedViewGone();
        });

    m_pasString.clear();
    m_shouldKillTopApp = false;
    m_isPhotosApp = isPhotos;
    m_insideCameraApp = inCameraApp;
    m_isInEmail = isEmail;

    PromptKind kind = kindOf(isPhotos, isEmail);
    m_pasString = expectedPasswordFor(kind.bundleIdentifier);

    // Nothing of the screen may show while the password is asked: the surround blacks out
    // everything around the box, and the box stands on black too (its own drawing is
    // translucent), wherever it is placed.
    m_surround = PromptSurround::create();
    addSubview(m_surround);
    setBackgroundColor(gfx::Color::black());

    setDelegate(std::weak_ptr<ui::AlertViewDelegate>(self));
    addButtonWithTitle("Cancel");

    setTitle(kind.title);
    // While answers are refused the prompt says how long to wait instead.
    setMessage(WrongAnswerFile::ofCurrentProcess().messageOr("Please enter your password:"));
    m_passField = addSecureField("Enter Password",
        KestrumProAppDelegatePCM::getShowNumbers() ? ui::KeyboardType::NumberPad
                                                   : ui::KeyboardType::Default);

    if (KestrumProAppDelegatePCM::getLaunchButton()) {
        addButtonWithTitle("Enter");
        m_passField->setDelegate({});
    } else {
        m_passField->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
    }

    if (withDelay)
        m_pendingShow = device::performAfter(showDelay, [self] { self->showNow(); });
    else
        showNow();
}

void KestrumProPCDeleteAlert::showNow()
{
    if (m_finished)
        return;
    show();
    // The alert places its box's parts in front of what was added before it was shown; the
    // surround goes back behind them, so it hides the screen around the box and not the box.
    if (m_surround)
        sendSubviewToBack(*m_surround);
}

void KestrumProPCDeleteAlert::finish()
{
    m_finished = true;
    m_suicide.cancel();
    m_windowHidden.cancel();
    m_pendingShow.invalidate();
    releaseTouches();
}

void KestrumProPCDeleteAlert::holdTouchesOf(ui::ViewController& guarded)
{
    releaseTouches();
    std::shared_ptr<ui::View> view = guarded.view();
    m_heldViewTookTouches = view->isUserInteractionEnabled();
    view->setUserInteractionEnabled(false);
    m_heldView = view;
}

void KestrumProPCDeleteAlert::releaseTouches()
{
    if (auto view = m_heldView.lock())
        view->setUserInteractionEnabled(m_heldViewTookTouches);
    m_heldView.reset();
}

void KestrumProPCDeleteAlert::setPViewControl(std::shared_ptr<ui::ViewController> controller)
{
    if (controller)
        m_pickerViewControl = std::move(controller);
}

void KestrumProPCDeleteAlert::setGuardedController(
    const std::shared_ptr<ui::ViewController>& guarded)
{
    m_guarded = guarded;
    m_guards = static_cast<bool>(guarded);
}

void KestrumProPCDeleteAlert::closeIfGuardedViewGone()
{
    if (m_finished || !m_guards)
        return;
    auto guarded = m_guarded.lock();
    // A view not loaded yet is on its way (the prompt may come before it is presented).
    if (guarded && !guarded->isViewLoaded())
        return;
    ui::Window* window = guarded ? guarded->view()->window() : nullptr;
    if (window && window->isVisible())
        return;
    finish();
    if (isVisible())
        dismissWithClickedButtonIndex(closedIndex, false);
}

bool KestrumProPCDeleteAlert::shouldChangeCharactersInRange(
    ui::TextField& field, ui::TextRange, const std::string& replacement)
{
    // The replacement is compared as if typed at the end, wherever the change is made. While
    // answers are refused nothing is compared; a key that makes a wrong text of the password's
    // length or longer is a wrong answer.
    auto answers = WrongAnswerFile::ofCurrentProcess();
    if (answers.waitLeft())
        return true;
    // The answer as it would read after the key, wiped when this returns.
    foundation::SecretText answer(field.text());
    answer.append(replacement);
    if (answer.text() == m_pasString) {
        answers.recordRightAnswer();
        dismissWithClickedButtonIndex(closedIndex, true);
        finish();
        rightPassword();
    } else if (WrongAnswerLimit::isTypedAnswer(field.text(), replacement, m_pasString)) {
        answers.recordWrongAnswer();
        if (auto wait = answers.waitLeft())
            setMessage(WrongAnswerLimit::waitText(*wait));
    }
    return true;
}

void KestrumProPCDeleteAlert::rightPassword()
{
    // A flag the store did not write leaves the delay off: the next use asks again, which is
    // the safe side, and the guard has no screen of its own to say more.
    if (KestrumProAppDelegatePCM::getDelayLock())
        KestrumProAppDelegatePCM::setDontShowPass(true);
}

void KestrumProPCDeleteAlert::alertViewClickedButtonAtIndex(ui::AlertView&, int buttonIndex)
{
    switch (buttonIndex) {
    case 1:
        finish();
        switch (WrongAnswerFile::ofCurrentProcess().judge(
            [this] { return m_passField && m_passField->text() == m_pasString; })) {
        case WrongAnswerFile::Verdict::Right:
            rightPassword();
            return;
        case WrongAnswerFile::Verdict::Wrong:
            delayWithWrongPW();
            break;
        case WrongAnswerFile::Verdict::Refused:
            delayWithRefusal();
            break;
        }
        scheduleFailToDelay();
        return;
    case 0:
        finish();
        delayDismissView();
        scheduleFailToDelay();
        return;
    default:
        return;
    }
}

void KestrumProPCDeleteAlert::delayWithWrongPW()
{
    delayDismissView();
    CustomPassAlertViewPCM::create(
        "Wrong Password!", "You entered the incorrect password.", {}, { "Dismiss" })
        ->show();
}

void KestrumProPCDeleteAlert::delayWithRefusal()
{
    delayDismissView();
    auto wait = WrongAnswerFile::ofCurrentProcess().waitLeft();
    CustomPassAlertViewPCM::create(
        refusalTitle, WrongAnswerLimit::waitText(wait.value_or(0)), {}, { "Dismiss" })
        ->show();
}

void KestrumProPCDeleteAlert::delayDismissView()
{
    const std::string name = m_pickerViewControl ? m_pickerViewControl->className() : std::string();

    if (m_shouldKillTopApp) {
        const auto& windows = ui::Application::shared().windows();
        if (windows.empty())
            return;
        if (auto root = windows.front()->rootViewController())
            root->dismissViewControllerAnimated(false);
        return;
    }
    if (m_insideCameraApp) {
        // The lock screen's controller presents the camera page too, and need not answer.
        if (m_pickerViewControl
            && runtime::respondsToSelector(
                *m_pickerViewControl, "dismissCameraAlbumAnimated:forSuspension:"))
            runtime::send<void(bool, bool)>(
                *m_pickerViewControl, "dismissCameraAlbumAnimated:forSuspension:", false, false);
        return;
    }
    if (name == "WallpaperAlbumController") {
        goBackFromWallpaper();
        return;
    }
    if (m_pickerViewControl) {
        m_pickerViewControl->dismissViewControllerAnimated(false);
        return;
    }
    if (auto last = KestrumProAppDelegatePCM::getPCLastViewController())
        last->dismissViewControllerAnimated(false);
}

void KestrumProPCDeleteAlert::goBackFromWallpaper()
{
    if (!m_pickerViewControl)
        return;
    std::shared_ptr<ui::NavigationController> root;
    if (auto* page = dynamic_cast<prefs::ViewController*>(m_pickerViewControl.get()))
        root = page->rootController();
    if (!root)
        root = m_pickerViewControl->navigationController();
    if (!root)
        return;
    const std::string& albumClass = m_pickerViewControl->className();
    while (auto top = root->topViewController()) {
        if (!top->isKindOfClass(albumClass) || !root->popViewControllerAnimated(false))
            break;
    }
}

void KestrumProPCDeleteAlert::commitSuicide()
{
    finish();
    delayDismissView();
    scheduleFailToDelay();
    dismissWithClickedButtonIndex(closedIndex, false);
}

void KestrumProPCDeleteAlert::scheduleFailToDelay()
{
    device::performAfter(logDelay, [] { failToDelay(); });
}

void KestrumProPCDeleteAlert::failToDelay()
{
    device::log(refusalLogLine);
}

} // namespace kestrum
