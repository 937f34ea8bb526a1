#include "ZeltoImport/ImportedProfile.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace zelto {
namespace importedProfileTests {

ImportedProfile offsetSquare() {
  ImportedProfile imported;
  imported.profile = Profile2D(Profile2D::Contour{{10, 5}, {14, 5}, {14, 8}, {10, 8}});
  imported.format = ProfileFormat::dxf;
  imported.unit = DrawingUnit::inch;
  imported.ignored = {"TEXT"};
  imported.chordTolerance = 0.02;
  return imported;
}

TEST(ImportedProfileTests, CenteredGroundedAndSizeFollowTheBounds) {
  const ImportedProfile imported = offsetSquare();
  EXPECT_EQ(imported.size(), (ImportedProfile::Size{4, 3}));
  EXPECT_EQ(imported.centered(), Profile2D(Profile2D::Contour{{-2, -1.5}, {2, -1.5}, {2, 1.5}, {-2, 1.5}}));
  EXPECT_EQ(imported.grounded(), Profile2D(Profile2D::Contour{{10, 0}, {14, 0}, {14, 3}, {10, 3}}));

  const ImportedProfile empty;
  EXPECT_EQ(empty.size(), (ImportedProfile::Size{0, 0}));
  EXPECT_EQ(empty.centered(), empty.profile);
  EXPECT_EQ(empty.grounded(), empty.profile);
}

TEST(ImportedProfileTests, EveryFieldTakesPartInEqualityAndHashing) {
  const ImportedProfile base = offsetSquare();
  EXPECT_EQ(std::hash<ImportedProfile>{}(base), std::hash<ImportedProfile>{}(offsetSquare()));
  std::vector<ImportedProfile> changed(5, base);
  changed[0].profile = base.profile.translated(1.0, 0.0);
  changed[1].format = ProfileFormat::svg;
  changed[2].unit = DrawingUnit::millimeter;
  changed[3].ignored = {"HATCH", "TEXT"};
  changed[4].chordTolerance = 0.05;
  for (const ImportedProfile& other : changed) {
    EXPECT_NE(other, base);
    EXPECT_NE(std::hash<ImportedProfile>{}(other), std::hash<ImportedProfile>{}(base));
  }
}

}  // namespace importedProfileTests
}  // namespace zelto
