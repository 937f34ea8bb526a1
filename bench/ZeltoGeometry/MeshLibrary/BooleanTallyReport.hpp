#pragma once

// The Boolean tally of a benchmark's timed loop as its counters, per iteration: the calls left to
// corefinement by cause ("handOff.<cause>", "handOffs"), the calls the core decided ("byCore", of
// which "byCoreApart" once scaled apart), the steps of the core's batches moved apart ("stepsApart"),
// the time of each stage ("ms.<stage>") and of all of them ("ms.booleans"), with results kept exact
// and refusals.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "ZeltoGeometry/MeshLibrary/BooleanTally.hpp"

namespace zelto::bench {

class TallyReport {
 public:
  explicit TallyReport(benchmark::State& state) : state_(state) { meshlib::BooleanTally::reset(); }
  TallyReport(const TallyReport&) = delete;
  TallyReport& operator=(const TallyReport&) = delete;
  ~TallyReport() {
    using Tally = meshlib::BooleanTally;
    const Tally::Figures figures = Tally::figures();
    const double iterations = std::max<double>(1.0, static_cast<double>(state_.iterations()));
    for (std::size_t i = 0; i < figures.handOffs.size(); ++i) {
      if (figures.handOffs[i] == 0) continue;
      state_.counters[std::string("handOff.") + Tally::nameOf(static_cast<Tally::HandOff>(i))] =
          static_cast<double>(figures.handOffs[i]) / iterations;
    }
    state_.counters["handOffs"] = static_cast<double>(figures.handOffCount()) / iterations;
    state_.counters["byCore"] = static_cast<double>(figures.byCore) / iterations;
    if (figures.byCoreApart > 0) state_.counters["byCoreApart"] = static_cast<double>(figures.byCoreApart) / iterations;
    if (figures.stepsApart > 0) state_.counters["stepsApart"] = static_cast<double>(figures.stepsApart) / iterations;
    double booleans = 0;
    for (std::size_t i = 1; i < figures.milliseconds.size(); ++i) {
      state_.counters[std::string("ms.") + Tally::nameOf(static_cast<Tally::Stage>(i))] =
          figures.milliseconds[i] / iterations;
      booleans += figures.milliseconds[i];
    }
    state_.counters["ms.booleans"] = booleans / iterations;
    if (figures.exactResults > 0) state_.counters["exactResults"] = static_cast<double>(figures.exactResults);
    if (figures.refusals > 0) state_.counters["refusals"] = static_cast<double>(figures.refusals);
  }

 private:
  benchmark::State& state_;
};

}  // namespace zelto::bench
