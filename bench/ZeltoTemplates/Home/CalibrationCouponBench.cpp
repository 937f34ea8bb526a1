// The calibration coupon from its form's defaults to a mesh, as the calibration makes it:
// validation, build and meshing through the catalogue descriptor, with the standard profile and with
// bevelled edges and polyholes. Each run is expected to stay within 250 ms in a Release build.
//
// Measured in Release on 6 shared cores (load average about 13): standard profile 236 ms, 1 mm bevel
// with polyholes 248 ms (means of 5 runs). Bevelling the holed plate as a whole instead of each hole
// took 1.7 s for the second.

#include <benchmark/benchmark.h>

#include "../Support/TemplateBench.hpp"

#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Home/CalibrationCoupon.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

namespace {

using namespace zelto;

void standardCoupon(benchmark::State& state) {
  bench::validateBuildAndMeshDefaults<CalibrationCoupon>(state, PrintProfile::standard());
}
BENCHMARK(standardCoupon)->Unit(benchmark::kMillisecond);

// A 1 mm bevel under the plate and every hole a polyhole.
void bevelledPolyholeCoupon(benchmark::State& state) {
  PrintProfile profile = PrintProfile::standard();
  profile.edgeRadius = 1;
  profile.polyholes = true;
  bench::validateBuildAndMeshDefaults<CalibrationCoupon>(state, profile);
}
BENCHMARK(bevelledPolyholeCoupon)->Unit(benchmark::kMillisecond);

}  // namespace
