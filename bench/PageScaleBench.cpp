// How the pane's application pages, the home screen and the companion grow with the number of
// applications: N applications on the phone and N lock entries stored (every application
// locked once, one in ten with a password of its own), for N = 50, 300 and 1,000. Each
// benchmark reports its CPU time and its time per application ("per_app"); growth is linear
// when per_app stays level.
//
// The pages read the settings file at every access. The second argument of the page
// benchmarks turns the process's settings record cache off (0) or on (1); the reads are the
// same either way, and only the decryption and decoding of a file read again unchanged are
// saved.
//
// - LockPageOpen: the lock applications page from the companion's "apps loaded" to its tiles
//   laid out (the page was pushed and is waiting, untimed);
// - LockedPageLoad: the locked applications page presented from the home list's row, its
//   rows built from the list file and the lock entries and the cells on screen made;
// - LockedRowUnlock: one row's "Unlock" on that page: its lock entries removed, the two writes
//   of the record, the row deleted (the page is made again, untimed, for every run);
// - CustomPasswordsLoad: the custom passwords page's load once the main password was given:
//   the passwords, the lock entries and the list file read, the groups built and the cells on
//   screen made;
// - HidePageOpen: the hide applications page from "apps loaded" to its tiles laid out;
// - HomeScreenLayout: the home screen's layout of N installed applications besides the
//   phone's own (the icon model read from the device, every icon asked about, the page shown);
// - CompanionRebuild: the companion's rebuild in the home screen: the items gathered, every
//   icon copied and the list file written.

#include "BenchPhone.h"
#include "apps/ApplicationInstaller.h"
#include "apps/SBIconController.h"
#include "outside/InventorianListWriter.h"
#include "outside/InventorianRecords.h"
#include "pane/pages/KestrumAllAppsController.h"
#include "pane/pages/KestrumCustomLockedSetupController.h"
#include "pane/pages/KestrumCustomPassController.h"
#include "pane/pages/KestrumHideAppsController.h"
#include "pane/pages/KestrumLockedSetupController.h"
#include "pane/pages/KestrumPasswordCustom.h"
#include "store/SettingsRecordCache.h"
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

// The phone of N applications and N lock entries, with the settings cache of the Settings
// process on or off as the benchmark's second argument says.
BenchPhone& phoneFor(benchmark::State& state)
{
    const int applications = static_cast<int>(state.range(0));
    BenchPhone& phone = BenchPhone::shared(applications, applications);
    kestrum::SettingsRecordCache::ofCurrentProcess()->setEnabled(state.range(1) != 0);
    return phone;
}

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
    for (auto _ : state) {
        state.PauseTiming();
        phone.backToSettingsRoot();
        phone.openHomeList();
        phone.openPage(row);
        state.ResumeTiming();
        phone.completeLoading();
    }
    if (!topPage<Page>())
        state.SkipWithError("the page is not on top");
    phone.backToSettingsRoot();
    phone.openHomeList();
    perApplication(state, static_cast<int>(state.range(0)));
}

void LockPageOpen(benchmark::State& state)
{
    listPageOpen<kestrum::KestrumAllAppsController>(state, "Lock Applications");
}

void HidePageOpen(benchmark::State& state)
{
    listPageOpen<kestrum::KestrumHideAppsController>(state, "Hide Applications");
}

void LockedPageLoad(benchmark::State& state)
{
    BenchPhone& phone = phoneFor(state);
    bool listed = true;
    for (auto _ : state) {
        phone.openPage("Locked Applications");
        auto page = presentedPage<kestrum::KestrumCustomLockedSetupController>();
        if (page)
            benchmark::DoNotOptimize(page->appTable()->visibleCells());
        state.PauseTiming();
        listed = listed && page && static_cast<int>(page->lockedApps().size()) == state.range(0);
        kestrum::KestrumCustomLockedSetupController::popAllControllers();
        phone.device().runUntilIdle();
        state.ResumeTiming();
    }
    if (!listed)
        state.SkipWithError("the locked page does not list every application");
    perApplication(state, static_cast<int>(state.range(0)));
}

void LockedRowUnlock(benchmark::State& state)
{
    BenchPhone& phone = phoneFor(state);
    const int applications = static_cast<int>(state.range(0));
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
        page->tableViewCommitEditingStyle(
            table, ui::TableViewCellEditingStyle::Delete, { 0, applications / 2 });
        phone.device().runUntilIdle();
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
}

void CustomPasswordsLoad(benchmark::State& state)
{
    BenchPhone& phone = phoneFor(state);
    phone.openPage("Custom Passwords");
    auto page = presentedPage<kestrum::KestrumPasswordCustom>();
    if (!page) {
        state.SkipWithError("the custom passwords page is not shown");
        return;
    }
    for (auto _ : state) {
        page->loadAppsAndPassForTable(false);
        benchmark::DoNotOptimize(page->homeTable()->visibleCells());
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
        m_phone.temporaryDevice().enter(apps::HomeScreenApp::bundleIdentifier);
        m_phone.device().runUntilIdle();
    }

    device::FileSystem& fileSystem() { return m_phone.fileSystem(); }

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

} // namespace

// Grouped by phone, so that each phone is made once. Runs that make the page again untimed
// (the list pages, the unlock) are fixed in number.
constexpr int pageRuns = 3;
#define KESTRUM_PAGE_BENCHMARKS(n)                                                                 \
    BENCHMARK(LockPageOpen)                                                                        \
        ->ArgsProduct({ { n }, { 0, 1 } })                                                         \
        ->Iterations(pageRuns)                                                                     \
        ->Unit(benchmark::kMillisecond);                                                           \
    BENCHMARK(HidePageOpen)                                                                        \
        ->ArgsProduct({ { n }, { 0, 1 } })                                                         \
        ->Iterations(pageRuns)                                                                     \
        ->Unit(benchmark::kMillisecond);                                                           \
    BENCHMARK(LockedPageLoad)->ArgsProduct({ { n }, { 0, 1 } })->Unit(benchmark::kMillisecond);    \
    BENCHMARK(LockedRowUnlock)                                                                     \
        ->ArgsProduct({ { n }, { 0, 1 } })                                                         \
        ->Iterations(pageRuns)                                                                     \
        ->Unit(benchmark::kMillisecond);                                                           \
    BENCHMARK(CustomPasswordsLoad)->ArgsProduct({ { n }, { 0, 1 } })->Unit(benchmark::kMillisecond)
#define KESTRUM_HOME_SCREEN_BENCHMARKS(n)                                                          \
    BENCHMARK(HomeScreenLayout)->Arg(n)->Unit(benchmark::kMillisecond);                            \
    BENCHMARK(CompanionRebuild)->Arg(n)->Unit(benchmark::kMillisecond)

KESTRUM_PAGE_BENCHMARKS(50);
KESTRUM_PAGE_BENCHMARKS(300);
KESTRUM_PAGE_BENCHMARKS(1000);
// After the pages: the home screen's phones are made while the last page phone lives, and go
// first (each keeps a process current, and those must end in the reverse of their start).
KESTRUM_HOME_SCREEN_BENCHMARKS(50);
KESTRUM_HOME_SCREEN_BENCHMARKS(300);
KESTRUM_HOME_SCREEN_BENCHMARKS(1000);
