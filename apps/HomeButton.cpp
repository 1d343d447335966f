/*
 * Turns presses of the home button into changes of the front process and of what the home screen
 * shows. Both kinds of press ask for the lock first, then share one helper that suspends the front
 * application and brings the home screen forward. What follows runs inside the home screen's
 * process, and terminated processes are collected last, once that code has returned.
 */
#include "apps/HomeButton.h"

#include "apps/HomeScreenView.h"
#include "apps/LockScreen.h"
#include "apps/SBAppSwitcherController.h"
#include "apps/SBIconController.h"
#include "apps/SBLockScreenViewController.h"
#include "apps/SBSearchController.h"
#include "device/Device.h"
#include "device/Process.h"
#include "runtime/Message.h"
#include "ui/Application.h"
#include "ui/Driver.h"

namespace apps {

namespace {

// Sends the front application (other than the home screen) to the background and brings the
// home screen forward; answers the home screen's process, or null when it is not installed.
device::Process* leaveFrontApplication(device::Device& device, bool& wasOnHomeScreen)
{
    device::Process* front = device.frontProcess();
    // Noted before the home screen comes forward, since afterwards a press made there could not be
    // told from one made in an application.
    wasOnHomeScreen = front && front->bundleIdentifier() == device::Device::homeScreenIdentifier;
    if (front && !wasOnHomeScreen)
        front->run([&] { ui::Driver(front->local<ui::Application>()).pressHome(); });
    // By now the front application has already been suspended, even when null is answered.
    if (!device.isRegistered(device::Device::homeScreenIdentifier))
        return nullptr;
    device::Process& homeScreen = device.launch(device::Device::homeScreenIdentifier);
    device.bringToFront(device::Device::homeScreenIdentifier);
    return &homeScreen;
}

} // namespace

void HomeButton::backToLockScreen(device::Device& device)
{
    auto lockScreen = LockScreen::controller(device);
    device::Process* homeScreen = device.process(device::Device::homeScreenIdentifier);
    // Without a presented controller there is nothing to take away.
    if (!lockScreen || !homeScreen || !lockScreen->presentedViewController())
        return;
    homeScreen->run([&] {
        // The arguments are animated false and forSuspension true.
        runtime::send<void(bool, bool)>(
            *lockScreen, "dismissCameraAlbumAnimated:forSuspension:", false, true);
    });
}

void HomeButton::press(device::Device& device)
{
    if (LockScreen::isLocked(device))
        return backToLockScreen(device);
    bool wasOnHomeScreen = false;
    device::Process* homeScreen = leaveFrontApplication(device, wasOnHomeScreen);
    if (!homeScreen)
        return;
    homeScreen->run([&] {
        SBAppSwitcherController& switcher = SBAppSwitcherController::sharedInstance();
        SBIconController& icons = SBIconController::shared();
        SBSearchController& search = SBSearchController::shared();
        // One press undoes one thing, in this order: search, switcher, folder. These close also
        // when the press came from an application; only the return to the first page asks that the
        // home screen was in front already, so leaving an application keeps the page it was opened
        // from.
        if (search.isShown()) {
            search.dismiss();
        } else if (switcher.isShown()) {
            switcher.dismiss();
        } else if (!icons.openFolderName().empty()) {
            icons.closeFolder();
        } else if (wasOnHomeScreen) {
            if (auto view = icons.view())
                view->setCurrentPage(0);
        }
    });
    device.collectTerminated();
}

void HomeButton::doublePress(device::Device& device)
{
    if (LockScreen::isLocked(device))
        return;
    bool wasOnHomeScreen = false;
    device::Process* homeScreen = leaveFrontApplication(device, wasOnHomeScreen);
    if (!homeScreen)
        return;
    homeScreen->run([] { SBAppSwitcherController::sharedInstance().show(); });
    device.collectTerminated();
}

} // namespace apps
