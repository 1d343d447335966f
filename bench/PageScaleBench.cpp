// How the pane's application pages, the home screen and the companion grow with the number of
// applications: N applications on the phone and N lock entries stored (every application
// locked once, one in ten with a password of its own; five hidden), for N = 50, 300, 1,000,
// 3,000 and 10,000. Each benchmark reports its CPU time and its time per application
// ("per_app"); growth is linear when per_app stays level. The page benchmarks also time their
// floor in the same program and print it beside their figure ("floor", "x_floor"): the reads,
// parses and decodes no code showing that page can avoid.
//
// The pages read the settings file at every access, through the Settings process's record
// cache (a read of the unchanged file is a read of its bytes and a comparison).
//
// - LockPageOpen: the lock applications page from the companion's "apps loaded" to its tiles
//   laid out (the page was pushed and is waiting, untimed). Floor: the list file read and
//   parsed, the N icons read and decoded, the settings file read, decrypted and decoded once;
// - HidePageOpen: the hide applications page, the same, with the same floor;
// - LaunchHiddenPageOpen: the launch hidden applications page pushed from the home list with
//   all N applications hidden (the record holds N hidden applications for this benchmark
//   only), its tiles laid out. Floor: the settings read and decoded once, the N icons decoded;
// - LockedPageLoad: the locked applications page presented from the home list's row, its
//   rows built from the list file and the lock entries and the cells on screen made. Floor:
//   the list file read and parsed, the settings read and decoded once;
// - LockedRowUnlock: one row's "Unlock" on that page: its lock entries removed, the two writes
//   of the record, the row deleted (the page is made again, untimed, for every run). Floor:
//   the settings read and decoded, re-encoded and written twice;
// - CustomPasswordsLoad: the custom passwords page's load once the main password was given:
//   the passwords, the lock entries and the list file read, the groups built and the cells on
//   screen made. Floor: the list file read and parsed, the settings read and decoded once;
// - HomeScreenLayout: the home screen's layout of N installed applications besides the
//   phone's own, with the companion, the locker and the guard loaded in it (the icon model
//   read from the device, every icon asked about, the page shown);
// - TapToPrompt: a tap on a locked application's icon until the locker's question shows. Floor:
//   the same question shown and dismissed with nothing decided;
// - CompanionRebuild: the companion's rebuild in the home screen: the items gathered, every
//   icon copied and the list file written.

#include "BenchPhone.h"
#include "FloorRatio.h"
#include "apps/ApplicationInstaller.h"
#include "apps/HomeScreenView.h"
#include "apps/SBIconController.h"
#include "apps/SBIconView.h"
#include "contracts/Paths.h"
#include "foundation/PropertyList.h"
#include "gfx/Image.h"
#include "outside/InventorianListWriter.h"
#include "outside/InventorianRecords.h"
#include "outside/SpringBoardLocker.h"
#include "outside/SpringBoardLockerPrompt.h"
#include "pane/pages/KestrumAllAppsController.h"
#include "pane/pages/KestrumCustomLockedSetupController.h"
#include "pane/pages/KestrumCustomPassController.h"
#include "pane/pages/KestrumHideAppsController.h"
#include "pane/pages/KestrumLockedSetupController.h"
#include "pane/pages/KestrumPasswordCustom.h"
#include "pane/pages/KestrumShowAndLaunchHiddenApps.h"
#include "store/SettingsFile.h"
#include "ui/Driver.h"
#include "ui/TableView.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using bench::BenchPhone;

void perApplication(benchmark::State& state, int applications)
{
    state.counters["per_app"] = benchmark::Counter(static_cast<double>(applications),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The phone of N applications and N lock entries.
BenchPhone& phoneFor(benchmark::State& state)
{
    const int applications = static_cast<int>(state.range(0));
    return BenchPhone::shared(applications, applications);
}

// The floors' parts, each from the device's files with no cache.
const foundation::Array* applicationData(const foundation::Value& list)
{
    const foundation::Value* data = list.find("ApplicationData");
    return data ? data->asArray() : nullptr;
}

foundation::Value readListFile(BenchPhone& phone)
{
    auto read = phone.fileSystem().readFile(kestrum::paths::applicationListFile);
    auto parsed = foundation::readPropertyList(read.bytes);
    if (!parsed)
        BenchPhone::fail("the list file does not parse");
    return std::move(*parsed);
}

foundation::Dictionary readSettings(BenchPhone& phone)
{
    const auto codec
        = kestrum::SettingsFile::current(kestrum::SettingsFormat::EncryptedArchive).codec();
    auto contents = kestrum::SettingsFile(
        phone.fileSystem(), std::string(kestrum::paths::settingsFile), codec)
                        .read();
    if (!contents.present())
        BenchPhone::fail("the settings do not read");
    return std::move(contents.record);
}

void decodeIcons(BenchPhone& phone, const foundation::Array& records)
{
    for (const foundation::Value& record : records) {
        const foundation::Value* path = record.find("IconPath");
        if (path == nullptr || !path->isString())
            continue;
        auto read = phone.fileSystem().readFile(*path->asStringPointer());
        benchmark::DoNotOptimize(gfx::Image::fromPngBytes(read.bytes));
    }
}

// The list file read and parsed, every listed icon decoded, the settings decoded once.
void tilePageFloor(BenchPhone& phone)
{
    foundation::Value list = readListFile(phone);
    if (const foundation::Array* data = applicationData(list))
        decodeIcons(phone, *data);
    benchmark::DoNotOptimize(readSettings(phone));
}

// The list file read and parsed, the settings decoded once.
void listPageFloor(BenchPhone& phone)
{
    benchmark::DoNotOptimize(readListFile(phone));
    benchmark::DoNotOptimize(readSettings(phone));
}

constexpr int floorRuns = 3;

template <class Page> std::shared_ptr<Page> topPage()
{
    return std::dynamic_pointer_cast<Page>(
        apps::SettingsApp::rootController()->topViewController());
}

// The page carried by the modal wrapper Settings presents, or null.
template <class Page> std::shared_ptr<Page> presentedPage()
{
    auto wrapper = std::dynamic_pointer_cast<ui::NavigationController>(
        apps::SettingsApp::rootController()->presentedViewController());
    return wrapper ? std::dynamic_pointer_cast<Page>(wrapper->topViewController()) : nullptr;
}

// An application list page pushed from the home list, from "apps loaded" to its tiles.
template <class Page> void listPageOpen(benchmark::State& state, const char* row)
{
    BenchPhone& phone = phoneFor(state);
    bench::FloorRatio ratio(benchmark::kMillisecond);
    ratio.timeFloor([&] { tilePageFloor(phone); }, floorRuns);
    for (auto _ : state) {
        state.PauseTiming();
        phone.backToSettingsRoot();
        phone.openHomeList();
        phone.openPage(row);
        state.ResumeTiming();
        ratio.start();
        phone.completeLoading();
        ratio.stop();
    }
    if (!topPage<Page>())
        state.SkipWithError("the page is not on top");
    phone.backToSettingsRoot();
    phone.openHomeList();
    perApplication(state, static_cast<int>(state.range(0)));
    ratio.report(state);
}

void LockPageOpen(benchmark::State& state)
{
    listPageOpen<kestrum::KestrumAllAppsController>(state, "Lock Applications");
}

void HidePageOpen(benchmark::State& state)
{
    listPageOpen<kestrum::KestrumHideAppsController>(state, "Hide Applications");
}

void LaunchHiddenPageOpen(benchmark::State& state)
{
    BenchPhone& phone = phoneFor(state);
    const int applications = static_cast<int>(state.range(0));
    phone.writeSettings(BenchPhone::ownerSettings(applications, applications, applications));
    bench::FloorRatio ratio(benchmark::kMillisecond);
    ratio.timeFloor(
        [&] {
            foundation::Dictionary record = readSettings(phone);
            if (const foundation::Array* hidden = record["HiddenApplications"].asArray())
                decodeIcons(phone, *hidden);
        },
        floorRuns);
    bool shown = true;
    for (auto _ : state) {
        ratio.start();
        phone.openPage("Launch Hidden Applications");
        ratio.stop();
        state.PauseTiming();
        auto page = topPage<kestrum::KestrumShowAndLaunchHiddenApps>();
        shown = shown && page && page->isViewLoaded();
        phone.backToSettingsRoot();
        phone.openHomeList();
        state.ResumeTiming();
    }
    if (!shown)
        state.SkipWithError("the page is not shown");
    phone.writeSettings(BenchPhone::ownerSettings(applications, applications));
    perApplication(state, applications);
    ratio.report(state);
}

void LockedPageLoad(benchmark::State& state)
{
    BenchPhone& phone = phoneFor(state);
    bench::FloorRatio ratio(benchmark::kMillisecond);
    ratio.timeFloor([&] { listPageFloor(phone); }, floorRuns);
    bool listed = true;
    for (auto _ : state) {
        ratio.start();
        phone.openPage("Locked Applications");
        auto page = presentedPage<kestrum::KestrumCustomLockedSetupController>();
        if (page)
            benchmark::DoNotOptimize(page->appTable()->visibleCells());
        ratio.stop();
        state.PauseTiming();
        listed = listed && page && static_cast<int>(page->lockedApps().size()) == state.range(0);
        kestrum::KestrumCustomLockedSetupController::popAllControllers();
        phone.device().runUntilIdle();
        state.ResumeTiming();
    }
    if (!listed)
        state.SkipWithError("the locked page does not list every application");
    perApplication(state, static_cast<int>(state.range(0)));
    ratio.report(state);
}

void LockedRowUnlock(benchmark::State& state)
{
    BenchPhone& phone = phoneFor(state);
    const int applications = static_cast<int>(state.range(0));
    bench::FloorRatio ratio(benchmark::kMillisecond);
    ratio.timeFloor(
        [&] {
            // Two read-modify-writes of the record, as two merges make them.
            for (int write = 0; write < 2; ++write)
                phone.writeSettings(readSettings(phone));
        },
        floorRuns);
    bool unlocked = true;
    for (auto _ : state) {
        state.PauseTiming();
        phone.writeSettings(BenchPhone::ownerSettings(applications, applications));
        phone.openPage("Locked Applications");
        auto page = presentedPage<kestrum::KestrumCustomLockedSetupController>();
        if (!page) {
            state.SkipWithError("the locked page is not shown");
            break;
        }
        auto& table = *page->appTable();
        // The rows on screen, as the owner sees them before swiping one.
        benchmark::DoNotOptimize(table.visibleCells());
        state.ResumeTiming();
        ratio.start();
        page->tableViewCommitEditingStyle(
            table, ui::TableViewCellEditingStyle::Delete, { 0, applications / 2 });
        phone.device().runUntilIdle();
        ratio.stop();
        state.PauseTiming();
        unlocked = unlocked && static_cast<int>(page->lockedApps().size()) == applications - 1;
        kestrum::KestrumCustomLockedSetupController::popAllControllers();
        phone.device().runUntilIdle();
        state.ResumeTiming();
    }
    if (!unlocked)
        state.SkipWithError("the row was not unlocked");
    phone.writeSettings(BenchPhone::ownerSettings(applications, applications));
    perApplication(state, applications);
    ratio.report(state);
}

void CustomPasswordsLoad(benchmark::State& state)
{
    BenchPhone& phone = phoneFor(state);
    bench::FloorRatio ratio(benchmark::kMillisecond);
    ratio.timeFloor([&] { listPageFloor(phone); }, floorRuns);
    phone.openPage("Custom Passwords");
    auto page = presentedPage<kestrum::KestrumPasswordCustom>();
    if (!page) {
        state.SkipWithError("the custom passwords page is not shown");
        return;
    }
    for (auto _ : state) {
        ratio.start();
        page->loadAppsAndPassForTable(false);
        benchmark::DoNotOptimize(page->homeTable()->visibleCells());
        ratio.stop();
    }
    // Every locked application is in a group: the main password's or "group".
    std::size_t grouped = 0;
    for (const foundation::Value& group : page->customArray()) {
        if (const foundation::Dictionary* passwords = group.asDictionary()) {
            for (const auto& [password, records] : *passwords)
                grouped += records.asArray() ? records.asArray()->size() : 0;
        }
    }
    if (static_cast<int>(grouped) != state.range(0))
        state.SkipWithError("the groups do not hold every locked application");
    page->killAlerts();
    kestrum::KestrumPasswordCustom::popAllControllers();
    phone.device().runUntilIdle();
    perApplication(state, static_cast<int>(state.range(0)));
    ratio.report(state);
}

// A phone with N third-party applications installed besides its own and the home screen
// running (with the companion and the locker loaded), current while it lives.
class HomeScreenPhone {
public:
    explicit HomeScreenPhone(int applications)
    {
        for (int i = 0; i < applications; ++i) {
            if (!apps::ApplicationInstaller::installThirdParty(
                    m_phone.device(), BenchPhone::bundleID(i), BenchPhone::appName(i)))
                BenchPhone::fail("cannot install an application");
        }
        m_phone.writeSettings(BenchPhone::ownerSettings(applications, applications));
        // The product switched on, as the owner leaves it: the locker asks.
        if (!m_phone.fileSystem().createEmptyFile(kestrum::paths::enableFlagFile))
            BenchPhone::fail("cannot switch the product on");
        m_phone.temporaryDevice().enter(apps::HomeScreenApp::bundleIdentifier);
        m_phone.device().runUntilIdle();
    }

    device::FileSystem& fileSystem() { return m_phone.fileSystem(); }
    device::Device& device() { return m_phone.device(); }

private:
    BenchPhone m_phone;
};

HomeScreenPhone& homeScreenFor(benchmark::State& state)
{
    static std::unique_ptr<HomeScreenPhone> phone;
    static int applications = -1;
    if (!phone || applications != state.range(0)) {
        phone.reset();
        applications = static_cast<int>(state.range(0));
        phone = std::make_unique<HomeScreenPhone>(applications);
    }
    return *phone;
}

void HomeScreenLayout(benchmark::State& state)
{
    homeScreenFor(state);
    for (auto _ : state)
        apps::SBIconController::shared().relayout();
    std::size_t shown = apps::SBIconController::shared().shownIcons().dock.size();
    for (const auto& page : apps::SBIconController::shared().shownIcons().pages)
        shown += page.size();
    if (static_cast<long>(shown) < state.range(0))
        state.SkipWithError("the home screen does not show every application");
    perApplication(state, static_cast<int>(state.range(0)));
}

void CompanionRebuild(benchmark::State& state)
{
    HomeScreenPhone& phone = homeScreenFor(state);
    for (auto _ : state) {
        if (!outside::InventorianListWriter(phone.fileSystem())
                 .write(outside::InventorianRecords::homeScreenItems())) {
            state.SkipWithError("the list file was not written");
            break;
        }
    }
    perApplication(state, static_cast<int>(state.range(0)));
}

// A tap on a locked application's icon until the locker's question is on screen: the icon
// revealed and tapped, the locker's decision (its rules, the enable and delay flags read from
// their files), the question shown. Floor: the same question shown with nothing decided.
void TapToPrompt(benchmark::State& state)
{
    HomeScreenPhone& phone = homeScreenFor(state);
    auto* locker = outside::SpringBoardLocker::current();
    if (!locker) {
        state.SkipWithError("no locker in the home screen");
        return;
    }
    bench::FloorRatio ratio(benchmark::kMillisecond);
    ratio.timeFloor(
        [&] {
            auto prompt = outside::SpringBoardLockerPrompt::show(
                BenchPhone::appName(0), true, [](const std::string&) { return false; }, [] {});
            phone.device().runUntilIdle();
            prompt->dismiss();
            phone.device().runUntilIdle();
        },
        5, 20);
    bool asked = true;
    for (auto _ : state) {
        ratio.start();
        auto icon = apps::SBIconController::shared().view()->revealIcon(BenchPhone::appName(0));
        if (!icon) {
            state.SkipWithError("the icon is not shown");
            break;
        }
        gfx::Rect frame = icon->convertRectToView(icon->bounds(), nullptr);
        benchmark::DoNotOptimize(ui::Driver().tapPoint({ frame.midX(), frame.minY() + 20 }));
        phone.device().runUntilIdle();
        ratio.stop();
        state.PauseTiming();
        auto prompt = locker->prompt();
        asked = asked && prompt;
        if (prompt)
            prompt->dismiss();
        phone.device().runUntilIdle();
        state.ResumeTiming();
    }
    if (!asked)
        state.SkipWithError("no question was asked");
    ratio.report(state);
}

} // namespace

// Grouped by phone, so that each phone is made once. Runs that make the page again untimed
// are fixed in number.
constexpr int pageRuns = 3;
#define KESTRUM_PAGE_BENCHMARKS(n)                                                                 \
    BENCHMARK(LockPageOpen)->Arg(n)->Iterations(pageRuns)->Unit(benchmark::kMillisecond);          \
    BENCHMARK(HidePageOpen)->Arg(n)->Iterations(pageRuns)->Unit(benchmark::kMillisecond);          \
    BENCHMARK(LaunchHiddenPageOpen)->Arg(n)->Iterations(pageRuns)->Unit(benchmark::kMillisecond);  \
    BENCHMARK(LockedPageLoad)->Arg(n)->Iterations(pageRuns)->Unit(benchmark::kMillisecond);        \
    BENCHMARK(LockedRowUnlock)->Arg(n)->Iterations(pageRuns)->Unit(benchmark::kMillisecond);       \
    BENCHMARK(CustomPasswordsLoad)->Arg(n)->Iterations(pageRuns)->Unit(benchmark::kMillisecond)
#define KESTRUM_HOME_SCREEN_BENCHMARKS(n)                                                          \
    BENCHMARK(HomeScreenLayout)->Arg(n)->Iterations(pageRuns)->Unit(benchmark::kMillisecond);      \
    BENCHMARK(TapToPrompt)->Arg(n)->Iterations(20)->Unit(benchmark::kMillisecond);                 \
    BENCHMARK(CompanionRebuild)->Arg(n)->Iterations(1)->Unit(benchmark::kMillisecond)

KESTRUM_PAGE_BENCHMARKS(50);
KESTRUM_PAGE_BENCHMARKS(300);
KESTRUM_PAGE_BENCHMARKS(1000);
KESTRUM_PAGE_BENCHMARKS(3000);
KESTRUM_PAGE_BENCHMARKS(10000);
// After the pages: the home screen's phones are made while the last page phone lives, and go
// first (each keeps a process current, and those must end in the reverse of their start).
KESTRUM_HOME_SCREEN_BENCHMARKS(50);
KESTRUM_HOME_SCREEN_BENCHMARKS(300);
KESTRUM_HOME_SCREEN_BENCHMARKS(1000);
KESTRUM_HOME_SCREEN_BENCHMARKS(3000);
