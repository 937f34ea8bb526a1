// The printer-profile store with a user who keeps 50 printers: writing the list to the settings
// file (encoding, write and flush to the disk), starting over that file, and one edit in memory.

#include <benchmark/benchmark.h>

#include <memory>

#include <QTemporaryDir>

#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"

namespace zelto::printProfileStoreBench {

constexpr int profileCount = 50;

// The settings file lives in a home folder of its own, made once for the whole program.
void useTemporaryHome() {
  static const auto home = [] {
    auto folder = std::make_unique<QTemporaryDir>();
    qputenv("HOME", folder->path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    return folder;
  }();
  benchmark::DoNotOptimize(home.get());
}

// Fills the store with calibrated profiles of varied settings, as a real list would hold.
void fill(PrintProfileStore& store) {
  while (store.profiles().size() < profileCount) {
    const NamedPrintProfile copy = store.duplicate();
    PrintProfile settings = copy.settings;
    settings.nozzleDiameter = 0.2 + 0.05 * static_cast<double>(store.profiles().size() % 8);
    settings.bedWidth = 180.0 + static_cast<double>(store.profiles().size());
    store.update(copy.id, settings);
    store.applyCalibration(copy.id, Millimeters(0.1), Millimeters(0.15));
  }
}

void BM_SaveToSettingsFile(benchmark::State& state) {
  useTemporaryHome();
  QSettingsUserDefaults defaults;
  PrintProfileStore store(defaults);
  fill(store);
  for (auto _ : state) store.save();
  state.counters["bytes"] = static_cast<double>(defaults.data("printProfiles")->size());
}
BENCHMARK(BM_SaveToSettingsFile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StartOverSettingsFile(benchmark::State& state) {
  useTemporaryHome();
  QSettingsUserDefaults defaults;
  {
    PrintProfileStore store(defaults);
    fill(store);
  }
  for (auto _ : state) {
    const PrintProfileStore store(defaults);
    benchmark::DoNotOptimize(store.profiles().size());
  }
}
BENCHMARK(BM_StartOverSettingsFile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_UpdateInMemory(benchmark::State& state) {
  MemoryUserDefaults defaults;
  PrintProfileStore store(defaults);
  fill(store);
  const QUuid id = store.profiles().at(profileCount / 2).id;
  PrintProfile settings = store.profiles().at(profileCount / 2).settings;
  for (auto _ : state) {
    // A real change every time, so that every pass writes.
    settings.layerHeight = settings.layerHeight.value == 0.2 ? 0.28 : 0.2;
    store.update(id, settings);
  }
}
BENCHMARK(BM_UpdateInMemory)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace zelto::printProfileStoreBench
