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
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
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

// A wide edge radius bounded by the part's own measures to `bevel`: one body whose section just above
// the bevel is the sharp part's, while the section on the bed is smaller.
template <class T>
void expectBevelBoundedTo(const typename T::Parameters& parameters, const PrintProfile& rounded, double bevel) {
  const Solid part = T::makeSolid(parameters, rounded);
  const Solid sharp = T::makeSolid(parameters, PrintProfile::standard());
  expectPrintableBody(part, 1);
  EXPECT_NEAR(part.section(bevel + 0.01).signedArea().value, sharp.section(bevel + 0.01).signedArea().value, 1e-6);
  EXPECT_LT(part.section(0.01).signedArea().value, sharp.section(0.01).signedArea().value - 1);
}

// Drawn as a section of its own, the part's bevel of `radius` is the one the kernel's chamfer makes.
template <class T>
void expectBevelIsTheKernelChamfer(const typename T::Parameters& parameters, double radius) {
  const Solid sharp = T::makeSolid(parameters, PrintProfile::standard());
  expectSameVolume(T::makeSolid(parameters, edgeRadius(radius)), chamferingBottom(sharp, Millimeters{radius}));
}

inline std::string chamferCaseName(const ::testing::TestParamInfo<ChamferCase>& info) {
  std::string name = info.param.name;
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

}  // namespace zelto::testing
