// The road from stored values to a mesh for every example of the plain shape templates, through
// their descriptors: validation, build and meshing, with the standard profile and with one that
// chamfers the bottom edges by 1 mm and prints holes as polyholes.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Shapes/BlockShape.hpp"
#include "ZeltoTemplates/Shapes/CapsuleShape.hpp"
#include "ZeltoTemplates/Shapes/ConeShape.hpp"
#include "ZeltoTemplates/Shapes/CylinderShape.hpp"
#include "ZeltoTemplates/Shapes/DraftedExtrusion.hpp"
#include "ZeltoTemplates/Shapes/EllipsoidShape.hpp"
#include "ZeltoTemplates/Shapes/FlatRingShape.hpp"
#include "ZeltoTemplates/Shapes/FrustumShape.hpp"
#include "ZeltoTemplates/Shapes/HexagonalPrismShape.hpp"
#include "ZeltoTemplates/Shapes/ProfileExtrusion.hpp"
#include "ZeltoTemplates/Shapes/ProfileRevolution.hpp"
#include "ZeltoTemplates/Shapes/PyramidShape.hpp"
#include "ZeltoTemplates/Shapes/SphereShape.hpp"
#include "ZeltoTemplates/Shapes/StructuralProfile.hpp"
#include "ZeltoTemplates/Shapes/TriangularPrismShape.hpp"
#include "ZeltoTemplates/Shapes/TubeShape.hpp"
#include "ZeltoTemplates/Shapes/WedgeShape.hpp"

namespace {

using namespace zelto;

void buildAndMesh(benchmark::State& state, const TemplateDescriptor& descriptor, const ParameterValues& values,
                  const PrintProfile& profile) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(descriptor.validate(values, profile));
    const Mesh mesh = descriptor.build(values, profile).toMesh();
    benchmark::DoNotOptimize(mesh.triangles.data());
  }
  state.counters["triangles"] = static_cast<double>(descriptor.build(values, profile).triangleCount());
}

PrintProfile chamferingPolyholes() {
  PrintProfile profile = PrintProfile::standard();
  profile.edgeRadius = 1;
  profile.polyholes = true;
  return profile;
}

const bool registered = [] {
  const std::vector<TemplateDescriptor> shapes = {
      TemplateDescriptor::forTemplate<BlockShape>(),          TemplateDescriptor::forTemplate<WedgeShape>(),
      TemplateDescriptor::forTemplate<CylinderShape>(),       TemplateDescriptor::forTemplate<ConeShape>(),
      TemplateDescriptor::forTemplate<FrustumShape>(),        TemplateDescriptor::forTemplate<TubeShape>(),
      TemplateDescriptor::forTemplate<FlatRingShape>(),       TemplateDescriptor::forTemplate<SphereShape>(),
      TemplateDescriptor::forTemplate<CapsuleShape>(),        TemplateDescriptor::forTemplate<EllipsoidShape>(),
      TemplateDescriptor::forTemplate<HexagonalPrismShape>(), TemplateDescriptor::forTemplate<TriangularPrismShape>(),
      TemplateDescriptor::forTemplate<PyramidShape>(),        TemplateDescriptor::forTemplate<ProfileExtrusion>(),
      TemplateDescriptor::forTemplate<DraftedExtrusion>(),    TemplateDescriptor::forTemplate<ProfileRevolution>(),
      TemplateDescriptor::forTemplate<StructuralProfile>(),
  };
  const std::pair<const char*, PrintProfile> profiles[] = {{"standard", PrintProfile::standard()},
                                                           {"edge1-polyholes", chamferingPolyholes()}};
  for (const TemplateDescriptor& descriptor : shapes) {
    for (std::size_t i = 0; i < descriptor.examples().size(); ++i) {
      for (const auto& [profileName, profile] : profiles) {
        const std::string name = descriptor.id().rawValue + "/example" + std::to_string(i + 1) + "/" + profileName;
        benchmark::RegisterBenchmark(name.c_str(), buildAndMesh, descriptor, descriptor.examples()[i], profile)
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
  return true;
}();

}  // namespace
