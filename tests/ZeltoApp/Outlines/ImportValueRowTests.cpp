#include "ZeltoApp/Outlines/ImportValueRow.hpp"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace zelto::importValueRowTests {

TEST(ImportValueRowTests, TypedValuesAreReadInTheLocaleAndClampedIntoTheRange) {
  const struct {
    ClosedRange<double> range;
    const char* typed;
    double stored;
    const char* shown;
  } cases[] = {
      {{0.1, 300}, "0", 0.1, "0,1"},      {{0.1, 300}, "400", 300, "300"}, {{0.1, 300}, "abc", 12, "12"},
      {{0.1, 300}, "2,25", 2.25, "2,25"}, {{0.1, 300}, "", 12, "12"},      {{0.1, 360}, "400", 360, "360"},
      {{0.1, 360}, "-5", 0.1, "0,1"},     {{1, 300}, "7,5", 7.5, "7,5"},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.typed);
    double bound = 12;
    int writes = 0;
    ImportValueRow row(
        "Hauteur", [&] { return bound; },
        [&](double value) {
          bound = value;
          ++writes;
        },
        testCase.range, "mm");
    EXPECT_EQ(row.field().text(), "12");
    row.field().setText(QString::fromUtf8(testCase.typed));
    row.enter(row.field().text());
    EXPECT_DOUBLE_EQ(bound, testCase.stored);
    EXPECT_EQ(row.field().text(), QString::fromUtf8(testCase.shown));
    EXPECT_EQ(writes, testCase.stored == 12 ? 0 : 1);
  }
}

TEST(ImportValueRowTests, ValuesAreShownWithAtMostTwoFractionDigitsInTheLocale) {
  const struct {
    double value;
    const char* french;
    const char* english;
  } cases[] = {{5, "5", "5"}, {2.25, "2,25", "2.25"}, {0.1, "0,1", "0.1"}, {1.23456, "1,23", "1.23"}};
  for (const auto& testCase : cases) {
    EXPECT_EQ(ImportValueRow::valueText(testCase.value, QLocale(QLocale::French, QLocale::France)),
              QString::fromUtf8(testCase.french));
    EXPECT_EQ(ImportValueRow::valueText(testCase.value, QLocale(QLocale::English, QLocale::UnitedStates)),
              QString::fromUtf8(testCase.english));
  }
}

TEST(ImportValueRowTests, TheFieldIsNarrowRightAlignedAndNamedByTheTitle) {
  double bound = 5;
  ImportValueRow row(
      "Angle", [&] { return bound; }, [&](double value) { bound = value; }, {0.1, 360}, "°");
  EXPECT_LE(row.field().maximumWidth(), 72);
  EXPECT_TRUE(row.field().alignment() & Qt::AlignRight);
  EXPECT_EQ(row.field().accessibleName(), "Angle");
  EXPECT_EQ(row.unitText(), "°");
  bound = 90;
  row.refresh();
  EXPECT_EQ(row.field().text(), "90");
}

}  // namespace zelto::importValueRowTests
