#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Support/SolidChecks.hpp"
#include "ZeltoGeometry/Tessellation.hpp"

#include "ZeltoTemplates/Model/FunctionalDimension.hpp"
#include "ZeltoTemplates/Model/ParameterSchema.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Model/ValidationIssue.hpp"

namespace zelto::testing {

// The standard profile with some settings changed.
inline PrintProfile profileWith(void (*change)(PrintProfile&)) {
  PrintProfile profile = PrintProfile::standard();
  change(profile);
  return profile;
}

// The standard profile cutting polyholes widened by `compensation`, behind a nozzle of `nozzle`.
inline PrintProfile polyholeProfile(double compensation, double nozzle = 0.4) {
  PrintProfile profile = PrintProfile::standard();
  profile.polyholes = true;
  profile.holeCompensation = Millimeters(compensation);
  profile.nozzleDiameter = Millimeters(nozzle);
  return profile;
}

// The standard profile widening its round holes by `compensation`.
inline PrintProfile roundHoleProfile(double compensation) {
  PrintProfile profile = PrintProfile::standard();
  profile.holeCompensation = Millimeters(compensation);
  return profile;
}

// Issues as "field: message (severity)", for readable comparisons.
inline std::vector<std::string> issueLines(const std::vector<ValidationIssue>& issues) {
  std::vector<std::string> lines;
  for (const ValidationIssue& issue : issues) {
    lines.push_back(issue.field.value_or("-") + ": " + issue.message.key() + " (" +
                    std::string(rawValue(issue.severity)) + ")");
  }
  return lines;
}

using Lines = std::vector<std::string>;

// A form's fields in order, each as "key label section".
inline Lines fieldsWithSections(const ParameterSchema& schema) {
  Lines fields;
  for (const ParameterField& field : schema.fields) {
    fields.push_back(field.key + " " + field.label.key() + " " + field.section->key());
  }
  return fields;
}

// A dimension of one feature, in one view, showing the value of `parameter`: neither a span over
// repeats nor measured from a round feature's axis, and without a suffix.
inline FunctionalDimension singleDimension(Vector3D from, Vector3D to, FunctionalDimension::Axis axis,
                                           FunctionalDimension::View view, std::string parameter,
                                           std::optional<FunctionalDimension::Symbol> symbol = std::nullopt,
                                           bool isAuxiliary = false) {
  return {from, to, axis, {view}, 1, isAuxiliary, std::move(parameter), false, false, false, symbol, std::nullopt};
}

// A schema's defaults read as the template's parameters.
template <class Shape>
typename Shape::Parameters defaultParameters() {
  return Shape::schema().defaults().template decode<typename Shape::Parameters>();
}

// The defaults with one change made to them.
template <class Shape>
typename Shape::Parameters changedDefaults(void (*change)(typename Shape::Parameters&)) {
  typename Shape::Parameters p = defaultParameters<Shape>();
  change(p);
  return p;
}

// The area of the standard tessellation's polygon for a circle of `radius`.
inline double standardCircleArea(double radius) {
  return polygonArea(static_cast<double>(Tessellation::standard.segmentsForRadius(radius)), radius);
}

// What a user checks first: one closed manifold body of the expected genus resting on z = 0.
inline void expectPrintableBody(const Solid& solid, int genus) {
  expectClosedSolid(solid);
  EXPECT_EQ(solid.genus(), genus);
  const auto box = solid.boundingBox();
  ASSERT_TRUE(box.has_value());
  EXPECT_NEAR(box->min.z.value, 0, 1e-9);
}

// A wall rule about the compensated hole, checked on both sides of its limit. With `sound` the
// values raise no `issue` and build one closed body of `genus`. With `pierced` validation blocks
// them with `issue`; built anyway, they come apart or a hole opens through its wall (another
// genus), unless the kernel refuses them outright.
template <typename Shape>
void expectHoleWallLimit(const typename Shape::Parameters& parameters, const PrintProfile& sound,
                         const PrintProfile& pierced, const std::string& issue, int genus) {
  const auto raises = [&](const PrintProfile& profile) {
    const Lines lines = issueLines(parameters.validationIssues(profile));
    return std::find(lines.begin(), lines.end(), issue) != lines.end();
  };
  EXPECT_FALSE(raises(sound));
  expectPrintableBody(Shape::makeSolid(parameters, sound), genus);
  EXPECT_TRUE(raises(pierced));
  try {
    const Solid broken = Shape::makeSolid(parameters, pierced);
    EXPECT_TRUE(broken.toMesh().bodies().size() != 1 || broken.genus() != genus);
  } catch (const GeometryError&) {
  }
}

}  // namespace zelto::testing
