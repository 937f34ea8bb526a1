// The application's start as a user meets it, measured from outside on the installed program: the
// first window shown, the memory it settles at (empty, with a Gridfinity bin 3×3×3 generated, and
// over 60 parts opened in turn), and a second launch's file reaching the running window. Needs an X
// server (scripts/run-benchmarks.sh gives it Xvfb) and xdotool. Each run has a home folder of its own.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "Support/DesktopSession.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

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
BENCHMARK_CAPTURE(settledMemory, Bin, std::string(ZELTO_BENCH_FIXTURES "/gridfinity-bin-3x3x3.zelto"),
                  "^Bac Gridfinity 3×3×3")
    ->Name("IdleMemoryGridfinityBin3x3x3")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// `text` as a pattern of xdotool's regular expressions that matches it literally.
std::string literalPattern(const std::string& text) {
  std::string pattern;
  for (const char c : text) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// A document of the template's default part, written into `folder`.
std::string defaultPartDocument(const std::filesystem::path& folder, const std::string& templateID, int index) {
  const std::filesystem::path path = folder / ("part-" + std::to_string(index) + ".zelto");
  std::ofstream file(path);
  file << R"({"created": "2026-12-15T07:06:59Z", "design": {"template": {"id": ")" << templateID
       << R"(", "parameters": {}}}, "format": "io.zelto.zelto", "generator": "Zelto 1.0", "messages": [],)"
       << R"( "printProfile": {"bedDepth": 220.0, "bedWidth": 220.0, "edgeRadius": 0.0, "fitClearance": 0.2,)"
       << R"( "holeCompensation": 0.0, "layerHeight": 0.2, "material": "pla", "nozzleDiameter": 0.4,)"
       << R"( "polyholes": false, "supportFree": true}, "title": "Pièce )" << index << R"(", "version": 1})";
  return path.string();
}

// The resident memory once it has settled: read every half second from 2 s on, until five readings
// in a row (two seconds) lie within 0.25 MB, or for 20 s at most. Freed memory goes back to the
// system a second after the last drawing of a part ends, and that drawing may end well after the
// title changed.
double settledMegabytes(pid_t pid) {
  std::this_thread::sleep_for(std::chrono::seconds(2));
  std::vector<double> readings{residentMegabytes(pid)};
  while (readings.size() < 37) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    readings.push_back(residentMegabytes(pid));
    if (readings.size() < 5) continue;
    const auto [low, high] = std::minmax_element(readings.end() - 5, readings.end());
    if (*high - *low < 0.25) break;
  }
  return readings.back();
}

// The resident memory while the default parts of the first 60 catalogue templates are opened in
// turn in one window, twice over, each forwarded by a second launch and given a second to be
// generated, drawn and sketched; read once settled after the 1st, the 30th and the 60th part, and
// after the 1st part opened again at the start of the second round and after the second round.
// The first round's growth holds what the parts left behind and what is done for the first time
// (code run, glyphs drawn, the driver's pools filled); the second round's holds only the former.
void partsInTurn(benchmark::State& state) {
  if (!ready(state)) return;
  constexpr int partCount = 60;
  const std::vector<TemplateDescriptor>& templates = TemplateRegistry::all();
  if (templates.size() < partCount) {
    state.SkipWithError("fewer templates than parts");
    return;
  }
  constexpr int openings = 2 * partCount + 1;
  const std::map<int, std::string> readings{{1, "VmRSS_part1_MB"},
                                            {30, "VmRSS_part30_MB"},
                                            {60, "VmRSS_part60_MB"},
                                            {partCount + 1, "VmRSS_part1_again_MB"},
                                            {openings, "VmRSS_part1_after_two_rounds_MB"}};
  for (auto _ : state) {
    Session session;
    const auto start = Clock::now();
    if (!startWithWindow(session, state)) return;
    std::map<int, double> resident;
    for (int opening = 1; opening <= openings; ++opening) {
      const int index = (opening - 1) % partCount + 1;
      const TemplateDescriptor& part = templates[std::size_t(index - 1)];
      // A document of its own for every opening: the title changes even when the part does not.
      const std::string document = defaultPartDocument(session.home(), part.id().rawValue, opening);
      const std::string title = part.shortDescription(part.schema().values({})).string();
      if (session.forward(document) != 0 ||
          !waitUntil([&] { return visibleWindowNamed("^" + literalPattern(title)); })) {
        state.SkipWithError(("part " + std::to_string(index) + " did not open: " + title).c_str());
        return;
      }
      if (readings.contains(opening)) {
        resident[opening] = settledMegabytes(session.pid());
      } else {
        std::this_thread::sleep_for(std::chrono::seconds(1));
      }
    }
    for (const auto& [opening, name] : readings) state.counters[name] = resident[opening];
    state.counters["Growth_MB"] = resident[partCount + 1] - resident[1];
    state.counters["Growth_second_round_MB"] = resident[openings] - resident[partCount + 1];
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(partsInTurn)->Name("MemoryOverSixtyParts")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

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
