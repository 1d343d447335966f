// What the guard adds to the two calls it sits on in every process: a modal presentation
// (presentViewController:animated:completion:) and a view appearance (viewDidAppear:), with the
// guard loaded, against the same calls in a process without the guard (the floor, timed in the
// same program and printed beside each figure as "floor" and "x_floor").
//
// Each process is the home screen's identifier, so with the guard it carries the camera set
// (both replacements). The record holds a main password and N lock entries (the argument); with
// N > 0 Photos, Camera and Mail are among them, so every lock flag is up and the guard's
// decision runs in full. The enable flag file exists. The controllers presented are plain ones,
// which no lock leads to a prompt: the guard decides that from their classes, with no file
// read. A presentation is timed together with its dismissal (the pair leaves the screen as it
// was).

#include "BenchPhone.h"
#include "FloorRatio.h"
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
    GuardPhone(bool withGuard, int lockEntries)
    {
        m_device.enter("com.example.setup");
        foundation::Array entries;
        for (int i = 0; i < lockEntries; ++i) {
            const char* systemApp[]
                = { "com.apple.mobileslideshow", "com.apple.camera", "com.apple.mobilemail" };
            entries.push_back(foundation::Value::dict({
                { "BundleID", i < 3 ? std::string(systemApp[i]) : bench::BenchPhone::bundleID(i) },
                { "Password", "1234" },
                { "IsFolder", false },
            }));
        }
        kestrum::SettingsStore::writeDictToSave(foundation::Dictionary {
            { "UniversalPassword", "1234" }, { "Identifiers", std::move(entries) } });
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

// The call timed on a phone without the guard and then N times on one with it.
template <class Call> void timeAgainstFloor(benchmark::State& state, Call call)
{
    bench::FloorRatio ratio(benchmark::kNanosecond);
    {
        GuardPhone floor(false, 0);
        ratio.timeFloor([&] { call(floor); }, 5, 20000);
    }
    GuardPhone phone(true, static_cast<int>(state.range(0)));
    const double begin = bench::FloorRatio::cpuSeconds();
    for (auto _ : state)
        call(phone);
    ratio.add(bench::FloorRatio::cpuSeconds() - begin, static_cast<long>(state.iterations()));
    ratio.report(state);
}

void Presentation(benchmark::State& state)
{
    timeAgainstFloor(state, [](GuardPhone& phone) { phone.presentAndDismiss(); });
}

void Appearance(benchmark::State& state)
{
    timeAgainstFloor(state, [](GuardPhone& phone) { phone.appear(); });
}

BENCHMARK(Presentation)->Arg(0)->Arg(50)->Arg(300)->Arg(1000)->Arg(3000)->Arg(10000);
BENCHMARK(Appearance)->Arg(0)->Arg(50)->Arg(300)->Arg(1000)->Arg(3000)->Arg(10000);

} // namespace
