// The mechanisms from stored values to a mesh, as the application regenerates them while the user
// edits: validation, build and meshing through the catalogue descriptor. Every example, the gear
// with the most teeth the form allows, and the defaults with a bed bevel.
//
// Measured in Release on 6 of 8 cores while the machine's load average stood near 15 (runs vary
// by a factor of 2 under that load): defaults 0.8 to 2.2 ms (gear) and 3.7 to 4.9 ms (pulley), the
// same with a 0.4 mm bed bevel 3.2 to 4.2 and 4.8 to 5.5 ms, 150 teeth 5 to 6.5 ms, 150 teeth with
// a hub 77 to 130 ms, the slowest example 52 to 79 ms (60 teeth with a hub: gears with a hub are the
// only parts left with Booleans).
//
// Wheel, knob and hinge, with the load average near 20 (wall time about 2.5 times the CPU time),
// wall / CPU: wheel defaults 2.6 / 1.2 ms, bevelled 5.3 / 2.0 ms, slowest example 35 / 17 ms (the
// tyre groove's stack); knob defaults 20 / 8 ms, bevelled 27 / 10 ms. The hinge, whose leaves are
// drawn face by face, screw ways included, on one core (taskset -c 3), CPU: defaults 10.3 ms,
// examples 13.9, 2.1 and 25.9 ms (120 mm, 9 knuckles, 8 countersunk holes).

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "../Support/TemplateBench.hpp"

#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Mechanisms/GroovedPulley.hpp"
#include "ZeltoTemplates/Mechanisms/PrintInPlaceHinge.hpp"
#include "ZeltoTemplates/Mechanisms/RotaryKnob.hpp"
#include "ZeltoTemplates/Mechanisms/SpokedWheel.hpp"
#include "ZeltoTemplates/Mechanisms/SpurGear.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

namespace {

using namespace zelto;

using bench::validateBuildAndMesh;

template <class T>
void registerExamples(const char* name) {
  const TemplateDescriptor descriptor = TemplateDescriptor::forTemplate<T>();
  for (std::size_t i = 0; i < descriptor.examples().size(); ++i) {
    const ParameterValues values = descriptor.examples()[i];
    benchmark::RegisterBenchmark(
        (std::string(name) + "/example" + std::to_string(i + 1)).c_str(),
        [descriptor, values](benchmark::State& state) { validateBuildAndMesh(state, descriptor, values); })
        ->Unit(benchmark::kMillisecond);
  }
}

// 150 teeth, the form's defaults otherwise (225 mm across): the longest outline the form allows.
void gearOf150Teeth(benchmark::State& state) {
  validateBuildAndMesh<SpurGear>(state, {150, 1.5, 20, 8, ShaftProfile::round, 5, 0.5, false, 14, 6});
}
BENCHMARK(gearOf150Teeth)->Unit(benchmark::kMillisecond);

// 150 teeth of module 1 (152 mm across) with a hub, which the gear takes with Booleans.
void gearOf150TeethWithHub(benchmark::State& state) {
  validateBuildAndMesh<SpurGear>(state, {150, 1, 20, 8, ShaftProfile::round, 8, 0.5, true, 20, 8});
}
BENCHMARK(gearOf150TeethWithHub)->Unit(benchmark::kMillisecond);

// The defaults with their bed edges bevelled by a 0.4 mm edge radius.
void bevelledDefaults(benchmark::State& state) {
  PrintProfile profile = PrintProfile::standard();
  profile.edgeRadius = 0.4;
  const TemplateDescriptor descriptors[] = {
      TemplateDescriptor::forTemplate<SpurGear>(), TemplateDescriptor::forTemplate<GroovedPulley>(),
      TemplateDescriptor::forTemplate<SpokedWheel>(), TemplateDescriptor::forTemplate<RotaryKnob>()};
  const TemplateDescriptor& descriptor = descriptors[static_cast<std::size_t>(state.range(0))];
  validateBuildAndMesh(state, descriptor, descriptor.schema().defaults(), profile);
}
BENCHMARK(bevelledDefaults)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool registered = [] {
  registerExamples<SpurGear>("gear");
  registerExamples<GroovedPulley>("pulley");
  registerExamples<SpokedWheel>("wheel");
  registerExamples<RotaryKnob>("knob");
  registerExamples<PrintInPlaceHinge>("hinge");
  return true;
}();

}  // namespace
