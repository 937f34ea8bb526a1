// The cheap proof that a stack of sections cannot cross itself, against the general check, on the
// parts the catalogue builds (defaults and examples, with sharp and bevelled bed edges): where the proof says a part's mesh is free of crossings, the
// general check must say so too, and the bored gear, drawn as one stack, is proved.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "ZeltoGeometry/ManifoldHandle.hpp"
#include "ZeltoGeometry/MeshLibrary/InexactBooleanPass.hpp"
#include "ZeltoGeometry/MeshLibrary/RingStackCheck.hpp"
#include "ZeltoGeometry/MeshLibrary/SolidObject.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto {
namespace templateCrossingProofTests {

const meshlib::TriangleMesh& meshOf(const Solid& solid) {
  return meshlib::resultOf(*solid.handle()->pointer()).mesh;
}

PrintProfile bevelled() {
  PrintProfile profile = PrintProfile::standard();
  profile.edgeRadius = Millimeters(0.6);
  return profile;
}

TEST(TemplateCrossingProof, NeverProvesAPartTheGeneralCheckFindsCrossing) {
  int proven = 0;
  for (const PrintProfile& profile : {PrintProfile::standard(), bevelled()}) {
    for (const TemplateDescriptor& descriptor : TemplateRegistry::all()) {
      std::vector<ParameterValues> sets{descriptor.schema().defaults()};
      sets.insert(sets.end(), descriptor.examples().begin(), descriptor.examples().end());
      for (std::size_t set = 0; set < sets.size(); ++set) {
        SCOPED_TRACE(descriptor.id().rawValue + " " + std::to_string(set) +
                     (profile.edgeRadius > Millimeters::zero ? " bevelled" : ""));
        const Solid solid = descriptor.build(sets[set], profile);
        const meshlib::TriangleMesh& mesh = meshOf(solid);
        if (meshlib::RingStackCheck::provesFreeOfCrossings(mesh)) {
          ++proven;
          EXPECT_TRUE(meshlib::InexactBooleanPass::isFreeOfCrossings(mesh));
        }
      }
    }
  }
  EXPECT_GT(proven, 0);
}

TEST(TemplateCrossingProof, ProvesTheBoredGear) {
  const TemplateDescriptor gear = *TemplateRegistry::descriptor(TemplateID("mech.gear"));
  for (const int teeth : {12, 40, 97}) {
    SCOPED_TRACE(teeth);
    ParameterValues values = gear.schema().defaults();
    values.set("teeth", ParameterValue::integer(teeth));
    const Solid solid = gear.build(values, PrintProfile::standard());
    const meshlib::TriangleMesh& mesh = meshOf(solid);
    EXPECT_TRUE(meshlib::RingStackCheck::provesFreeOfCrossings(mesh));
    EXPECT_TRUE(meshlib::InexactBooleanPass::isFreeOfCrossings(mesh));
  }
}

}  // namespace templateCrossingProofTests
}  // namespace zelto
