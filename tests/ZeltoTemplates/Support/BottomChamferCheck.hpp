#pragma once

// The check shared by the templates that bevel their bottom edges by the printer profile's edge
// radius: the bevel's inset, measured on sections, equals the bounded distance.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto::testing {

inline PrintProfile edgeRadius(double radius, bool polyholes = false) {
  PrintProfile profile = PrintProfile::standard();
  profile.edgeRadius = radius;
  profile.polyholes = polyholes;
  return profile;
}

// How far the part reaches along +x at height z: just above the bed and higher up, the difference
// is the chamfer's inset.
inline double reachAt(const Solid& solid, double z) {
  const auto bounds = solid.section(Millimeters{z}).bounds();
  return bounds ? bounds->max.x.value : 0;
}

inline constexpr double justAbove = 1e-3;

struct ChamferCase {
  const char* name;
  std::function<Solid()> build;
  double chamfer;
  double above;  // a height above the bevel where the outline is whole
  int genus;
};

inline void PrintTo(const ChamferCase& c, std::ostream* out) { *out << c.name; }

inline void expectBoundedChamfer(const ChamferCase& c) {
  std::optional<Solid> built;
  ASSERT_EQ(refusalOf([&] { built = c.build(); }), "");
  const Solid& solid = *built;
  expectPrintableBody(solid, c.genus);
  // Polygon corners move a little further than the flats: a tolerance of 2 % of the chamfer.
  const double inset = c.chamfer > 0 ? c.chamfer - justAbove : 0;
  EXPECT_NEAR(reachAt(solid, c.above) - reachAt(solid, justAbove), inset, 0.02 * c.chamfer + 1e-6);
}

inline std::string chamferCaseName(const ::testing::TestParamInfo<ChamferCase>& info) {
  std::string name = info.param.name;
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

}  // namespace zelto::testing
