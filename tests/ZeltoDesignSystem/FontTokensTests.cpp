#include "ZeltoDesignSystem/FontTokens.hpp"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QFontMetricsF>

#include "ZeltoDesignSystem/Support/ScopedTextScale.hpp"

namespace zelto::fontTokensTests {

struct Role {
  const char* name;
  std::function<QFont()> font;
  double relativeSize;
  QFont::Weight weight;
  bool monospacedDigits;
};

std::vector<Role> roles() {
  return {
      {"hero", Font::zeltoHero, 1.6, QFont::DemiBold, false},
      {"sectionTitle", Font::zeltoSectionTitle, 1.0, QFont::Bold, false},
      {"value", Font::zeltoValue, 1.0, QFont::Normal, true},
      {"statusValue", Font::zeltoStatusValue, 0.92, QFont::Normal, true},
      {"inspector", Font::zeltoInspector, 0.92, QFont::Normal, false},
      {"inspectorValue", Font::zeltoInspectorValue, 0.92, QFont::Normal, true},
      {"axisLabel", Font::zeltoAxisLabel, 0.8, QFont::Bold, false},
      {"caption", Font::zeltoCaption, 0.85, QFont::Normal, false},
  };
}

std::vector<double> digitAdvances(const QFont& font) {
  const QFontMetricsF metrics(font);
  std::vector<double> advances;
  for (char digit = '0'; digit <= '9'; ++digit) {
    advances.push_back(metrics.horizontalAdvance(QLatin1Char(digit)));
  }
  return advances;
}

TEST(FontTokensTests, RolesScaleTheApplicationFontWithTheirWeights) {
  for (const double factor : {1.0, 1.6}) {
    const designSystemSupport::ScopedTextScale scale(factor);
    const double body = QApplication::font().pointSizeF();
    for (const Role& role : roles()) {
      SCOPED_TRACE(std::string(role.name) + " at " + std::to_string(factor));
      const QFont font = role.font();
      EXPECT_NEAR(font.pointSizeF(), body * role.relativeSize, 1e-6);
      EXPECT_EQ(font.weight(), role.weight);
    }
  }
}

TEST(FontTokensTests, NumbersOfMonospacedRolesDoNotShiftWhenTheirDigitsChange) {
  for (const Role& role : roles()) {
    if (!role.monospacedDigits) {
      continue;
    }
    SCOPED_TRACE(role.name);
    const std::vector<double> advances = digitAdvances(role.font());
    for (const double advance : advances) {
      EXPECT_EQ(advance, advances.front());
    }
    EXPECT_TRUE(hasTabularDigits(role.font()));
  }
}

TEST(FontTokensTests, AFontWithProportionalDigitsFallsBackToTheFixedFont) {
  // A font whose digits differ in advance, when one is installed; the fallback must then be tabular.
  for (const char* family : {"DejaVu Serif", "C059", "Nimbus Roman", "Noto Kufi Arabic"}) {
    QFont font(QString::fromLatin1(family), 13);
    const QFont chosen = withMonospacedDigits(font);
    EXPECT_TRUE(hasTabularDigits(chosen)) << family;
    EXPECT_DOUBLE_EQ(chosen.pointSizeF(), 13);
    if (hasTabularDigits(font)) {
      EXPECT_EQ(chosen.family(), font.family()) << family;
    }
  }
}

}  // namespace zelto::fontTokensTests
