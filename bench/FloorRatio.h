#pragma once

// A benchmark's figure beside its floor, in the same run: the floor (the least any code doing
// the same job must spend: the reads, parses and decodes it cannot avoid, or the same call
// without the code under test) is timed in the same program, and the benchmark reports it as the
// counter "floor" (in the benchmark's unit) and its own CPU time over it as "x_floor".
//
//     FloorRatio ratio(benchmark::kMillisecond);
//     ratio.timeFloor([&] { ... the floor's work ... });   // median of a few runs
//     for (auto _ : state) {
//         ratio.start();   // the timed part only, when the loop pauses the timer
//         ...
//         ratio.stop();
//     }
//     ratio.report(state);
//
// Times are the thread's CPU time, as Google Benchmark's own CPU figures are.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <functional>
#include <vector>

namespace bench {

class FloorRatio {
public:
    explicit FloorRatio(benchmark::TimeUnit unit)
        : m_unit(unit)
    {
    }

    static double cpuSeconds()
    {
        timespec now {};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

    // The median CPU time of `runs` runs of the floor; a floor too quick to time once is timed
    // over `repeat` calls per run.
    void timeFloor(const std::function<void()>& floor, int runs = 5, int repeat = 1)
    {
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            double begin = cpuSeconds();
            for (int i = 0; i < repeat; ++i)
                floor();
            times.push_back((cpuSeconds() - begin) / repeat);
        }
        std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
        m_floor = times[static_cast<std::size_t>(runs / 2)];
    }

    void start() { m_started = cpuSeconds(); }
    void stop()
    {
        m_spent += cpuSeconds() - m_started;
        ++m_runs;
    }
    // For a loop timed as a whole: the time of `runs` iterations.
    void add(double seconds, long runs)
    {
        m_spent += seconds;
        m_runs += runs;
    }

    void report(benchmark::State& state) const
    {
        if (m_floor <= 0 || m_runs == 0)
            return;
        state.counters["floor"] = m_floor * scale();
        state.counters["x_floor"] = (m_spent / static_cast<double>(m_runs)) / m_floor;
    }

private:
    double scale() const
    {
        switch (m_unit) {
        case benchmark::kNanosecond:
            return 1e9;
        case benchmark::kMicrosecond:
            return 1e6;
        case benchmark::kMillisecond:
            return 1e3;
        default:
            return 1;
        }
    }

    benchmark::TimeUnit m_unit;
    double m_floor { 0 };
    double m_started { 0 };
    double m_spent { 0 };
    long m_runs { 0 };
};

} // namespace bench
