// What the caller asks of a drawing.

#include <gtest/gtest.h>

#include <unordered_set>

#include "ZeltoExport/Drawings/DrawingInfo.hpp"
#include "ZeltoTemplates/Building/FeatureDimension.hpp"

namespace zelto {
namespace drawingInfoTests {

TEST(DrawingInfoTests, ParametersCompareLabelFirstThenValue) {
  const DrawingParameter width{"Largeur", "40 mm"};
  EXPECT_EQ(width, (DrawingParameter{"Largeur", "40 mm"}));
  EXPECT_NE(width, (DrawingParameter{"Largeur", "41 mm"}));
  EXPECT_NE(width, (DrawingParameter{"Hauteur", "40 mm"}));
  // The label decides before the value.
  EXPECT_LT((DrawingParameter{"Hauteur", "9 mm"}), (DrawingParameter{"Largeur", "1 mm"}));
  EXPECT_LT((DrawingParameter{"Largeur", "1 mm"}), (DrawingParameter{"Largeur", "2 mm"}));
  const std::unordered_set<DrawingParameter> rows = {width, {"Largeur", "40 mm"}, {"Hauteur", "40 mm"}};
  EXPECT_EQ(rows.size(), 2u);
}

TEST(DrawingInfoTests, TheSectionPlaneIsLeftToTheSheetUnlessGiven) {
  DrawingInfo info{"Bac",
                   "PLA",
                   "Zelto 1.0",
                   {},
                   {{"Largeur", "40 mm"}},
                   {featureDimension({0, 0, 0}, {40, 0, 0}, FunctionalDimension::Axis::x,
                                     FunctionalDimension::View::front, "width")}};
  EXPECT_FALSE(info.sectionPlane.has_value());
  info.sectionPlane = 12.5;
  EXPECT_EQ(info.sectionPlane, 12.5);
  EXPECT_EQ(info.dimensions.front().value().value, 40);
}

}  // namespace drawingInfoTests
}  // namespace zelto
