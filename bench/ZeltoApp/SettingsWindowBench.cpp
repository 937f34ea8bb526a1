#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>

#include "ZeltoApp/Export/DesktopApplications.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Settings/EngineSettings.hpp"
#include "ZeltoApp/Settings/PrintSettings.hpp"
#include "ZeltoApp/Settings/SettingsView.hpp"
#include "ZeltoApp/Shell/SecretStore.hpp"
#include "ZeltoApp/Shell/UserDefaults.hpp"

// The settings window opens from the menu and must appear at once, with its desktop look-ups
// (`xdg-mime` for the 3MF default, the desktop entries for Druvel); switching tabs and typing a
// profile's name (which saves every profile) must keep up with the user.
namespace zelto::settingsWindowBench {

QApplication& application() {
  static int argc = 1;
  static char name[] = "SettingsWindowBench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

struct Settings {
  MemoryUserDefaults defaults;
  InMemorySecretStore secrets;
  XdgDesktopApplications desktop;
  PrintProfileStore store{defaults};
  EngineSettings engines{defaults, secrets, [](const EngineConfiguration&) { return nullptr; }};
};

void openWindow(benchmark::State& state) {
  application();
  Settings settings;
  for (auto _ : state) {
    SettingsView view(settings.store, settings.engines, settings.desktop);
    view.show();
    for (int index = 0; index < view.tabs().count(); ++index) view.tabs().setCurrentIndex(index);
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(view.height());
  }
}
BENCHMARK(openWindow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void switchTabs(benchmark::State& state) {
  application();
  Settings settings;
  SettingsView view(settings.store, settings.engines, settings.desktop);
  view.show();
  QCoreApplication::processEvents();
  int index = 0;
  for (auto _ : state) {
    index = (index + 1) % view.tabs().count();
    view.tabs().setCurrentIndex(index);
    view.repaint();
  }
}
BENCHMARK(switchTabs)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void nameKeystroke(benchmark::State& state) {
  application();
  Settings settings;
  for (int index = 1; index < 20; ++index) settings.store.duplicate();
  SettingsView view(settings.store, settings.engines, settings.desktop);
  view.tabs().setCurrentIndex(1);
  view.show();
  QCoreApplication::processEvents();
  QLineEdit& field = view.printTab().editor()->nameField();
  int count = 0;
  for (auto _ : state) {
    const bool typing = ++count % 2 != 0;
    QKeyEvent press(QEvent::KeyPress, typing ? Qt::Key_A : Qt::Key_Backspace, Qt::NoModifier,
                    typing ? QStringLiteral("a") : QString());
    QCoreApplication::sendEvent(&field, &press);
  }
}
BENCHMARK(nameKeystroke)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace zelto::settingsWindowBench
