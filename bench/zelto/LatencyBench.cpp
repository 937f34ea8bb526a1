// How long a user waits for the picture, measured on the installed program driven from outside:
// a click on each catalogue entry in turn until the first frame on screen that holds its part, a
// value committed with Return in the inspector until the frame that shows the new part, and a slider
// of the inspector dragged at a steady pointer rate, set against the same window turning its view. The times
// are the application's own (its latency trace, switched on through QT_LOGGING_RULES): from the
// pointer's release to the swapped frame. Needs an X server (scripts/run-benchmarks.sh gives it
// Xvfb) and xdotool.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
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

  std::string diagnostics() const { return session_.diagnostics(); }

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

// Opens the window and shows `part` by a click on its catalogue row; why not, when it could not.
std::optional<std::string> showPart(DrivenWindow& window, const TemplateDescriptor& part) {
  if (std::optional<std::string> failure = window.open()) return failure;
  const std::optional<std::pair<int, int>> row = rowOf(window, part);
  if (!row) return "no catalogue row";
  const double opened = nowMilliseconds();
  clickAt(*row);
  if (!window.awaitPicture(opened)) return "the part was not drawn";
  return std::nullopt;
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
    if (const std::optional<std::string> failure = showPart(window, *tray)) {
      state.SkipWithError(failure->c_str());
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

// A slider of the trace's "sliders" line: "key=position@x,y:left-right" (the handle's centre, then
// the slider's ends on the screen).
struct SliderPlace {
  std::string key;
  int x = 0;
  int y = 0;
  int left = 0;
  int right = 0;
};

std::vector<SliderPlace> sliderPlaces(const std::string& detail) {
  std::vector<SliderPlace> found;
  std::istringstream words(detail);
  std::string word;
  while (words >> word) {
    SliderPlace place;
    const auto equals = word.find('=');
    const auto at = word.rfind('@');
    if (equals == std::string::npos || at == std::string::npos || at < equals) continue;
    place.key = word.substr(0, equals);
    if (std::sscanf(word.c_str() + at + 1, "%d,%d:%d-%d", &place.x, &place.y, &place.left, &place.right) == 4 &&
        place.left < place.right) {
      found.push_back(place);
    }
  }
  return found;
}

// A pointer drag made by one xdotool run: the press at `from`, a move to each point of `path` at
// `rate` moves a second, then the release.
void drag(std::pair<int, int> from, const std::vector<std::pair<int, int>>& path, double rate) {
  std::vector<std::string> chain = {"mousemove", std::to_string(from.first), std::to_string(from.second),
                                    "sleep",     "0.2",                        "mousedown",
                                    "1"};
  std::ostringstream interval;
  interval << 1.0 / rate;
  for (const auto& [x, y] : path) {
    chain.insert(chain.end(), {"mousemove", std::to_string(x), std::to_string(y), "sleep", interval.str()});
  }
  chain.insert(chain.end(), {"mouseup", "1"});
  xdotool(std::move(chain));
}

// What the window drew between a press and a release: the frames swapped, the parts they showed, and
// the longest time without a new frame (the press and the release bounding the first and last gaps).
struct DrawnDuringDrag {
  double seconds = 0;
  int frames = 0;
  int parts = 0;
  double longestGap = 0;
};

DrawnDuringDrag drawnBetween(const std::vector<Step>& all, double press, double release,
                             const std::string& partBefore) {
  DrawnDuringDrag drawn;
  drawn.seconds = (release - press) / 1000.0;
  std::vector<std::string> parts;
  double previous = press;
  for (const Step& step : all) {
    if (step.name != "frame" || step.time < press || step.time > release) continue;
    ++drawn.frames;
    drawn.longestGap = std::max(drawn.longestGap, step.time - previous);
    previous = step.time;
    if (step.detail != partBefore && std::find(parts.begin(), parts.end(), step.detail) == parts.end()) {
      parts.push_back(step.detail);
    }
  }
  drawn.longestGap = std::max(drawn.longestGap, release - previous);
  drawn.parts = int(parts.size());
  return drawn;
}

// The templates dragged: a light part and a heavy one.
// The moves of a drag (steps named `move` from `press` to `release`), the positions they passed (their
// details, each change counted), and for every change after the first move the time until the next
// frame swapped.
struct MovesDrawn {
  int moves = 0;
  int positions = 0;
  std::vector<double> toFrame;
};

MovesDrawn movesDrawn(const std::vector<Step>& all, const std::string& move, double press, double release) {
  MovesDrawn drawn;
  std::optional<std::string> position;
  std::optional<double> awaitedSince;
  for (const Step& step : all) {
    if (step.name == "frame" && awaitedSince) {
      drawn.toFrame.push_back(step.time - *awaitedSince);
      awaitedSince.reset();
    }
    if (step.name != move || step.time < press || step.time > release) continue;
    ++drawn.moves;
    // The first move sets where the drag starts from.
    if (!position || *position != step.detail) {
      if (position && !awaitedSince) awaitedSince = step.time;
      position = step.detail;
      ++drawn.positions;
    }
  }
  return drawn;
}

// The templates dragged, with the slider and values typed in first: a light part whose slider has
// many steps, one whose slider has few (each step more than the debounce apart), a part that takes
// longer to make, and a large one (the 3 × 3 × 3 bin, cut in nine).
struct DraggedSlider {
  std::string templateID;
  std::string key;
  std::vector<std::pair<std::string, std::string>> typed;
};
const std::vector<DraggedSlider> draggedSliders = {
    {"storage.tray", "width", {}},
    {"gridfinity.bin", "dividerThickness", {}},
    {"home.planter", "diameter", {}},
    {"gridfinity.bin", "wallThickness", {{"unitsX", "3"}, {"unitsY", "3"}, {"compartmentsX", "3"}, {"compartmentsY", "3"}}}};

// Types `text` into the field of `key` and commits it with Return; whether its part was drawn.
bool typeValue(DrivenWindow& window, const std::string& key, const std::string& text) {
  const std::optional<Step> fields = window.lastAfter("fields", 0);
  if (!fields) return false;
  for (const auto& [name, place] : places(fields->detail)) {
    if (name.substr(0, name.find('=')) != key) continue;
    const double before = nowMilliseconds();
    clickAt(place);
    xdotool({"key", "ctrl+a", "type", text});
    xdotool({"key", "Return"});
    const std::optional<Step> commit = window.awaitFirst("commit", before, key);
    return commit && window.awaitPicture(commit->time) && window.awaitFirst("fields", commit->time);
  }
  return false;
}
constexpr double pointerRate = 60;  // moves a second
constexpr int dragMoves = 120;    // two seconds
constexpr int dragsPerCase = 3;

// What one drag of a slider gave: its moves, what the window drew meanwhile, the generations it
// started, and the time from the release to the first frame of the part made with the final value.
struct SliderDragged {
  MovesDrawn moved;
  DrawnDuringDrag drawn;
  double runs = 0;
  double releaseToFinal = 0;
  std::string triangles;
};

std::variant<SliderDragged, std::string> dragSlider(DrivenWindow& window, const SliderPlace& slider) {
  const int distance =
      (slider.right - slider.x >= slider.x - slider.left ? slider.right - slider.x : slider.left - slider.x) * 4 / 5;
  std::vector<std::pair<int, int>> path;
  for (int move = 1; move <= dragMoves; ++move) path.emplace_back(slider.x + distance * move / dragMoves, slider.y);
  const double before = nowMilliseconds();
  drag({slider.x, slider.y}, path, pointerRate);
  const std::optional<Step> press = window.awaitFirst("slider-press", before, slider.key);
  const std::optional<Step> release =
      press ? window.awaitFirst("slider-release", press->time, slider.key) : std::nullopt;
  if (!release) return std::string("the drag was not traced");
  // The part of the final value: the last one made once the window has settled.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  // Input steps carry the window system's stamp: in the order of time.
  std::vector<Step> all = steps(window.diagnostics());
  std::stable_sort(all.begin(), all.end(), [](const Step& a, const Step& b) { return a.time < b.time; });
  std::optional<Step> lastBefore;
  std::optional<Step> finalPart;
  SliderDragged dragged;
  for (const Step& step : all) {
    if (step.name == "frame" && step.time < press->time) lastBefore = step;
    if (step.name == "generation-end") finalPart = step;
    if (step.name == "render-mesh" && step.time >= press->time) dragged.triangles = step.detail;
  }
  if (!finalPart || finalPart->time < press->time) return std::string("the drag made no new part");
  const auto finalFrame = std::find_if(all.begin(), all.end(), [&](const Step& step) {
    return step.name == "frame" && step.detail == finalPart->detail;
  });
  if (finalFrame == all.end()) return std::string("the final part was not drawn");
  dragged.drawn = drawnBetween(all, press->time, release->time, lastBefore ? lastBefore->detail : "");
  dragged.moved = movesDrawn(all, "slider-move", press->time, release->time);
  dragged.runs = double(std::count_if(all.begin(), all.end(), [&](const Step& step) {
    return step.name == "generation-start" && step.time >= press->time && step.time <= finalPart->time;
  }));
  dragged.releaseToFinal = finalFrame->time - release->time;
  return dragged;
}

// A slider of the inspector dragged as a user drags it, three times across most of its length: the
// frames the window swapped meanwhile, the parts they showed, the longest gap between two frames, the
// time from each change of position to the next frame, and the time from the release to the first
// frame of the part made with the final value (medians over the drags, and the worst). Then the same
// window's view turned with the pointer at the same rate, for the frames the drawing allows.
void sliderDrag(benchmark::State& state) {
  const DraggedSlider& dragged = draggedSliders.at(std::size_t(state.range(0)));
  const auto descriptor = TemplateRegistry::descriptor(TemplateID(dragged.templateID));
  for (auto _ : state) {
    if (!descriptor) {
      state.SkipWithError("no such template");
      return;
    }
    DrivenWindow window;
    if (const std::optional<std::string> failure = showPart(window, *descriptor)) {
      state.SkipWithError(failure->c_str());
      return;
    }
    for (const auto& [key, text] : dragged.typed) {
      std::this_thread::sleep_for(pause);
      if (!typeValue(window, key, text)) {
        state.SkipWithError(("no part for " + key + " = " + text).c_str());
        return;
      }
    }
    // Several drags of the slider, each most of the way to its farther end (so back and forth).
    std::vector<SliderDragged> drags;
    std::string key;
    for (int made = 0; made < dragsPerCase; ++made) {
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
      const std::optional<Step> slidersLine = window.lastAfter("sliders", 0);
      const std::vector<SliderPlace> sliders =
          slidersLine ? sliderPlaces(slidersLine->detail) : std::vector<SliderPlace>{};
      const auto named = std::find_if(sliders.begin(), sliders.end(),
                                      [&](const SliderPlace& place) { return place.key == dragged.key; });
      if (named == sliders.end()) {
        state.SkipWithError("the slider is not in sight");
        return;
      }
      key = named->key;
      const std::variant<SliderDragged, std::string> result = dragSlider(window, *named);
      if (const auto* failure = std::get_if<std::string>(&result)) {
        state.SkipWithError(failure->c_str());
        return;
      }
      drags.push_back(std::get<SliderDragged>(result));
    }
    const std::optional<Step> shownAfter = window.lastAfter("frame", 0);
    if (!shownAfter) {
      state.SkipWithError("no frame");
      return;
    }

    // The view turned with the pointer at the same rate, a circle of the same length.
    const std::optional<Step> viewport = window.lastAfter("viewport", 0);
    if (!viewport) {
      state.SkipWithError("no viewport place in the trace");
      return;
    }
    const auto centre = places("view@" + viewport->detail).at("view");
    std::vector<std::pair<int, int>> circle;
    constexpr double radius = 60;
    for (int move = 1; move <= dragMoves; ++move) {
      const double angle = 2 * M_PI * move / dragMoves;
      circle.emplace_back(centre.first + int(std::lround(radius * std::sin(angle))),
                          centre.second - int(std::lround(radius * (1 - std::cos(angle)))));
    }
    const double turned = nowMilliseconds();
    drag(centre, circle, pointerRate);
    const std::optional<Step> viewPress = window.awaitFirst("view-press", turned);
    const std::optional<Step> viewRelease = viewPress ? window.awaitFirst("view-release", viewPress->time) : std::nullopt;
    if (!viewRelease) {
      state.SkipWithError("the turn was not traced");
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<Step> turning = steps(window.diagnostics());
    std::stable_sort(turning.begin(), turning.end(), [](const Step& a, const Step& b) { return a.time < b.time; });
    const DrawnDuringDrag orbit = drawnBetween(turning, viewPress->time, viewRelease->time, shownAfter->detail);
    const MovesDrawn orbitMoves = movesDrawn(turning, "view-move", viewPress->time, viewRelease->time);

    // ZELTO_BENCH_TRACE=<path>: the window's whole trace goes to <path><case>, to be read.
    if (const char* dump = std::getenv("ZELTO_BENCH_TRACE"); dump != nullptr && *dump != '\0') {
      if (FILE* file = std::fopen((std::string(dump) + std::to_string(state.range(0))).c_str(), "w")) {
        const std::string text = window.diagnostics();
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
      }
    }
    const auto median = [&](auto field) {
      std::vector<double> values;
      for (const SliderDragged& one : drags) values.push_back(field(one));
      return percentile(values, 0.5);
    };
    const auto most = [&](auto field) {
      std::vector<double> values;
      for (const SliderDragged& one : drags) values.push_back(field(one));
      return percentile(values, 1.0);
    };
    std::vector<double> moveToFrame;
    for (const SliderDragged& one : drags) {
      moveToFrame.insert(moveToFrame.end(), one.moved.toFrame.begin(), one.moved.toFrame.end());
    }
    const double lag = median([](const SliderDragged& one) { return one.releaseToFinal; });
    state.SetIterationTime(std::max(lag, 0.0) / 1000.0);
    state.counters["drags"] = double(drags.size());
    state.counters["moves"] = median([](const SliderDragged& one) { return double(one.moved.moves); });
    state.counters["positions"] = median([](const SliderDragged& one) { return double(one.moved.positions); });
    state.counters["runs"] = median([](const SliderDragged& one) { return double(one.runs); });
    state.counters["drag_fps"] = median([](const SliderDragged& one) { return one.drawn.frames / one.drawn.seconds; });
    state.counters["drag_parts"] = median([](const SliderDragged& one) { return double(one.drawn.parts); });
    state.counters["drag_longest_gap_ms"] = most([](const SliderDragged& one) { return one.drawn.longestGap; });
    state.counters["move_to_frame_p50_ms"] = percentile(moveToFrame, 0.5);
    state.counters["move_to_frame_max_ms"] = percentile(moveToFrame, 1.0);
    state.counters["release_to_final_ms"] = lag;
    state.counters["release_to_final_max_ms"] = most([](const SliderDragged& one) { return one.releaseToFinal; });
    state.counters["orbit_fps"] = orbit.seconds > 0 ? orbit.frames / orbit.seconds : 0;
    state.counters["orbit_frames_per_move"] = orbitMoves.moves > 0 ? double(orbit.frames) / orbitMoves.moves : 0;
    state.counters["orbit_longest_gap_ms"] = orbit.longestGap;
    state.counters["orbit_move_to_frame_p50_ms"] = percentile(orbitMoves.toFrame, 0.5);
    state.counters["orbit_move_to_frame_max_ms"] = percentile(orbitMoves.toFrame, 1.0);
    std::string label = descriptor->id().rawValue;
    for (const auto& [field, text] : dragged.typed) label += " " + field + "=" + text;
    state.SetLabel(label + ", slider " + key + ", " + drags.back().triangles + " triangles");
  }
}
BENCHMARK(sliderDrag)->Name("SliderDrag")->DenseRange(0, int(draggedSliders.size()) - 1)->UseManualTime()
    ->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace zelto::latencyBench
