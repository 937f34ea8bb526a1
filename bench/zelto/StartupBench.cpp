// The application's start as a user meets it, measured from outside on the installed program: the
// first window shown, the memory it settles at (empty, and with a Gridfinity bin 3×3 generated), and
// a second launch's file reaching the running window. Needs an X server (scripts/run-benchmarks.sh
// gives it Xvfb) and xdotool. Each run has a home folder of its own.

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "Support/DesktopSession.hpp"

namespace zelto::startupBench {

using namespace desktopBench;

double residentMegabytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

bool ready(benchmark::State& state) {
  if (installedProgram().empty()) {
    state.SkipWithError("the program could not be installed");
    return false;
  }
  return true;
}

// Starts the program and waits for its first window; false, with the run marked failed, otherwise.
bool startWithWindow(Session& session, benchmark::State& state) {
  if (session.start() && waitUntil([] { return visibleWindowNamed("^Sans titre$"); })) return true;
  state.SkipWithError("no window");
  return false;
}

void firstWindow(benchmark::State& state) {
  if (!ready(state)) return;
  for (auto _ : state) {
    Session session;
    const auto start = Clock::now();
    if (!startWithWindow(session, state)) return;
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(firstWindow)
    ->Name("FirstWindowShown")
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The resident memory 2 s after the window showed, with `file` forwarded to it first when given.
void settledMemory(benchmark::State& state, const std::optional<std::string>& file, const std::string& title) {
  if (!ready(state)) return;
  for (auto _ : state) {
    Session session;
    const auto start = Clock::now();
    if (!startWithWindow(session, state)) return;
    if (file && (session.forward(*file) != 0 || !waitUntil([&] { return visibleWindowNamed(title); }))) {
      state.SkipWithError("the document did not open");
      return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    state.counters["VmRSS_MB"] = residentMegabytes(session.pid());
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK_CAPTURE(settledMemory, Empty, std::nullopt, "")
    ->Name("IdleMemoryEmptyWindow")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(settledMemory, Bin, std::string(ZELTO_BENCH_FIXTURES "/gridfinity-bin-3x3.zelto"), "^Bac Gridfinity")
    ->Name("IdleMemoryGridfinityBin3x3")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// From a second launch with an SVG file to its outline sheet shown by the running window.
void forwarding(benchmark::State& state) {
  if (!ready(state)) return;
  for (auto _ : state) {
    Session session;
    if (!startWithWindow(session, state)) return;
    const auto start = Clock::now();
    if (session.forward(ZELTO_APP_FIXTURES "/bracket.svg") != 0 ||
        !waitUntil([] { return visibleWindowNamed("^Importer"); })) {
      state.SkipWithError("no outline sheet");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(forwarding)
    ->Name("ForwardedFileToOutlineSheet")
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace zelto::startupBench
