// Every template of the catalogue, checked as the application and the tool server use it: through
// its descriptor, from stored values to a printable solid.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ZeltoTemplates/Support/RegisteredTemplates.hpp"

namespace zelto {

namespace templateConformanceTests {

bool hasBlockingIssue(const std::vector<ValidationIssue>& issues) {
  return std::any_of(issues.begin(), issues.end(), [](const ValidationIssue& issue) {
    return issue.severity == ValidationIssue::Severity::blocking;
  });
}

class TemplateConformanceTests : public testing::RegisteredTemplateTest {};

// Triangles lower than this over their longest side are needles: slicers drop or mend them, and
// normals taken from them point anywhere.
constexpr double lowestTriangle = 1e-5;

// The triangles of `mesh` lower than `lowestTriangle`, their corners read as the file gives them;
// the first few are described in `where`.
std::size_t needleCount(const Mesh& mesh, std::string& where) {
  std::size_t needles = 0;
  for (const auto& t : mesh.triangles) {
    std::array<std::array<double, 3>, 3> p{};
    for (int k = 0; k < 3; ++k) {
      for (int axis = 0; axis < 3; ++axis) p[k][axis] = mesh.vertices[t[k]][axis];
    }
    const auto side = [&](int from, int to, int axis) { return p[to][axis] - p[from][axis]; };
    double longest = 0;
    for (int k = 0; k < 3; ++k) {
      longest =
          std::max(longest, std::hypot(side(k, (k + 1) % 3, 0), side(k, (k + 1) % 3, 1), side(k, (k + 1) % 3, 2)));
    }
    const double cx = side(0, 1, 1) * side(0, 2, 2) - side(0, 1, 2) * side(0, 2, 1);
    const double cy = side(0, 1, 2) * side(0, 2, 0) - side(0, 1, 0) * side(0, 2, 2);
    const double cz = side(0, 1, 0) * side(0, 2, 1) - side(0, 1, 1) * side(0, 2, 0);
    if (!(std::hypot(cx, cy, cz) < lowestTriangle * longest)) continue;
    if (++needles <= 3) {
      where += " (" + std::to_string(p[0][0]) + ", " + std::to_string(p[0][1]) + ", " + std::to_string(p[0][2]) +
               ") to " + std::to_string(longest) + " mm;";
    }
  }
  return needles;
}

// The form names exactly the parameters the template reads: its defaults read as the template's
// parameters, and without any one of its fields they no longer do. Values that do not read are
// described by the template's bare name.
TEST_P(TemplateConformanceTests, TheFormNamesExactlyTheParametersTheTemplateReads) {
  const ParameterValues defaults = descriptor.schema().defaults();
  ASSERT_NE(descriptor.shortDescription(defaults), descriptor.localizedName());
  for (const ParameterField& field : descriptor.schema().fields) {
    ParameterValues values = defaults;
    values.set(field.key, std::nullopt);
    EXPECT_EQ(descriptor.shortDescription(values), descriptor.localizedName()) << field.key;
  }
}

TEST_P(TemplateConformanceTests, TheFormDefaultsAreReadableAndValid) {
  const std::vector<ValidationIssue> issues =
      descriptor.validate(descriptor.schema().defaults(), PrintProfile::standard());
  EXPECT_FALSE(hasBlockingIssue(issues));
}

TEST_P(TemplateConformanceTests, EveryExampleIsStoredAndTitled) {
  EXPECT_FALSE(descriptor.examples().empty());
  EXPECT_EQ(descriptor.exampleTitles().size(), descriptor.examples().size());
}

// The defaults first, unless an example repeats them, then every example: what a user sees when
// opening the template or one of its examples.
std::vector<std::pair<std::string, ParameterValues>> shownValueSets(const TemplateDescriptor& descriptor) {
  const std::vector<ParameterValues>& examples = descriptor.examples();
  std::vector<std::pair<std::string, ParameterValues>> sets;
  const ParameterValues defaults = descriptor.schema().defaults();
  if (std::find(examples.begin(), examples.end(), defaults) == examples.end()) {
    sets.emplace_back("defaults", defaults);
  }
  for (std::size_t i = 0; i < examples.size(); ++i) {
    sets.emplace_back("example " + std::to_string(i + 1), examples[i]);
  }
  return sets;
}

// The templates that lay several parts out on the bed on purpose; every other one prints as one
// connected body.
bool makesSeveralParts(const TemplateDescriptor& descriptor) {
  static const std::set<std::string> identifiers{
      "box.lid",       // the box and its lid side by side
      "box.hinged",    // the box upright, the lid upside down beside it
      "home.planter",  // the pot and its saucer
      "bricks.box",    // the box and its lid
      "mech.hinge",    // two leaves printed apart by the fit clearance
  };
  return identifiers.contains(descriptor.id().rawValue);
}

// Validates, builds and checks every shown value set as the workspace would, the mesh as a slicer
// reads it: equal positions are one vertex there.
void expectEveryValueSetPrintable(const TemplateDescriptor& descriptor, const PrintProfile& profile) {
  for (const auto& [name, values] : shownValueSets(descriptor)) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(hasBlockingIssue(descriptor.validate(values, profile)));
    const Solid solid = descriptor.build(values, profile);
    ASSERT_FALSE(solid.isEmpty());
    const Mesh mesh = solid.toMesh();
    EXPECT_TRUE(mesh.isClosedManifold());
    EXPECT_FALSE(mesh.hasZeroAreaTriangle());
    std::string needles;
    EXPECT_EQ(needleCount(mesh, needles), 0u) << needles;
    if (!makesSeveralParts(descriptor)) {
      EXPECT_EQ(mesh.bodies().size(), 1u);
    }
    EXPECT_GT(solid.volume().value, 0.0);
    const std::optional<BoundingBox> bounds = solid.boundingBox();
    ASSERT_TRUE(bounds.has_value());
    EXPECT_NEAR(bounds->min.z.value, 0.0, 1e-9);
  }
}

TEST_P(TemplateConformanceTests, EveryValueSetBuildsAPrintableBodyOnTheBed) {
  expectEveryValueSetPrintable(descriptor, PrintProfile::standard());
}

// A value for `field` drawn evenly from its range (lengths on their step), options and toggles.
ParameterValue randomValue(const ParameterField& field, std::mt19937& random) {
  const auto within = [&random](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  using Kind = ParameterField::Kind;
  return std::visit(
      [&](const auto& kind) {
        using Payload = std::decay_t<decltype(kind)>;
        if constexpr (std::is_same_v<Payload, Kind::Length>) {
          const double steps = std::floor((kind.range.upperBound - kind.range.lowerBound) / kind.step);
          const double taken = std::floor(within(0, steps + 1));
          return ParameterValue::length(
              Millimeters(std::min(kind.range.lowerBound + taken * kind.step, kind.range.upperBound)));
        } else if constexpr (std::is_same_v<Payload, Kind::Integer>) {
          return ParameterValue::integer(
              std::uniform_int_distribution<std::int64_t>(kind.range.lowerBound, kind.range.upperBound)(random));
        } else if constexpr (std::is_same_v<Payload, Kind::Toggle>) {
          return ParameterValue::toggle(random() % 2 == 0);
        } else if constexpr (std::is_same_v<Payload, Kind::Choice>) {
          return ParameterValue::choice(kind.options.at(random() % kind.options.size()).id);
        } else {
          return ParameterValue::angle(Degrees(within(kind.range.lowerBound, kind.range.upperBound)));
        }
      },
      field.kind.payload());
}

std::string valueText(const ParameterValue& value) {
  return std::visit(
      [](const auto& payload) {
        using Payload = std::decay_t<decltype(payload)>;
        if constexpr (std::is_same_v<Payload, std::string>) {
          return payload;
        } else if constexpr (std::is_same_v<Payload, bool>) {
          return std::string(payload ? "true" : "false");
        } else if constexpr (std::is_same_v<Payload, std::int64_t>) {
          return std::to_string(payload);
        } else {
          return std::to_string(payload.value);
        }
      },
      value.payload());
}

// Value sets drawn at random from every field's range until a few pass validation: what users
// reach by moving sliders, beyond the shown examples. The draws are seeded by the template's
// position, so that a failure repeats.
TEST_P(TemplateConformanceTests, RandomValidValueSetsLeaveNoNeedles) {
  constexpr int wanted = 3;
  constexpr int draws = 400;
  std::mt19937 random(static_cast<std::uint32_t>(GetParam()) + 1);
  int built = 0;
  for (int draw = 0; draw < draws && built < wanted; ++draw) {
    ParameterValues values;
    for (const ParameterField& field : descriptor.schema().fields) values.set(field.key, randomValue(field, random));
    if (hasBlockingIssue(descriptor.validate(values, PrintProfile::standard()))) continue;
    ++built;
    std::string set;
    for (const auto& [key, value] : values.storage) set += " " + key + "=" + valueText(value);
    SCOPED_TRACE(set);
    const Mesh mesh = descriptor.build(values, PrintProfile::standard()).toMesh();
    EXPECT_TRUE(mesh.isClosedManifold());
    std::string needles;
    EXPECT_EQ(needleCount(mesh, needles), 0u) << needles;
  }
  EXPECT_GT(built, 0);
}

// The profile settings that change most builds: bevelled bottom edges, polygonal and compensated
// holes.
TEST_P(TemplateConformanceTests, EveryValueSetBuildsWithBevelledEdgesAndCompensatedPolyholes) {
  PrintProfile profile = PrintProfile::standard();
  profile.edgeRadius = 1;
  profile.polyholes = true;
  profile.holeCompensation = Millimeters(0.2);
  expectEveryValueSetPrintable(descriptor, profile);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, TemplateConformanceTests, testing::registeredPositions(), testing::positionName);

}  // namespace templateConformanceTests
}  // namespace zelto
