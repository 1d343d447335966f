// Opening the lock applications page ("Applications") on home screens of 50, 300 and 1,000
// applications, with 100 lock entries stored, as the owner meets it: the page is pushed from
// the pane's home list and waits for the companion; the benchmark posts the companion's
// "apps loaded" notice and times, in CPU time:
//
// - LockPageOpen: from that notice to the tiles laid out: the relay by the root page, the
//   list file read and sorted, the settings read once for all the tiles (their lock entries,
//   the main password, the hidden applications), one tile per application with its icon and
//   its badges (each badge picture decoded once for the page), the grid and the fade set up;
// - LockPageFirstRender: the first full render of the screen once the page is shown;
// - TileSettingsReads: three settings reads per application (the lock entries, the main
//   password, the hidden applications), as a tile makes them when it reads for itself (on a
//   notice, on a tap). Each reads the whole file and, through the Settings process's record
//   cache, compares it with the bytes last decoded and copies the value asked for out;
// - SettingsRead: one such read of the lock entries, for scale.
//
// Every benchmark reports its time per application as well ("per_app").

#include "BenchPhone.h"
#include "pane/pages/KestrumAllAppsController.h"
#include "store/SettingsKeys.h"
#include "store/SettingsStore.h"
#include "ui/Application.h"
#include "ui/Renderer.h"

#include <benchmark/benchmark.h>

namespace {

using bench::BenchPhone;
using kestrum::SettingsStore;
namespace SettingsKey = kestrum::SettingsKey;

constexpr int lockEntries = 100;
// The tiles fade in over this long; the render benchmark draws them where the fade ends.
constexpr double tileFade = 0.6;

void perApplication(benchmark::State& state, int applications)
{
    state.counters["per_app"] = benchmark::Counter(static_cast<double>(applications),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The lock page pushed from the home list, waiting for the companion.
void pushWaitingLockPage(BenchPhone& phone)
{
    phone.backToSettingsRoot();
    phone.openHomeList();
    phone.openPage("Lock Applications");
}

// The page on top has a tile for every application: what was timed is the real opening.
bool showsEveryTile(int applications)
{
    auto page = std::dynamic_pointer_cast<kestrum::KestrumAllAppsController>(
        apps::SettingsApp::rootController()->topViewController());
    return page && static_cast<int>(page->appButtonsArray().size()) == applications;
}

void LockPageOpen(benchmark::State& state)
{
    const int applications = static_cast<int>(state.range(0));
    BenchPhone& phone = BenchPhone::shared(applications, lockEntries);
    for (auto _ : state) {
        state.PauseTiming();
        pushWaitingLockPage(phone);
        state.ResumeTiming();
        phone.completeLoading();
    }
    if (!showsEveryTile(applications))
        state.SkipWithError("the lock page does not show every application");
    perApplication(state, applications);
}

void LockPageFirstRender(benchmark::State& state)
{
    const int applications = static_cast<int>(state.range(0));
    BenchPhone& phone = BenchPhone::shared(applications, lockEntries);
    for (auto _ : state) {
        state.PauseTiming();
        pushWaitingLockPage(phone);
        phone.completeLoading();
        phone.device().advance(tileFade);
        state.ResumeTiming();
        auto surface = ui::Renderer::renderScreen(ui::Application::shared());
        benchmark::DoNotOptimize(surface);
    }
    perApplication(state, applications);
}

void TileSettingsReads(benchmark::State& state)
{
    const int applications = static_cast<int>(state.range(0));
    BenchPhone::shared(applications, lockEntries);
    for (auto _ : state) {
        for (int tile = 0; tile < applications; ++tile) {
            benchmark::DoNotOptimize(
                SettingsStore::getObjectWithKey(std::string(SettingsKey::Identifiers), false));
            benchmark::DoNotOptimize(SettingsStore::getObjectWithKey(
                std::string(SettingsKey::UniversalPassword), false));
            benchmark::DoNotOptimize(SettingsStore::getObjectWithKey(
                std::string(SettingsKey::HiddenApplications), false));
        }
    }
    perApplication(state, applications);
}

void SettingsRead(benchmark::State& state)
{
    BenchPhone::shared(static_cast<int>(state.range(0)), lockEntries);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SettingsStore::getObjectWithKey(std::string(SettingsKey::Identifiers), false));
}

} // namespace

// Grouped by home screen, so that the phone of each size is made once. Opening and rendering
// run a fixed number of times: each run also opens a fresh page untimed (about as long as the
// timed part of LockPageOpen), which would otherwise dominate the wall time.
constexpr int pageRuns = 3;
BENCHMARK(LockPageOpen)->Arg(50)->Iterations(pageRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(LockPageFirstRender)->Arg(50)->Iterations(pageRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(TileSettingsReads)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(SettingsRead)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(LockPageOpen)->Arg(300)->Iterations(pageRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(LockPageFirstRender)->Arg(300)->Iterations(pageRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(TileSettingsReads)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(SettingsRead)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(LockPageOpen)->Arg(1000)->Iterations(pageRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(LockPageFirstRender)->Arg(1000)->Iterations(pageRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(TileSettingsReads)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(SettingsRead)->Arg(1000)->Unit(benchmark::kMicrosecond);
