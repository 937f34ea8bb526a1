#include "ZeltoTemplates/Model/LocalizedNumber.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zelto {
namespace localizedNumberTests {

struct DecimalCase {
  double value;
  int maximumFractionDigits;
  const char* locale;
  DecimalTextOptions options;
  std::string text;
};

// Formatters are reused between calls: every difference of locale, digits, grouping or rounding
// must still give its own text, whatever came just before it.
TEST(LocalizedNumberTests, EachCombinationKeepsItsOwnFormInAnyOrder) {
  const DecimalCase cases[] = {
      {1234.5, 1, "fr_FR", {}, "1\u202F234,5"},
      {1234.5, 1, "en_US", {}, "1,234.5"},
      {1234.5, 1, "fr_FR", {.groupsDigits = false}, "1234,5"},
      {1234.5, 0, "fr_FR", {}, "1\u202F234"},
      {2.5, 0, "fr_FR", {}, "2"},
      {2.5, 0, "fr_FR", {.roundsHalvesAwayFromZero = true}, "3"},
      {12, 1, "fr_FR", {.minimumFractionDigits = 1}, "12,0"},
      {12, 1, "de_DE", {.minimumFractionDigits = 1}, "12,0"},
      {0.125, 3, "en_US", {}, "0.125"},
  };
  for (int pass = 0; pass < 3; ++pass) {
    for (const DecimalCase& c : cases) {
      EXPECT_EQ(localizedDecimalText(c.value, c.maximumFractionDigits, c.locale, c.options), c.text)
          << "pass " << pass << ", " << c.locale << " " << c.value << " to " << c.maximumFractionDigits;
    }
  }
}

// Many distinct settings in a row (more than any cache would hold) all format correctly.
TEST(LocalizedNumberTests, ManyDistinctSettingsStayCorrect) {
  for (int round = 0; round < 2; ++round) {
    for (int digits = 0; digits <= 15; ++digits) {
      for (const char* locale : {"fr_FR", "en_US"}) {
        const std::string text = localizedDecimalText(0.5, digits, locale);
        EXPECT_EQ(text, digits == 0 ? "0" : std::string(locale == std::string("fr_FR") ? "0,5" : "0.5"))
            << locale << " " << digits;
      }
    }
  }
}

}  // namespace localizedNumberTests
}  // namespace zelto
