#pragma once

// A phone for benchmarks of the pane's pages: a fresh device in a temporary folder with the
// phone's own applications, the outside components, the product and the Settings application
// installed, and the companion's, the locker's and the guard's libraries registered as the
// simulator registers them (each loads where it would on a phone: the guard into Settings too);
// Settings runs and is the current process while the phone lives. The home screen (and so the
// companion inside it) is not running until a benchmark launches it: the benchmark writes the
// companion's list file itself and posts the companion's notices, so the companion never
// rewrites the list under it. Like every temporary phone, it does not flush its writes.
//
//     BenchPhone phone;
//     phone.writeApplicationList(BenchPhone::applications(300));   // list file and icons
//     phone.writeSettings(BenchPhone::ownerSettings(100, 300));   // password, lock entries
//     phone.openHomeList();                                       // Kestrum Pro's home list
//     phone.openPage("Lock Applications");                        // pushes the page
//     phone.completeLoading();                                    // "apps loaded" relayed
//
// TemporaryDevice, the bare device underneath, serves the benchmarks that need no more than a
// device and a process (the store, the guard).
//
// Header-only, so that every benchmark of bench/ can include it (each file is a program).

#include "apps/HomeScreenApp.h"
#include "apps/NewPhone.h"
#include "apps/SettingsApp.h"
#include "contracts/Notifications.h"
#include "contracts/OutsideComponents.h"
#include "device/DarwinNotificationCenter.h"
#include "device/Device.h"
#include "device/FileSystem.h"
#include "device/Process.h"
#include "foundation/Value.h"
#include "gfx/Surface.h"
#include "guard/KestrumProPCMInstaller.h"
#include "outside/InventorianCompanion.h"
#include "outside/InventorianListWriter.h"
#include "outside/InventorianRecords.h"
#include "outside/SpringBoardLocker.h"
#include "pane/bundle/KestrumProSettingsBundle.h"
#include "pane/bundle/ProductInstaller.h"
#include "prefs/BundleRegistry.h"
#include "prefs/ListDriver.h"
#include "store/SettingsKeys.h"
#include "store/SettingsStore.h"
#include "ui/NavigationController.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// A fresh device in a temporary folder of its own, removed with everything in it when the
// object goes; enter() launches a process and keeps it current while the device lives.
class TemporaryDevice {
public:
    TemporaryDevice()
    {
        std::string folder
            = (std::filesystem::temp_directory_path() / "kestrum-bench-XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr)
            fail("cannot make a temporary folder");
        m_root = folder;
        m_device = device::Device::create(m_root, {}, device::FileSystem::Durability::Unflushed);
    }

    ~TemporaryDevice()
    {
        m_scope.reset();
        m_device.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    TemporaryDevice(const TemporaryDevice&) = delete;
    TemporaryDevice& operator=(const TemporaryDevice&) = delete;

    device::Device& device() { return *m_device; }
    device::FileSystem& fileSystem() { return m_device->fileSystem(); }

    // Launches the application and makes its process the current one (in place of the process
    // entered before) until the device goes.
    device::Process& enter(const std::string& bundleIdentifier)
    {
        m_scope.reset();
        device::Process& process = m_device->launch(bundleIdentifier);
        m_scope = std::make_unique<device::Process::Scope>(process);
        return process;
    }

    [[noreturn]] static void fail(const char* what)
    {
        std::fprintf(stderr, "bench device: %s\n", what);
        std::abort();
    }

private:
    std::filesystem::path m_root;
    std::shared_ptr<device::Device> m_device;
    std::unique_ptr<device::Process::Scope> m_scope;
};

class BenchPhone {
public:
    // Where the benchmark's icon pictures are drawn before the companion copies them.
    static constexpr const char* iconFolder = "/var/mobile/Library/BenchIcons";

    BenchPhone()
    {
        if (!apps::NewPhone::prepare(device()))
            fail("cannot prepare the new phone");
        kestrum::OutsideComponents::prepareNewDevice(device());
        prefs::BundleRegistry bundles;
        if (!kestrum::ProductInstaller::install(device(), bundles))
            fail("cannot install the product");
        apps::HomeScreenApp::install(device());
        outside::InventorianCompanion::registerLibrary(device());
        outside::SpringBoardLocker::registerLibrary(device());
        kestrum::KestrumProPCMInstaller::registerLibrary(device());
        apps::SettingsApp::install(device(), std::move(bundles));
        m_device.enter(apps::SettingsApp::bundleIdentifier);
    }

    BenchPhone(const BenchPhone&) = delete;
    BenchPhone& operator=(const BenchPhone&) = delete;

    device::Device& device() { return m_device.device(); }
    device::FileSystem& fileSystem() { return m_device.fileSystem(); }
    TemporaryDevice& temporaryDevice() { return m_device; }

    // `count` applications with names that sort in no particular order of their making, each
    // with an icon picture of its own under iconFolder (drawn by writeApplicationList).
    static std::vector<outside::InventorianRecords::Item> applications(int count)
    {
        std::vector<outside::InventorianRecords::Item> items;
        for (int i = 0; i < count; ++i) {
            outside::InventorianRecords::Item item;
            item.name = appName(i);
            item.identifier = bundleID(i);
            item.iconPath = std::string(iconFolder) + "/" + std::to_string(i) + ".png";
            items.push_back(std::move(item));
        }
        return items;
    }

    // Names scattered over the alphabet, so that sorting has work to do.
    static std::string appName(int index)
    {
        int mixed = (index * 7919) % 100000;
        return std::string(1, static_cast<char>('A' + mixed % 26)) + "pp " + std::to_string(mixed);
    }

    static std::string bundleID(int index)
    {
        return "com.vendor" + std::to_string(index % 40) + ".app" + std::to_string(index);
    }

    // Draws each item's icon and has the companion's writer copy them and write the list file,
    // as the companion does when it gathers the applications.
    void writeApplicationList(const std::vector<outside::InventorianRecords::Item>& items)
    {
        if (!fileSystem().createDirectories(iconFolder))
            fail("cannot make the icon folder");
        for (std::size_t i = 0; i < items.size(); ++i)
            writeIcon(items[i].iconPath, static_cast<double>(i % 360) / 360.0);
        if (!outside::InventorianListWriter(fileSystem()).write(items))
            fail("the companion's writer failed");
    }

    // An owner's record: the main password, pane opened before and not locking itself, the
    // one-time notices already seen, `lockEntries` lock entries spread over the first
    // `applicationCount` applications (one in ten with a password of its own; as many entries
    // as applications lock each application once) and the last `hiddenCount` applications
    // hidden.
    static foundation::Dictionary ownerSettings(
        int lockEntries, int applicationCount, int hiddenCount = 5)
    {
        using namespace kestrum;
        foundation::Array entries;
        for (int i = 0; i < lockEntries; ++i) {
            // 7 shares no factor with the numbers of applications benchmarked.
            int app = applicationCount > 0 ? (i * 7) % applicationCount : i;
            entries.push_back(foundation::Value::dict({
                { LockEntryKey::BundleID, bundleID(app) },
                { LockEntryKey::Password, i % 10 == 0 ? "group" : "1234" },
                { LockEntryKey::IsFolder, false },
            }));
        }
        foundation::Array hidden;
        for (int i = 1; i <= hiddenCount && i <= applicationCount; ++i) {
            const int app = applicationCount - i;
            hidden.push_back(foundation::Value::dict({ { "AppName", appName(app) },
                { "BundleID", bundleID(app) }, { "IsFolder", false },
                { "IconPath", std::string(iconFolder) + "/" + std::to_string(app) + ".png" } }));
        }
        return {
            { SettingsKey::UniversalPassword, "1234" },
            { SettingsKey::SafetyWord, "moonlit" },
            { SettingsKey::FirstOpened, "yes" },
            { SettingsKey::LockSelf, false },
            { SettingsKey::CustomApps, "Yes" },
            { SettingsKey::FastModeApps, "Touched" },
            { SettingsKey::FirstOpenHideApps, "Initiated" },
            { SettingsKey::CustomPasswords, foundation::Value::array({ "1234", "group" }) },
            { SettingsKey::Identifiers, entries },
            { SettingsKey::HiddenApplications, hidden },
        };
    }

    void writeSettings(const foundation::Dictionary& changes)
    {
        if (kestrum::SettingsStore::writeDictToSave(changes) != kestrum::SettingsWrite::Written)
            fail("cannot write the settings");
    }

    // Taps "Kestrum Pro" in the Settings list: with ownerSettings() stored, the home list.
    void openHomeList() { tap(kestrum::KestrumProSettingsBundle::entryLabel); }

    // Taps a row of the page on top (a page of the home list, say) and lets it settle.
    void openPage(const std::string& row) { tap(row); }

    // Leaves every page of the pane: Settings' own list is on top again (openHomeList() goes
    // back in).
    void backToSettingsRoot()
    {
        apps::SettingsApp::rootController()->popToRootViewControllerAnimated(false);
        device().runUntilIdle();
    }

    // The companion's "apps loaded", relayed by the root page to the page on top.
    void completeLoading()
    {
        device().darwinCenter().post(kestrum::darwin::companionAppsLoaded);
        device().runUntilIdle();
    }

    // One phone kept between runs of a benchmark, with the list file of `applicationCount`
    // applications, ownerSettings(lockEntries, applicationCount) and the pane's home list open.
    // Made again when a benchmark asks for other numbers (the last one goes first), so
    // benchmarks that share numbers share the phone and its set-up cost.
    static BenchPhone& shared(int applicationCount, int lockEntries)
    {
        static std::unique_ptr<BenchPhone> phone;
        static std::pair<int, int> numbers { -1, -1 };
        if (!phone || numbers != std::pair { applicationCount, lockEntries }) {
            phone.reset();
            phone = std::make_unique<BenchPhone>();
            phone->writeApplicationList(applications(applicationCount));
            phone->writeSettings(ownerSettings(lockEntries, applicationCount));
            phone->openHomeList();
            numbers = { applicationCount, lockEntries };
        }
        return *phone;
    }

    [[noreturn]] static void fail(const char* what) { TemporaryDevice::fail(what); }

private:
    void tap(const std::string& row)
    {
        if (!prefs::ListDriver().tapSpecifier(row))
            fail("a row to tap is missing");
        device().runUntilIdle();
    }

    void writeIcon(const std::string& devicePath, double hue)
    {
        gfx::Surface surface({ 60, 60 });
        auto context = surface.context();
        context.beginPath();
        context.addRoundedRect({ 4, 4, 52, 52 }, 11);
        context.setFillColor(gfx::Color::hsb(hue, 0.6, 0.85));
        context.fillPath();
        auto host = fileSystem().hostPath(devicePath);
        if (!host || !surface.writePng(*host))
            fail("cannot write an icon");
    }

    TemporaryDevice m_device;
};

} // namespace bench
