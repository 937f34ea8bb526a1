// The Gridfinity label: form, checks, texts and the plates it builds, blank or engraved.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ZeltoGeometry/Support/SolidChecks.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Storage/GridfinityLabel.hpp"
#include "ZeltoTemplates/Support/GridfinityTestSupport.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace gridfinityLabelTests {

using namespace zelto::testing;
using Parameters = GridfinityLabel::Parameters;

Solid buildLabel(const Parameters& parameters) {
  return GridfinityLabel::makeSolid(parameters, PrintProfile::standard());
}

TEST(GridfinityLabelTests, IdentityAndForm) {
  EXPECT_EQ(GridfinityLabel::id().rawValue, "gridfinity.label");
  EXPECT_EQ(GridfinityLabel::family(), TemplateFamily::storage);
  EXPECT_EQ(GridfinityLabel::level(), 4);
  EXPECT_EQ(GridfinityLabel::symbolName(), "tag");
  EXPECT_EQ(recordKeys<Parameters>(),
            (std::vector<std::string>{"unitsX", "wallThickness", "tabDepth", "thickness", "marking"}));
  EXPECT_EQ(defaultParameters<GridfinityLabel>(), (Parameters{2, 1.2, 12, 1.2, "none"}));
  EXPECT_EQ(GridfinityLabel::examples().front(), defaultParameters<GridfinityLabel>());
  const ParameterSchema schema = GridfinityLabel::schema();
  const ParameterField& marking = schema.fields[4];
  const auto* choice = std::get_if<ParameterField::Kind::Choice>(&marking.kind.payload());
  ASSERT_NE(choice, nullptr);
  std::vector<std::string> ids;
  for (const ChoiceOption& option : choice->options) {
    ids.push_back(option.id);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"none", "M2", "M2.5", "M3", "M4", "M5", "M6", "M8"}));
  EXPECT_EQ(choice->options.front().label.key(), "Vierge");
}

TEST(GridfinityLabelTests, OnlyTheExactNameOfASizeIsEngraved) {
  const struct {
    const char* marking;
    std::optional<std::string> engraved;
    const char* description;
  } cases[] = {
      {"none", std::nullopt, "Étiquette Gridfinity 2 cases, vierge"},
      {"M3", "M3", "Étiquette Gridfinity 2 cases, M3"},
      {"M2.5", "M2.5", "Étiquette Gridfinity 2 cases, M2.5"},
      {"m3", std::nullopt, "Étiquette Gridfinity 2 cases, vierge"},
      {"M10", std::nullopt, "Étiquette Gridfinity 2 cases, vierge"},
      {"", std::nullopt, "Étiquette Gridfinity 2 cases, vierge"},
  };
  for (const auto& c : cases) {
    Parameters parameters = defaultParameters<GridfinityLabel>();
    parameters.marking = c.marking;
    EXPECT_EQ(parameters.engravedText(), c.engraved) << c.marking;
    EXPECT_EQ(GridfinityLabel::shortDescription(parameters).string(), c.description) << c.marking;
  }
  EXPECT_EQ(GridfinityLabel::shortDescription(GridfinityLabel::examples()[1]).string(),
            "Étiquette Gridfinity 1 cases, M3");
}

TEST(GridfinityLabelTests, OnlyAnEngravedLabelThinnerThanOneMillimetreIsBlocked) {
  PrintProfile coarse = PrintProfile::standard();
  coarse.nozzleDiameter = 0.8;
  const struct {
    const char* marking;
    double thickness;
    Lines issues;
  } cases[] = {
      {"M3", 0.9, {"thickness: Étiquette trop fine pour une gravure de 0,6 mm. (blocking)"}},
      {"M3", 1.0, {}},
      {"none", 0.6, {}},
      {"m3", 0.6, {}},
  };
  for (const auto& c : cases) {
    Parameters parameters = defaultParameters<GridfinityLabel>();
    parameters.marking = c.marking;
    parameters.thickness = c.thickness;
    EXPECT_EQ(issueLines(parameters.validationIssues(PrintProfile::standard())), c.issues) << c.marking;
    EXPECT_EQ(issueLines(parameters.validationIssues(coarse)), c.issues) << c.marking;
  }
}

// Blank plates: the bin's cavity less 1 mm of play by the ledge less 0.5 mm, corners of radius 1.
TEST(GridfinityLabelTests, BlankPlatesFitTheLedge) {
  const struct {
    Parameters parameters;
    double width;
    double depth;
  } cases[] = {
      {{2, 1.2, 12, 1.2, "none"}, 80.1, 11.5},
      {{3, 1.6, 10, 0.8, "none"}, 121.3, 9.5},
      {{1, 2.6, 5, 0.6, "M8x"}, 35.3, 4.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_NEAR(GridfinityLabel::plateWidth(c.parameters), c.width, 1e-9);
    EXPECT_NEAR(GridfinityLabel::plateDepth(c.parameters), c.depth, 1e-9);
    const Solid label = buildLabel(c.parameters);
    const double t = c.parameters.thickness.value;
    expectPrintableBody(label, 0);
    expectBounds(label, {-c.width / 2, -c.depth / 2, 0}, {c.width / 2, c.depth / 2, t}, 1e-9);
    expectVolume(label, (c.width * c.depth - (4 - std::numbers::pi)) * t, 3e-4);
  }
}

// Engraved plates keep their outline; the text is sunk 0.6 mm, centred, at most 8 mm tall.
TEST(GridfinityLabelTests, SizesAreEngravedIntoTheTopFace) {
  const struct {
    Parameters parameters;
    double width;
    double depth;
    double textSize;
  } cases[] = {
      {{1, 1.2, 12, 1.2, "M3"}, 38.1, 11.5, 6.9},
      {{4, 1.2, 14, 1.6, "M5"}, 164.1, 13.5, 8},
      {{2, 1.2, 12, 1.0, "M2.5"}, 80.1, 11.5, 6.9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters.marking);
    EXPECT_NEAR(GridfinityLabel::textSize(c.parameters), c.textSize, 1e-9);
    const double t = c.parameters.thickness.value;
    const Solid label = buildLabel(c.parameters);
    expectPrintableBody(label, 0);
    expectBounds(label, {-c.width / 2, -c.depth / 2, 0}, {c.width / 2, c.depth / 2, t}, 1e-9);
    Parameters blank = c.parameters;
    blank.marking = "none";
    EXPECT_LT(label.volume().value, buildLabel(blank).volume().value - 1);

    // Under the engraving the plate is whole; within it, the letters are openings in the top.
    EXPECT_EQ(label.section(Millimeters(t - 0.6 - 0.05)).contours.size(), 1u);
    const auto letters = sectionContours(label, t - 0.3);
    ASSERT_GE(letters.size(), 3u);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (std::size_t k = 1; k < letters.size(); ++k) {
      minX = std::min(minX, letters[k].min.x.value);
      maxX = std::max(maxX, letters[k].max.x.value);
      minY = std::min(minY, letters[k].min.y.value);
      maxY = std::max(maxY, letters[k].max.y.value);
    }
    EXPECT_NEAR((minX + maxX) / 2, 0, 0.05 * c.textSize);
    EXPECT_NEAR((minY + maxY) / 2, 0, 0.05 * c.textSize);
    EXPECT_LE(maxY - minY, c.textSize + 1e-6);
    EXPECT_GE(maxY - minY, 0.5 * c.textSize);
  }
}

TEST(GridfinityLabelTests, DirectCallsOutsideTheFormAreRefused) {
  EXPECT_EQ(refusalOf([] { (void)buildLabel({1, 1.2, 12, 0.6, "M3"}); }), "depth: la gravure traverse la pièce.");
  EXPECT_EQ(refusalOf([] {
              (void)buildLabel({0, 1.2, 12, 1.2, "none"});
            }),
            "unitsX: doit être compris entre 1 et 8 (reçu 0).");
  EXPECT_EQ(refusalOf([] {
              (void)buildLabel({1'000'000, 1.2, 12, 1.2, "none"});
            }),
            "unitsX: doit être compris entre 1 et 8 (reçu 1000000).");
  EXPECT_NE(refusalOf([] { (void)buildLabel({1, 1.2, 0.5, 1.2, "none"}); }), "");
}

}  // namespace gridfinityLabelTests
}  // namespace zelto
