#include "ZeltoDesignSystem/StatusLevel.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "ZeltoDesignSystem/Palette.hpp"

namespace zelto::statusLevelTests {

TEST(StatusLevelTests, ColoursTellTheLevelsApartWithoutBlue) {
  EXPECT_EQ(color(StatusLevel::ok), SystemColor::green());
  EXPECT_EQ(color(StatusLevel::info), QApplication::palette().color(QPalette::PlaceholderText));
  EXPECT_EQ(color(StatusLevel::warning), SystemColor::orange());
  EXPECT_EQ(color(StatusLevel::blocking), SystemColor::red());
  // The information colour is the dimmed text, a gray: not the accent blue.
  const QColor info = color(StatusLevel::info);
  EXPECT_LE(std::abs(info.red() - info.blue()), 16);
  EXPECT_NE(info.rgb(), SystemColor::accent().rgb());
  EXPECT_GT(color(StatusLevel::ok).green(), color(StatusLevel::ok).red());
}

}  // namespace zelto::statusLevelTests
