// What the guard adds to the two calls it sits on in every process: a modal presentation
// (presentViewController:animated:completion:) and a view appearance (viewDidAppear:), with the
// guard loaded and nothing locked, against the same calls in a process without the guard.
//
// Each process is the home screen's identifier, so with the guard it carries the camera set
// (both replacements). The record holds a main password and no lock entries; the enable flag
// file exists, so only the in-memory flags stand between a call and the file system. A
// presentation is timed together with its dismissal (the pair leaves the screen as it was).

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
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

class BenchPhone {
public:
    explicit BenchPhone(bool withGuard)
    {
        std::string folder
            = (std::filesystem::temp_directory_path() / "kestrum-bench-XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr)
            std::abort();
        m_root = folder;
        m_device = device::Device::create(m_root);
        {
            device::Process::Scope setup(m_device->launch("com.example.setup"));
            kestrum::SettingsStore::writeDictToSave(
                foundation::Dictionary { { "UniversalPassword", "1234" } });
        }
        m_device->fileSystem().createEmptyFile(kestrum::paths::enableFlagFile);
        m_device->registerApplication(device::Device::homeScreenIdentifier,
            { [](device::Process& process) { ui::registerClasses(process.runtime()); }, {} });
        if (withGuard) {
            if (!kestrum::KestrumProPCMInstaller::installFiles(m_device->fileSystem()))
                std::abort();
            kestrum::KestrumProPCMInstaller::registerLibrary(*m_device);
        }
        m_scope = std::make_unique<device::Process::Scope>(
            m_device->launch(device::Device::homeScreenIdentifier));
        m_presenter = ui::ViewController::create();
        m_presented = ui::ViewController::create();
        m_window = ui::Window::create();
        m_window->setRootViewController(m_presenter);
        m_window->makeKeyAndVisible();
    }

    ~BenchPhone()
    {
        m_window.reset();
        m_scope.reset();
        m_device.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    void presentAndDismiss()
    {
        m_presenter->presentViewController(m_presented, false);
        m_presenter->dismissViewControllerAnimated(false);
    }

    void appear() { runtime::send<void(bool)>(*m_presented, "viewDidAppear:", false); }

private:
    std::filesystem::path m_root;
    std::shared_ptr<device::Device> m_device;
    std::unique_ptr<device::Process::Scope> m_scope;
    std::shared_ptr<ui::ViewController> m_presenter;
    std::shared_ptr<ui::ViewController> m_presented;
    std::shared_ptr<ui::Window> m_window;
};

void Presentation(benchmark::State& state, bool withGuard)
{
    BenchPhone phone(withGuard);
    for (auto _ : state)
        phone.presentAndDismiss();
}

void Appearance(benchmark::State& state, bool withGuard)
{
    BenchPhone phone(withGuard);
    for (auto _ : state)
        phone.appear();
}

BENCHMARK_CAPTURE(Presentation, WithoutGuard, false);
BENCHMARK_CAPTURE(Presentation, WithGuard, true);
BENCHMARK_CAPTURE(Appearance, WithoutGuard, false);
BENCHMARK_CAPTURE(Appearance, WithGuard, true);

} // namespace
