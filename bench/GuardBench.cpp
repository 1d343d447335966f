// What the guard adds to the two calls it sits on in every process: a modal presentation
// (presentViewController:animated:completion:) and a view appearance (viewDidAppear:), with the
// guard loaded and nothing locked, against the same calls in a process without the guard.
//
// Each process is the home screen's identifier, so with the guard it carries the camera set
// (both replacements). The record holds a main password and no lock entries; the enable flag
// file exists, so only the in-memory flags stand between a call and the file system. A
// presentation is timed together with its dismissal (the pair leaves the screen as it was).

#include "BenchPhone.h"
#include "contracts/Paths.h"
#include "device/Device.h"
#include "device/Process.h"
#include "guard/KestrumProPCMInstaller.h"
#include "runtime/Message.h"
#include "store/SettingsStore.h"
#include "ui/Classes.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

// A home-screen process presenting one controller from another, with or without the guard.
class GuardPhone {
public:
    explicit GuardPhone(bool withGuard)
    {
        m_device.enter("com.example.setup");
        kestrum::SettingsStore::writeDictToSave(
            foundation::Dictionary { { "UniversalPassword", "1234" } });
        device().fileSystem().createEmptyFile(kestrum::paths::enableFlagFile);
        device().registerApplication(device::Device::homeScreenIdentifier,
            { [](device::Process& process) { ui::registerClasses(process.runtime()); }, {} });
        if (withGuard) {
            if (!kestrum::KestrumProPCMInstaller::installFiles(device().fileSystem()))
                bench::TemporaryDevice::fail("cannot install the guard");
            kestrum::KestrumProPCMInstaller::registerLibrary(device());
        }
        m_device.enter(device::Device::homeScreenIdentifier);
        m_presenter = ui::ViewController::create();
        m_presented = ui::ViewController::create();
        m_window = ui::Window::create();
        m_window->setRootViewController(m_presenter);
        m_window->makeKeyAndVisible();
    }

    ~GuardPhone() { m_window.reset(); }

    void presentAndDismiss()
    {
        m_presenter->presentViewController(m_presented, false);
        m_presenter->dismissViewControllerAnimated(false);
    }

    void appear() { runtime::send<void(bool)>(*m_presented, "viewDidAppear:", false); }

private:
    device::Device& device() { return m_device.device(); }

    bench::TemporaryDevice m_device;
    std::shared_ptr<ui::ViewController> m_presenter;
    std::shared_ptr<ui::ViewController> m_presented;
    std::shared_ptr<ui::Window> m_window;
};

void Presentation(benchmark::State& state, bool withGuard)
{
    GuardPhone phone(withGuard);
    for (auto _ : state)
        phone.presentAndDismiss();
}

void Appearance(benchmark::State& state, bool withGuard)
{
    GuardPhone phone(withGuard);
    for (auto _ : state)
        phone.appear();
}

BENCHMARK_CAPTURE(Presentation, WithoutGuard, false);
BENCHMARK_CAPTURE(Presentation, WithGuard, true);
BENCHMARK_CAPTURE(Appearance, WithoutGuard, false);
BENCHMARK_CAPTURE(Appearance, WithGuard, true);

} // namespace
