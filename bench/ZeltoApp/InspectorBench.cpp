// The inspector as the user drives it: the parameter form of the largest template of the
// catalogue read again after a value changes, and one message added to a long conversation.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <QApplication>
#include <QFuture>
#include <QVBoxLayout>

#include "ZeltoApp/Core/Announcer.hpp"
#include "ZeltoApp/Core/ConversationViewModel.hpp"
#include "ZeltoApp/Core/ModelGenerating.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Workspace/Inspector/AssistantPanel.hpp"
#include "ZeltoApp/Workspace/Inspector/ParameterPanel.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"

namespace zelto::inspectorBench {

// Widgets need an application; the benchmarks draw offscreen.
QApplication& application() {
  static int argc = 1;
  static char name[] = "InspectorBench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication instance(argc, argv);
  return instance;
}

// Models are not what is measured: every request gets an empty model at once.
struct InstantGenerator final : ModelGenerating {
  QFuture<GeneratedModel> generate(const GenerationRequest&) const override {
    return QtFuture::makeReadyFuture(GeneratedModel{});
  }
};

TemplateDescriptor largestTemplate() {
  const std::vector<TemplateDescriptor>& all = TemplateRegistry::all();
  return *std::max_element(all.begin(), all.end(), [](const TemplateDescriptor& a, const TemplateDescriptor& b) {
    return a.schema().fields.size() < b.schema().fields.size();
  });
}

// The first length field of the schema and two of its values a step apart.
struct Edit {
  std::string key;
  ParameterValue first;
  ParameterValue second;
};

Edit lengthEdit(const ParameterSchema& schema) {
  for (const ParameterField& field : schema.fields) {
    if (const auto* length = std::get_if<ParameterField::Kind::Length>(&field.kind.payload())) {
      return {field.key, ParameterValue::length(Millimeters(length->range.lowerBound)),
              ParameterValue::length(Millimeters(length->range.upperBound))};
    }
  }
  std::abort();
}

struct Form {
  MemoryUserDefaults defaults;
  PrintProfileStore store{defaults};
  WorkspaceViewModel workspace{largestTemplate(), std::nullopt, store, std::make_shared<InstantGenerator>(),
                               std::chrono::milliseconds(80)};
  ParameterPanel panel{workspace, DisplayUnit::millimeters};
  Edit edit = lengthEdit(workspace.templateDescriptor()->schema());

  Form() {
    panel.resize(320, 1400);
    panel.show();
    QCoreApplication::processEvents();
  }
};

// The panel read again once the value has changed (the change itself is not timed).
void parameterPanelRefreshAfterAValueChange(benchmark::State& state) {
  application();
  Form form;
  bool flip = false;
  for (auto _ : state) {
    state.PauseTiming();
    flip = !flip;
    form.workspace.setValue(flip ? form.edit.second : form.edit.first, form.edit.key);
    state.ResumeTiming();
    form.panel.refresh();
  }
  state.counters["fields"] = static_cast<double>(form.workspace.templateDescriptor()->schema().fields.size());
}
BENCHMARK(parameterPanelRefreshAfterAValueChange)->Unit(benchmark::kMillisecond);

// The whole edit: the workspace's validation and undo step, then the panel following it.
void parameterEditWithPanel(benchmark::State& state) {
  application();
  Form form;
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    form.workspace.setValue(flip ? form.edit.second : form.edit.first, form.edit.key);
  }
}
BENCHMARK(parameterEditWithPanel)->Unit(benchmark::kMillisecond);

// One more message in a conversation of 200 shown in its panel: the bubble, the scroll and the
// announcement.
void appendOneMessageToTwoHundred(benchmark::State& state) {
  application();
  ConversationViewModel conversation({}, ConversationState::empty());
  std::vector<ChatMessage> base;
  for (int index = 0; index < 200; ++index) {
    base.push_back(ChatMessage::make(index % 2 ? ChatMessage::Role::assistant : ChatMessage::Role::user,
                                     "Message " + std::to_string(index) + " : une boîte un peu plus haute."));
  }
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  AccessibleAnnouncer announcer(window);
  auto* panel = new AssistantPanel(
      conversation, AssistantAvailability::available, AssistantEngine::onDevice, {}, [](const QString&) {},
      [](AssistantEngine) {}, announcer);
  panel->setReducesMotion(true);
  layout->addWidget(panel);
  window.resize(320, 600);
  window.show();
  conversation.setMessages(base);
  QCoreApplication::processEvents();
  for (auto _ : state) {
    state.PauseTiming();
    conversation.setMessages(base);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<ChatMessage> longer = base;
    longer.push_back(ChatMessage::make(ChatMessage::Role::assistant, "Voici la boîte."));
    state.ResumeTiming();
    conversation.setMessages(std::move(longer));
  }
}
BENCHMARK(appendOneMessageToTwoHundred)->Unit(benchmark::kMillisecond);

}  // namespace zelto::inspectorBench
