#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include "ZeltoApp/Core/SecretStore.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Export/DesktopApplications.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Settings/EngineSettings.hpp"
#include "ZeltoApp/Settings/PrintSettings.hpp"
#include "ZeltoApp/Settings/SettingsView.hpp"

// The settings window opens from the menu and must appear at once, with its desktop look-ups
// (the desktop's MIME files for the 3MF default, its entries for Druvel); switching tabs and typing a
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

// A desktop as a user's holds it: 240 installed entries listed in their folder's MIME cache, 40
// entries of the user's own without a cache, a MIME database of a few hundred aliases and parents,
// and the user's `mimeapps.list`. The environment points at it while the object lives.
class PopulatedDesktop {
 public:
  PopulatedDesktop() {
    const std::filesystem::path root = folder_.path().toStdString();
    std::string cache = "[MIME Cache]\n";
    for (int index = 0; index < 240; ++index) {
      const std::string id = "org.example.App" + std::to_string(index) + ".desktop";
      const std::string type = "application/x-example-" + std::to_string(index);
      write(root / "system/applications" / id, entry("App " + std::to_string(index), type + ";text/plain;"));
      cache += type + "=" + id + ";\n";
    }
    cache += "model/3mf=org.example.App7.desktop;\n";
    write(root / "system/applications/mimeinfo.cache", cache);
    for (int index = 0; index < 40; ++index) {
      write(root / "home/applications" / ("user-" + std::to_string(index) + ".desktop"),
            entry("User " + std::to_string(index), "application/x-user-" + std::to_string(index) + ";"));
    }
    std::string aliases;
    std::string subclasses;
    for (int index = 0; index < 400; ++index) {
      aliases += "application/x-old-" + std::to_string(index) + " application/x-example-" +
                 std::to_string(index % 240) + "\n";
      subclasses += "application/x-example-" + std::to_string(index % 240) + " application/octet-stream\n";
    }
    write(root / "system/mime/aliases", aliases);
    write(root / "system/mime/subclasses", subclasses + "model/3mf application/zip\n");
    write(root / "config/mimeapps.list", "[Default Applications]\ntext/plain=user-3.desktop;\n");
    set("XDG_DATA_HOME", root / "home");
    set("XDG_DATA_DIRS", root / "system");
    set("XDG_CONFIG_HOME", root / "config");
    set("XDG_CONFIG_DIRS", root / "etc");
    // As a desktop stands between installations: no file changed in the last seconds, which a
    // look-up could not tell from a change in its own clock tick.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  }
  ~PopulatedDesktop() {
    for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
      qunsetenv(name);
    }
  }

 private:
  static std::string entry(const std::string& name, const std::string& types) {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=app %F\nMimeType=" + types + "\n";
  }
  static void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  static void set(const char* name, const std::filesystem::path& value) { qputenv(name, value.c_str()); }

  QTemporaryDir folder_;
};

// One switch into the tab given, from the tab before it, on a populated desktop: what a user waits
// for after a click on the tab.
void switchToTab(benchmark::State& state) {
  application();
  PopulatedDesktop desktop;
  Settings settings;
  SettingsView view(settings.store, settings.engines, settings.desktop);
  view.show();
  QCoreApplication::processEvents();
  const int target = static_cast<int>(state.range(0));
  const int before = (target + view.tabs().count() - 1) % view.tabs().count();
  for (auto _ : state) {
    state.PauseTiming();
    view.tabs().setCurrentIndex(before);
    view.repaint();
    state.ResumeTiming();
    view.tabs().setCurrentIndex(target);
    view.repaint();
  }
}
BENCHMARK(switchToTab)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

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
