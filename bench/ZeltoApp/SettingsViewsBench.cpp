// The settings views as a window first shows them and as they follow the shared engine settings:
// the Intelligence tab built and laid out, the start screen with a dozen suggestions built and laid
// out, and one refresh and repaint of the tab, which reads the keyring once per engine.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include "ZeltoApp/Core/ConversationViewModel.hpp"
#include "ZeltoApp/Core/SecretStore.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Export/DesktopApplications.hpp"
#include "ZeltoApp/Settings/EmptyStateView.hpp"
#include "ZeltoApp/Settings/EngineSettings.hpp"
#include "ZeltoApp/Settings/IntelligenceSettings.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::settingsViewsBench {

// Widgets need an application; the benchmarks draw offscreen, in a home folder of their own (the
// tool-server section looks for the shared folder there).
QApplication& application() {
  static QTemporaryDir home;
  static int argc = 1;
  static char name[] = "SettingsViewsBench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::setenv("HOME", home.path().toLocal8Bit().constData(), 1);
  static QApplication instance(argc, argv);
  return instance;
}

// Nothing to do with assistants here: the settings never make one.
class NoDesktop final : public DesktopApplications {
 public:
  std::optional<DesktopApplication> defaultApplication(std::string_view) override { return std::nullopt; }
  std::optional<DesktopApplication> application(const std::filesystem::path&) override { return std::nullopt; }
  std::optional<DesktopApplication> findApplication(std::string_view) override { return std::nullopt; }
  void open(const std::vector<std::filesystem::path>&, const DesktopApplication&) override {}
  void openWithDefault(const std::filesystem::path&) override {}
  void reveal(const std::filesystem::path&) override {}
};

struct Settings {
  MemoryUserDefaults defaults;
  InMemorySecretStore secrets;
  NoDesktop desktop;
  EngineSettings engines{defaults, secrets, [](const EngineConfiguration&) { return nullptr; }};

  Settings() { engines.setClaudeKey("sk-ant-bench"); }
};

void intelligenceTabBuildAndFirstLayout(benchmark::State& state) {
  application();
  Settings settings;
  for (auto _ : state) {
    IntelligenceSettings tab(settings.engines, settings.desktop);
    tab.resize(640, 900);
    tab.show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(tab.sizeHint());
  }
}
BENCHMARK(intelligenceTabBuildAndFirstLayout)->Unit(benchmark::kMillisecond);

void startScreenWithTwelveSuggestionsBuildAndFirstLayout(benchmark::State& state) {
  application();
  std::vector<Suggestion> suggestions;
  const std::vector<TemplateDescriptor>& templates = TemplateRegistry::all();
  for (std::size_t index = 0; index < 12; ++index) {
    const TemplateDescriptor& descriptor = templates.at(index % templates.size());
    suggestions.push_back(
        Suggestion{descriptor.id().rawValue + "-0", LocalizedText(descriptor.id().rawValue), descriptor, {}});
  }
  ConversationViewModel conversation({}, ConversationState::empty());
  for (auto _ : state) {
    EmptyStateView view(suggestions, conversation, AssistantAvailability::available, AssistantEngine::onDevice);
    view.resize(1000, 760);
    view.show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(view.sizeHint());
  }
}
BENCHMARK(startScreenWithTwelveSuggestionsBuildAndFirstLayout)->Unit(benchmark::kMillisecond);

void intelligenceTabRefreshAndRepaint(benchmark::State& state) {
  application();
  Settings settings;
  IntelligenceSettings tab(settings.engines, settings.desktop);
  tab.resize(640, 900);
  tab.show();
  QCoreApplication::processEvents();
  // Painted into an image of the window's size, so that every child is drawn whatever the
  // platform does with exposure.
  QImage image(tab.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    tab.refresh();
    tab.render(&image);
  }
}
BENCHMARK(intelligenceTabRefreshAndRepaint)->Unit(benchmark::kMillisecond);

}  // namespace zelto::settingsViewsBench
