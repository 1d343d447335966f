/*
 * Moves applications to and from the front for the steps and runs step code inside the front
 * process. A launch checks the lock, starts the home screen if needed, sends another application
 * in front to the background and only then brings the wanted one forward. Which application is in
 * front is asked of the device each time, not kept here.
 */
#include "sim/steps/StepContext.h"

#include "apps/HomeButton.h"
#include "apps/HomeScreenApp.h"
#include "apps/LockScreen.h"
#include "device/Device.h"
#include "device/Process.h"
#include "sim/steps/Step.h"
#include "ui/Application.h"
#include "ui/Driver.h"

namespace sim {

namespace {

} // namespace

const std::string& StepContext::front() const
{
    return m_device.frontApplication();
}

device::Process* StepContext::frontProcess() const
{
    return m_device.frontProcess();
}

StepResult StepContext::launch(const Step& step, const std::string& identifier)
{
    // Checked before anything is started or moved, which is what lets a refused launch change
    // nothing.
    if (auto refused = refusedWhileLocked(step))
        return *refused;
    bootHomeScreen();
    // The owner reaches another application through the home screen.
    if (front() != identifier)
        leaveFront();

    // A direct start: the application comes forward without the home screen's say.
    device::Process& process = m_device.launch(identifier);
    m_device.bringToFront(identifier);
    process.run([&] {
        ui::Application& application = process.local<ui::Application>();
        // Only an application found in the background gets the two calls, in this order; one in
        // another state is left as it is.
        if (application.state() == ui::Application::State::Background) {
            application.enterForeground();
            application.becomeActive();
        }
    });
    return StepResult::done();
}

void StepContext::pressHome()
{
    if (m_device.isRegistered(apps::HomeScreenApp::bundleIdentifier))
        apps::HomeButton::press(m_device);
    else {
        leaveFront();
        // Without a home screen nothing takes the place in front, so the identifier passed is
        // empty, as front() is before the first launch.
        m_device.bringToFront({});
    }
}

void StepContext::doublePressHome()
{
    apps::HomeButton::doublePress(m_device);
}

std::optional<StepResult> StepContext::refusedWhileLocked(const Step& step)
{
    if (!apps::LockScreen::isLocked(m_device))
        return std::nullopt;
    return StepResult::failed("'" + step.name
        + "' cannot reach an application: the screen is "
          "locked (unlock it first)");
}

StepResult StepContext::inFront(
    const Step& step, const std::function<StepResult(ui::Application&)>& body)
{
    device::Process* process = frontProcess();
    if (!process)
        return StepResult::failed(
            "'" + step.name + "' needs an application in front; launch one first");
    StepResult result;
    // Relies on run() having called the lambda by the time it returns, since result is read right
    // after.
    process->run([&] { result = body(process->local<ui::Application>()); });
    return result;
}

void StepContext::bootHomeScreen()
{
    if (m_device.isRegistered(apps::HomeScreenApp::bundleIdentifier)
        && !m_device.process(apps::HomeScreenApp::bundleIdentifier))
        m_device.launch(std::string(apps::HomeScreenApp::bundleIdentifier));
}

void StepContext::leaveFront()
{
    device::Process* process = frontProcess();
    if (process && front() != apps::HomeScreenApp::bundleIdentifier)
        process->run([&] { ui::Driver(process->local<ui::Application>()).pressHome(); });
}

} // namespace sim
