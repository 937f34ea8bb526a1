#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoGeometry/RegularPolyhedron.hpp"

namespace zelto {

TEST(RegularPolyhedron, RawValuesAndFaceCounts) {
  const char* names[] = {"tetrahedron", "cube", "octahedron", "dodecahedron", "icosahedron"};
  const int faces[] = {4, 6, 8, 12, 20};
  for (std::size_t i = 0; i < allRegularPolyhedra.size(); ++i) {
    const RegularPolyhedron kind = allRegularPolyhedra[i];
    EXPECT_EQ(rawValue(kind), names[i]);
    EXPECT_EQ(regularPolyhedronFromRawValue(names[i]), kind);
    EXPECT_EQ(faceCount(kind), faces[i]);
    EXPECT_EQ(nlohmann::json(kind), names[i]);
    EXPECT_EQ(nlohmann::json(names[i]).get<RegularPolyhedron>(), kind);
  }
  EXPECT_EQ(regularPolyhedronFromRawValue("Cube"), std::nullopt);
  EXPECT_EQ(regularPolyhedronFromRawValue(""), std::nullopt);
  EXPECT_THROW(nlohmann::json("Cube").get<RegularPolyhedron>(), DecodingError);
  EXPECT_THROW(nlohmann::json(3).get<RegularPolyhedron>(), DecodingError);
}

}  // namespace zelto
