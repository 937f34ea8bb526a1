// How long a user waits for the picture, measured on the installed program driven from outside:
// a click on each catalogue entry in turn until the first frame on screen that holds its part, and a
// value committed with Return in the inspector until the frame that shows the new part. The times
// are the application's own (its latency trace, switched on through QT_LOGGING_RULES): from the
// pointer's release to the swapped frame. Needs an X server (scripts/run-benchmarks.sh gives it
// Xvfb) and xdotool.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Support/DesktopSession.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::latencyBench {

using namespace desktopBench;

constexpr int windowWidth = 1000;
constexpr int windowHeight = 640;
// A step that takes longer than this counts as lost; the run goes on with the next one.
constexpr auto stepLimit = std::chrono::seconds(15);
// The pause between two actions, as a user's, so that work left after a picture does not pile up.
constexpr auto pause = std::chrono::milliseconds(300);

double nowMilliseconds() {
  return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

// One line of the application's trace: "zelto.latency: <ms> <step> <detail>".
struct Step {
  double time = 0;
  std::string name;
  std::string detail;
};

std::vector<Step> steps(const std::string& diagnostics) {
  static const std::string prefix = "zelto.latency: ";
  std::vector<Step> found;
  std::istringstream lines(diagnostics);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.starts_with(prefix)) continue;
    std::istringstream fields(line.substr(prefix.size()));
    Step step;
    if (!(fields >> step.time >> step.name)) continue;
    std::getline(fields >> std::ws, step.detail);
    found.push_back(std::move(step));
  }
  return found;
}

// The places in a "rows" or "fields" line: "name@x,y" (fields: "key=text@x,y").
std::map<std::string, std::pair<int, int>> places(const std::string& detail) {
  std::map<std::string, std::pair<int, int>> found;
  std::istringstream words(detail);
  std::string word;
  while (words >> word) {
    const auto at = word.rfind('@');
    const auto comma = word.rfind(',');
    if (at == std::string::npos || comma == std::string::npos || comma < at) continue;
    found[word.substr(0, at)] = {std::atoi(word.substr(at + 1, comma - at - 1).c_str()),
                                 std::atoi(word.substr(comma + 1).c_str())};
  }
  return found;
}

void xdotool(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "xdotool");
  capture(std::move(arguments));
}

void clickAt(std::pair<int, int> place, const std::string& button = "1") {
  xdotool({"mousemove", std::to_string(place.first), std::to_string(place.second), "click", button});
}

// The running window and the trace it writes.
class DrivenWindow {
 public:
  DrivenWindow() : session_({"QT_LOGGING_RULES=zelto.latency.debug=true"}, true) {}

  // Starts the program and sizes its window; what went wrong otherwise.
  std::optional<std::string> open() {
    if (installedProgram().empty()) return "the program could not be installed";
    // The bus may not have seen the previous session's program go yet: then the launch ends at once
    // and is made again.
    bool shown = false;
    for (int attempt = 0; attempt < 5 && !shown; ++attempt) {
      if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (!session_.start()) return "the program did not start";
      waitUntil([&] { return (shown = visibleWindowNamed("^Sans titre$")) || session_.ended(); });
    }
    if (!shown) return "no window";
    xdotool({"search", "--onlyvisible", "--name", "^Sans titre$", "windowsize", std::to_string(windowWidth),
             std::to_string(windowHeight)});
    // The catalogue's rows, once laid out at that size.
    if (!waitUntil([this] { return lastAfter("rows", 0).has_value(); })) return "no catalogue rows in the trace";
    return std::nullopt;
  }

  // The first step named `name` after `time` (and, when given, with `detail`).
  std::optional<Step> firstAfter(const std::string& name, double time,
                                 const std::optional<std::string>& detail = std::nullopt) {
    for (const Step& step : read()) {
      if (step.time > time && step.name == name && (!detail || step.detail == *detail)) return step;
    }
    return std::nullopt;
  }
  std::optional<Step> lastAfter(const std::string& name, double time) {
    const std::vector<Step> all = read();
    for (auto step = all.rbegin(); step != all.rend(); ++step) {
      if (step->time <= time) break;
      if (step->name == name) return *step;
    }
    return std::nullopt;
  }
  std::optional<Step> awaitFirst(const std::string& name, double time,
                                 const std::optional<std::string>& detail = std::nullopt,
                                 Clock::duration limit = stepLimit) {
    std::optional<Step> found;
    waitUntil([&] { return (found = firstAfter(name, time, detail)).has_value(); }, limit);
    return found;
  }
  // The newest line of `name`, waiting for one after `time`.
  std::optional<Step> awaitLatest(const std::string& name, double time) {
    if (!awaitFirst(name, time)) return std::nullopt;
    // Lines written in the same burst: the last one holds.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return lastAfter(name, time);
  }

  // The steps from `start` to the first frame that holds the part generated after it.
  std::optional<std::vector<Step>> awaitPicture(double start) {
    const std::optional<Step> generated = awaitFirst("generation-end", start);
    if (!generated) return std::nullopt;
    const std::optional<Step> frame = awaitFirst("frame", generated->time, generated->detail);
    if (!frame) return std::nullopt;
    std::vector<Step> path;
    for (const Step& step : read()) {
      if (step.time >= start && step.time <= frame->time) path.push_back(step);
    }
    // Input steps are written when the event is read, with the time the window system gave it.
    std::stable_sort(path.begin(), path.end(), [](const Step& a, const Step& b) { return a.time < b.time; });
    return path;
  }

 private:
  std::vector<Step> read() const { return steps(session_.diagnostics()); }

  Session session_;
};

double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double rank = fraction * double(values.size() - 1);
  const auto below = std::size_t(std::floor(rank));
  const auto above = std::min(below + 1, values.size() - 1);
  return values[below] + (values[above] - values[below]) * (rank - double(below));
}

// The time from the first step named `from` to the first named `to` after it, along one path.
std::optional<double> between(const std::vector<Step>& path, const std::string& from, const std::string& to) {
  const auto begin = std::find_if(path.begin(), path.end(), [&](const Step& step) { return step.name == from; });
  if (begin == path.end()) return std::nullopt;
  const auto end = std::find_if(begin, path.end(), [&](const Step& step) { return step.name == to; });
  if (end == path.end()) return std::nullopt;
  return end->time - begin->time;
}

// The medians of the steps of every path, as counters named "step_<from>_<to>".
void reportSteps(benchmark::State& state, const std::vector<std::vector<Step>>& paths,
                 const std::vector<std::pair<std::string, std::string>>& stages) {
  for (const auto& [from, to] : stages) {
    std::vector<double> times;
    for (const auto& path : paths) {
      if (const std::optional<double> time = between(path, from, to)) times.push_back(*time);
    }
    if (!times.empty()) state.counters["ms_" + from + "_to_" + to] = percentile(times, 0.5);
  }
}

// Finds the template's row: its family chosen first, then the list turned down with the wheel until
// the row is in sight (up while the family's row is not).
std::optional<std::pair<int, int>> rowOf(DrivenWindow& window, const TemplateDescriptor& descriptor) {
  const std::string wanted = "template:" + descriptor.id().rawValue;
  const std::string family = "family:" + std::string(rawValue(descriptor.family()));
  bool familyChosen = false;
  for (int attempt = 0; attempt < 40; ++attempt) {
    const std::optional<Step> rows = window.lastAfter("rows", 0);
    if (!rows) return std::nullopt;
    const auto shown = places(rows->detail);
    if (const auto found = shown.find(wanted); found != shown.end()) return found->second;
    if (shown.empty()) return std::nullopt;
    const double before = nowMilliseconds();
    if (const auto familyRow = shown.find(family); familyRow != shown.end() && !familyChosen) {
      clickAt(familyRow->second);
      familyChosen = true;
    } else {
      clickAt(shown.begin()->second, familyChosen ? "5" : "4");
    }
    // Nothing changes when the family was already chosen or the list cannot turn further.
    window.awaitFirst("rows", before, std::nullopt, std::chrono::milliseconds(500));
  }
  return std::nullopt;
}

void clickToPicture(benchmark::State& state) {
  for (auto _ : state) {
    DrivenWindow window;
    if (const std::optional<std::string> failure = window.open()) {
      state.SkipWithError(failure->c_str());
      return;
    }
    std::vector<double> times;
    std::vector<std::vector<Step>> paths;
    std::optional<double> first;
    std::string slowest;
    int lost = 0;
    // The catalogue's entries: the templates, then those that also take a picture.
    std::vector<TemplateDescriptor> entries = TemplateRegistry::all();
    const std::vector<TemplateDescriptor>& pictures = TemplateRegistry::imageTemplates();
    entries.insert(entries.end(), pictures.begin(), pictures.end());
    for (const TemplateDescriptor& descriptor : entries) {
      const std::optional<std::pair<int, int>> row = rowOf(window, descriptor);
      const double before = nowMilliseconds();
      if (!row) {
        ++lost;
        continue;
      }
      clickAt(*row);
      const std::string entry = "template:" + descriptor.id().rawValue;
      std::optional<Step> release = window.awaitFirst("release", before, entry);
      // A window re-created under the pointer loses the release: the press stands for it then.
      if (!release) release = window.awaitFirst("press", before, entry, std::chrono::milliseconds(1));
      const std::optional<std::vector<Step>> path = release ? window.awaitPicture(release->time) : std::nullopt;
      if (!path) {
        ++lost;
        continue;
      }
      const double time = path->back().time - release->time;
      if (!first) first = time;
      if (times.empty() || time > *std::max_element(times.begin(), times.end())) slowest = descriptor.id().rawValue;
      times.push_back(time);
      paths.push_back(*path);
      // The list as it stands after the click, before the next one.
      window.awaitFirst("rows", release->time);
      std::this_thread::sleep_for(pause);
    }
    if (times.empty()) {
      state.SkipWithError("no part was drawn");
      return;
    }
    state.SetIterationTime(std::accumulate(times.begin(), times.end(), 0.0) / 1000.0);
    state.counters["parts"] = double(times.size());
    state.counters["lost"] = lost;
    state.counters["p50_ms"] = percentile(times, 0.5);
    state.counters["p95_ms"] = percentile(times, 0.95);
    state.counters["max_ms"] = percentile(times, 1.0);
    state.counters["first_part_ms"] = *first;
    reportSteps(state, paths,
                {{"release", "workspace"},
                 {"workspace", "generation-start"},
                 {"generation-start", "solid"},
                 {"solid", "render-mesh"},
                 {"render-mesh", "generation-end"},
                 {"generation-end", "upload"},
                 {"upload", "frame"}});
    state.SetLabel("slowest " + slowest);
  }
}
BENCHMARK(clickToPicture)->Name("ClickToPicture")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The first part a window opens, where the 3D view is set up: a fresh window for each of several
// clicks on the catalogue's first entry. Also counts the frames drawn before the part was there.
void firstPartToPicture(benchmark::State& state) {
  constexpr int windows = 7;
  const std::vector<TemplateDescriptor>& entries = TemplateRegistry::all();
  for (auto _ : state) {
    if (entries.empty()) {
      state.SkipWithError("no template");
      return;
    }
    std::vector<double> times;
    std::vector<double> emptyFrames;
    std::vector<std::vector<Step>> paths;
    for (int opened = 0; opened < windows; ++opened) {
      DrivenWindow window;
      if (const std::optional<std::string> failure = window.open()) {
        state.SkipWithError(failure->c_str());
        return;
      }
      const std::optional<std::pair<int, int>> row = rowOf(window, entries.front());
      const double before = nowMilliseconds();
      if (!row) continue;
      std::this_thread::sleep_for(pause);
      clickAt(*row);
      const std::string entry = "template:" + entries.front().id().rawValue;
      std::optional<Step> release = window.awaitFirst("release", before, entry);
      if (!release) release = window.awaitFirst("press", before, entry, std::chrono::milliseconds(1));
      const std::optional<std::vector<Step>> path = release ? window.awaitPicture(release->time) : std::nullopt;
      if (!path) continue;
      times.push_back(path->back().time - release->time);
      emptyFrames.push_back(double(std::count_if(path->begin(), path->end() - 1,
                                                 [](const Step& step) { return step.name == "frame"; })));
      paths.push_back(*path);
    }
    if (times.empty()) {
      state.SkipWithError("no part was drawn");
      return;
    }
    state.SetIterationTime(std::accumulate(times.begin(), times.end(), 0.0) / 1000.0);
    state.counters["windows"] = double(times.size());
    state.counters["p50_ms"] = percentile(times, 0.5);
    state.counters["min_ms"] = percentile(times, 0.0);
    state.counters["max_ms"] = percentile(times, 1.0);
    state.counters["frames_before_part"] = percentile(emptyFrames, 0.5);
    reportSteps(state, paths,
                {{"release", "gl-initialized"},
                 {"release", "workspace"},
                 {"release", "generation-end"},
                 {"release", "frame"},
                 {"generation-end", "frame"}});
  }
}
BENCHMARK(firstPartToPicture)->Name("FirstPartToPicture")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The text of a number one step away from `shown`, written as the field writes it.
std::string nudged(const std::string& shown, int direction) {
  std::string text = shown;
  std::replace(text.begin(), text.end(), ',', '.');
  const double value = std::atof(text.c_str()) + direction;
  const auto separator = shown.find(',');
  const int decimals = separator == std::string::npos ? 0 : int(shown.size() - separator - 1);
  std::ostringstream written;
  written.setf(std::ios::fixed);
  written.precision(decimals);
  written << value;
  std::string result = written.str();
  if (separator != std::string::npos) std::replace(result.begin(), result.end(), '.', ',');
  return result;
}

void editToPicture(benchmark::State& state) {
  constexpr int edits = 20;
  const std::optional<TemplateDescriptor> tray = TemplateRegistry::descriptor(TemplateID("storage.tray"));
  for (auto _ : state) {
    DrivenWindow window;
    if (!tray) {
      state.SkipWithError("no tray template");
      return;
    }
    if (const std::optional<std::string> failure = window.open()) {
      state.SkipWithError(failure->c_str());
      return;
    }
    const std::optional<std::pair<int, int>> row = rowOf(window, *tray);
    const double opened = nowMilliseconds();
    if (!row) {
      state.SkipWithError("no catalogue row");
      return;
    }
    clickAt(*row);
    if (!window.awaitPicture(opened)) {
      state.SkipWithError("the part was not drawn");
      return;
    }
    std::vector<double> times;
    std::vector<std::vector<Step>> paths;
    for (int edit = 0; edit < edits; ++edit) {
      std::this_thread::sleep_for(pause);
      const std::optional<Step> fields = window.lastAfter("fields", 0);
      if (!fields) break;
      // The first field in sight that shows a number: one step up, then back down, in turn.
      std::optional<std::pair<std::string, std::pair<int, int>>> chosen;
      for (const auto& [name, place] : places(fields->detail)) {
        const auto equals = name.find('=');
        if (equals != std::string::npos && equals + 1 < name.size() && std::isdigit(name[equals + 1])) {
          chosen = {name, place};
          break;
        }
      }
      if (!chosen) break;
      const auto equals = chosen->first.find('=');
      const std::string key = chosen->first.substr(0, equals);
      const std::string value = nudged(chosen->first.substr(equals + 1), edit % 2 == 0 ? 1 : -1);
      const double before = nowMilliseconds();
      clickAt(chosen->second);
      xdotool({"key", "ctrl+a", "type", value});
      xdotool({"key", "Return"});
      const std::optional<Step> commit = window.awaitFirst("commit", before, key);
      const std::optional<std::vector<Step>> path = commit ? window.awaitPicture(commit->time) : std::nullopt;
      if (!path) continue;
      times.push_back(path->back().time - commit->time);
      paths.push_back(*path);
      window.awaitFirst("fields", commit->time);
    }
    if (times.empty()) {
      state.SkipWithError("no edit was drawn");
      return;
    }
    state.SetIterationTime(std::accumulate(times.begin(), times.end(), 0.0) / 1000.0);
    state.counters["edits"] = double(times.size());
    state.counters["median_ms"] = percentile(times, 0.5);
    state.counters["max_ms"] = percentile(times, 1.0);
    reportSteps(state, paths,
                {{"commit", "generation-start"},
                 {"generation-start", "generation-end"},
                 {"generation-end", "upload"},
                 {"upload", "frame"}});
  }
}
BENCHMARK(editToPicture)->Name("EditToPicture")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace zelto::latencyBench
