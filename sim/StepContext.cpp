#include "sim/StepContext.h"

#include "apps/HomeScreenApp.h"
#include "device/Device.h"
#include "device/Process.h"
#include "sim/Step.h"
#include "ui/Application.h"
#include "ui/Driver.h"

namespace sim {

namespace {

constexpr std::string_view homeScreen = apps::HomeScreenApp::bundleIdentifier;

} // namespace

device::Process* StepContext::frontProcess() const
{
    return m_front.empty() ? nullptr : m_device.process(m_front);
}

void StepContext::launch(const std::string& identifier)
{
    bootHomeScreen();
    // The owner reaches another application through the home screen.
    if (m_front != identifier)
        leaveFront();
    m_front.clear();

    device::Process& process = m_device.launch(identifier);
    process.run([&] {
        ui::Application& application = process.local<ui::Application>();
        if (application.state() == ui::Application::State::Background) {
            application.enterForeground();
            application.becomeActive();
        }
    });
    m_front = identifier;
}

void StepContext::pressHome()
{
    leaveFront();
    m_front.clear();
    bootHomeScreen();
    if (m_device.process(homeScreen))
        m_front = homeScreen;
}

StepResult StepContext::inFront(
    const Step& step, const std::function<StepResult(ui::Application&)>& body)
{
    device::Process* process = frontProcess();
    if (!process)
        return StepResult::failed(
            "'" + step.name + "' needs an application in front; launch one first");
    StepResult result;
    process->run([&] { result = body(process->local<ui::Application>()); });
    return result;
}

void StepContext::bootHomeScreen()
{
    if (m_device.isRegistered(homeScreen) && !m_device.process(homeScreen))
        m_device.launch(std::string(homeScreen));
}

void StepContext::leaveFront()
{
    device::Process* front = frontProcess();
    if (front && m_front != homeScreen)
        front->run([&] { ui::Driver(front->local<ui::Application>()).pressHome(); });
}

} // namespace sim
