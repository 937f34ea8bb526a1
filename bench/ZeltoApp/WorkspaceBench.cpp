#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPromise>

#include "AppBenchFixtures.hpp"
#include "ZeltoApp/Core/TemplateModelGenerator.hpp"
#include "ZeltoApp/Core/UndoManager.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::workspaceBench {

using namespace std::chrono_literals;

QCoreApplication& application() {
  static int argc = 1;
  static char name[] = "WorkspaceBench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication instance(argc, argv);
  return instance;
}

using appBench::IdleGenerator;

const TemplateDescriptor& largestSchema() {
  const auto& all = TemplateRegistry::all();
  return *std::max_element(all.begin(), all.end(), [](const TemplateDescriptor& a, const TemplateDescriptor& b) {
    return a.schema().fields.size() < b.schema().fields.size();
  });
}

// The first length field of a schema, with two values inside its range to alternate between.
struct LengthEdit {
  std::string key;
  ParameterValue first;
  ParameterValue second;
};

std::vector<LengthEdit> lengthEdits(const TemplateDescriptor& descriptor) {
  std::vector<LengthEdit> edits;
  for (const ParameterField& field : descriptor.schema().fields) {
    if (const auto* length = std::get_if<ParameterField::Kind::Length>(&field.kind.payload())) {
      const double middle = (length->range.lowerBound + length->range.upperBound) / 2;
      edits.push_back(LengthEdit{field.key, ParameterValue::length(Millimeters(middle)),
                                 ParameterValue::length(Millimeters(middle + length->step))});
    }
  }
  return edits;
}

// One edit on the main thread: validation of the largest schema, the undo step and the start of
// the debounce. Argument 0 types into one field (the undo step is joined), 1 alternates two
// fields (a new undo step every time).
void setValueOnTheMainThread(benchmark::State& state) {
  application();
  MemoryUserDefaults defaults;
  PrintProfileStore store(defaults);
  UndoManager undoManager;
  const TemplateDescriptor& descriptor = largestSchema();
  WorkspaceViewModel workspace(descriptor, std::nullopt, store, std::make_shared<IdleGenerator>(), 80ms);
  workspace.setUndoManager(&undoManager);
  const std::vector<LengthEdit> edits = lengthEdits(descriptor);
  if (edits.size() < 2) {
    state.SkipWithError("the largest schema has fewer than two length fields");
    return;
  }
  const bool alternates = state.range(0) != 0;
  std::size_t count = 0;
  for (auto _ : state) {
    const LengthEdit& edit = edits[alternates ? count % 2 : 0];
    workspace.setValue((count / (alternates ? 2 : 1)) % 2 == 0 ? edit.second : edit.first, edit.key);
    ++count;
    // The called-off waits' timers are released as the event loop would between keystrokes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  state.SetLabel(descriptor.id().rawValue + " (" + std::to_string(descriptor.schema().fields.size()) + " fields)" +
                 (alternates ? ", a step each" : ", joined"));
}
BENCHMARK(setValueOnTheMainThread)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// From the edit to the new model on the main thread, with the application's generator and the
// 80 ms debounce.
void setValueToModel(benchmark::State& state) {
  application();
  MemoryUserDefaults defaults;
  PrintProfileStore store(defaults);
  const char* id = state.range(0) == 0 ? "shape.box" : "gridfinity.bin";
  const TemplateDescriptor descriptor = *TemplateRegistry::descriptor(TemplateID(id));
  WorkspaceViewModel workspace(descriptor, std::nullopt, store, std::make_shared<TemplateModelGenerator>(), 80ms);
  const auto settle = [&] {
    QEventLoop loop;
    QObject::connect(&workspace, &WorkspaceViewModel::isGeneratingChanged, &loop, [&] {
      if (!workspace.isGenerating()) loop.quit();
    });
    if (workspace.isGenerating()) loop.exec();
  };
  settle();  // the first model
  const std::vector<LengthEdit> edits = lengthEdits(descriptor);
  // Values near the defaults, so that the part stays the same kind of part.
  const std::string key = edits.front().key;
  const ParameterValue defaultValue = *workspace.values()[key];
  const double base = defaultValue.asLength()->value;
  std::size_t count = 0;
  for (auto _ : state) {
    workspace.setValue(ParameterValue::length(Millimeters(base + (count++ % 2 == 0 ? 1.0 : 0.0))), key);
    settle();
  }
  if (workspace.generationError()) state.SkipWithError(workspace.generationError()->c_str());
  state.SetLabel(std::string(id) + " defaults, " + key);
}
BENCHMARK(setValueToModel)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace zelto::workspaceBench
