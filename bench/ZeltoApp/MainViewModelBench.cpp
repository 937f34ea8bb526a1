#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPromise>
#include <nlohmann/json.hpp>

#include "AppBenchFixtures.hpp"
#include "ZeltoApp/Core/ConversationStorage.hpp"
#include "ZeltoApp/Core/MockProjectRepository.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Outlines/OutlineSheetMaking.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::mainViewModelBench {

QCoreApplication& application() {
  static int argc = 1;
  static char name[] = "MainViewModelBench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication instance(argc, argv);
  return instance;
}

using appBench::IdleGenerator;

class NoSheets final : public OutlineSheetMaking {
 public:
  std::shared_ptr<QObject> makeOutlineImport(const QString&, const QByteArray&, ProfileFormat) const override {
    return nullptr;
  }
  std::shared_ptr<QObject> makeImageOutline(const QString&, const QByteArray&) const override { return nullptr; }
};

class NoEngines final : public AssistantEngines {
 public:
  AssistantEngine preferred() const override { return AssistantEngine::onDevice; }
  AssistantAvailability availability(AssistantEngine) const override { return AssistantAvailability::modelNotReady; }
  std::shared_ptr<const DesignAssisting> assistant(AssistantEngine) override { return nullptr; }
};

struct Window {
  MemoryUserDefaults defaults;
  PrintProfileStore store{defaults};
  std::shared_ptr<MockProjectRepository> repository = std::make_shared<MockProjectRepository>();
  NoEngines engines;
  std::shared_ptr<IdleGenerator> generator = std::make_shared<IdleGenerator>();
  MainViewModel model{repository, store, engines, defaults, MainViewModel::catalogue(), std::make_shared<NoSheets>(),
                      generator};

  Window() { application(); }
};

// A recipe far longer than any the interpreter builds: the storage cost grows with it.
Recipe longRecipe() {
  Recipe recipe{"Longue recette", {}};
  recipe.steps.push_back(RecipeStep{.operation = RecipeOperation::box, .width = 40, .depth = 30, .height = 10});
  for (int step = 1; step < 200; ++step) {
    recipe.steps.push_back(RecipeStep{
        .operation = RecipeOperation::translate, .inputs = {step - 1}, .x = 0.5 * step, .y = 0.25, .z = 0.0});
  }
  return recipe;
}

std::vector<ChatMessage> fiftyMessages() {
  std::vector<ChatMessage> messages;
  for (int index = 0; index < 50; ++index) {
    messages.push_back(
        ChatMessage::make(index % 2 == 0 ? ChatMessage::Role::user : ChatMessage::Role::assistant,
                          "Message " + std::to_string(index) +
                              " : une étagère murale de 60 cm avec deux tasseaux et des trous fraisés."));
  }
  return messages;
}

void waitFor(const QFuture<void>& future) {
  while (!future.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The sidebar's list after each keystroke of a search typed over the whole catalogue.
void BM_VisibleTemplatesPerKeystroke(benchmark::State& state) {
  Window window;
  const QString typed = QString::fromUtf8("équerre de fixation");
  qsizetype length = 0;
  for (auto _ : state) {
    length = length % typed.size() + 1;
    window.model.setSearchText(typed.left(length));
    benchmark::DoNotOptimize(window.model.visibleTemplates());
  }
}
BENCHMARK(BM_VisibleTemplatesPerKeystroke)->Unit(benchmark::kMicrosecond);

// One save of a 200-step recipe with 50 messages, through the in-memory store to its end.
void BM_SaveLongRecipe(benchmark::State& state) {
  Window window;
  window.model.openMeasuredDesign(MeasuredDesign::recipe(longRecipe()));
  window.model.conversation()->setMessages(fiftyMessages());
  for (auto _ : state) {
    waitFor(window.model.save());
  }
  if (!window.model.project() || window.repository->projects.size() != 1) throw std::logic_error("not saved");
}
BENCHMARK(BM_SaveLongRecipe)->Unit(benchmark::kMillisecond);

// The native document of the portrait bound to a 512 × 512 picture.
void BM_CurrentDocumentOfLargePicture(benchmark::State& state) {
  Window window;
  const TemplateDescriptor& portrait = TemplateRegistry::imageTemplates().front();
  std::vector<std::uint8_t> pixels(512 * 512);
  for (std::size_t index = 0; index < pixels.size(); ++index) pixels[index] = static_cast<std::uint8_t>(index * 7);
  window.model.openTemplate(*window.model.descriptor(portrait.id().rawValue, LuminanceGrid(512, 512, pixels)));
  window.model.conversation()->setMessages(fiftyMessages());
  for (auto _ : state) {
    benchmark::DoNotOptimize(window.model.currentDocument());
  }
}
BENCHMARK(BM_CurrentDocumentOfLargePicture)->Unit(benchmark::kMillisecond);

// Opening a stored 200-step recipe project with 50 messages, up to its new workspace.
void BM_OpenLongRecipeProject(benchmark::State& state) {
  Window window;
  auto project = std::make_shared<ZeltoProject>(QString("Longue recette"));
  project->setTemplateID(QString("recipe"));
  const std::string recipe = jsonText(nlohmann::json(longRecipe()));
  project->setParametersData(QByteArray::fromStdString(recipe));
  const std::vector<std::uint8_t> messages = encodeMessages(fiftyMessages());
  project->setMessagesData(
      QByteArray(reinterpret_cast<const char*>(messages.data()), static_cast<qsizetype>(messages.size())));
  for (auto _ : state) {
    window.model.open(project);
    benchmark::DoNotOptimize(window.model.workspace());
    state.PauseTiming();
    window.model.newProject();
    window.generator->runs.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenLongRecipeProject)->Unit(benchmark::kMillisecond);

}  // namespace zelto::mainViewModelBench
