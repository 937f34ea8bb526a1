#include <gtest/gtest.h>

#include "ZeltoDesignSystem/StatusLevel.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto::tokensTests {

TEST(TokensTests, SpacingAndRadiusScales) {
  EXPECT_EQ((std::array{ZeltoSpacing::xxSmall, ZeltoSpacing::xSmall, ZeltoSpacing::small, ZeltoSpacing::medium,
                        ZeltoSpacing::large, ZeltoSpacing::xLarge, ZeltoSpacing::xxLarge}),
            (std::array<double, 7>{2, 4, 8, 12, 16, 24, 40}));
  EXPECT_EQ((std::array{ZeltoRadius::small, ZeltoRadius::medium, ZeltoRadius::large}),
            (std::array<double, 3>{6, 10, 16}));
}

TEST(TokensTests, LayoutSizesInOrder) {
  using namespace ZeltoLayout;
  const std::array values{
      sidebarWidth,       inspectorWidth,     emptyStateWidth,  illustrationSize,      aboutWidth,
      aboutIconSize,      photoThumbnailSize, exportSheetWidth, tracePreviewHeight,    popoverWidth,
      measurePanelWidth,  valueFieldWidth,    unitWidth,        inspectorControlWidth, settingsWidth,
      assistantWidth,     assistantHeight,    profileListWidth, drawingInsetWidth,     drawingSheetWidth,
      drawingAspectRatio, triadArm,           triadBubble,      triadTarget,           helpWindowWidth,
      helpWindowHeight};
  const std::array<double, 26> expected{250, 320, 560, 72,  340, 96,  112, 520,         240, 320, 260, 72,  22,
                                        120, 640, 580, 600, 190, 340, 960, 99.0 / 70.0, 44,  20,  28,  820, 760};
  EXPECT_EQ(values, expected);
  // The sheet's proportions are 297 / 210 exactly, not the square root of two.
  EXPECT_EQ(drawingAspectRatio, 1.4142857142857144);
}

TEST(TokensTests, StatusLevelsInOrderWithTheirSymbolsAndNames) {
  const std::array<StatusLevel, 4> expected{StatusLevel::ok, StatusLevel::info, StatusLevel::warning,
                                            StatusLevel::blocking};
  EXPECT_EQ(StatusLevels::allCases(), expected);
  const std::array<std::pair<std::string_view, std::string>, 4> table{{{"checkmark.circle.fill", "Correct"},
                                                                       {"info.circle.fill", "Information"},
                                                                       {"exclamationmark.triangle.fill", "Attention"},
                                                                       {"xmark.octagon.fill", "Bloquant"}}};
  for (std::size_t index = 0; index < expected.size(); ++index) {
    EXPECT_EQ(symbolName(expected[index]), table[index].first);
    EXPECT_EQ(accessibilityName(expected[index]), table[index].second);
  }
}

}  // namespace zelto::tokensTests
