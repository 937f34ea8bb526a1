#include "ZeltoTemplates/Model/FormattedNumber.hpp"

#include <gtest/gtest.h>

#include <string>

#include "ZeltoTemplates/Support/ScopedLocale.hpp"

namespace zelto {
namespace formattedNumberTests {

struct FormattedCase {
  const char* locale;
  double value;
  std::string text;
};

TEST(FormattedNumberTests, ZeroOrOneDecimalInTheLocalesForm) {
  const FormattedCase cases[] = {
      {"fr_FR", 20, "20"},     {"fr_FR", 2.4, "2,4"},
      {"fr_FR", 10.5, "10,5"}, {"fr_FR", 19.96, "20"},
      {"fr_FR", 0.04, "0"},    {"fr_FR", -1.25, "-1,2"},
      {"en_US", 2.4, "2.4"},   {"en_US", 20.0, "20"},
      {"de_DE", 0.2, "0,2"},   {"fr_FR", 1234.5, "1\u202F234,5"},
  };
  for (const FormattedCase& c : cases) {
    const ScopedLocale locale(c.locale);
    EXPECT_EQ(formattedNumber(c.value), c.text) << c.locale << " " << c.value;
  }
}

TEST(FormattedNumberTests, FollowsALaterChangeOfLocale) {
  {
    const ScopedLocale french("fr_FR");
    EXPECT_EQ(formattedNumber(2.4), "2,4");
  }
  const ScopedLocale english("en_US");
  EXPECT_EQ(formattedNumber(2.4), "2.4");
}

}  // namespace formattedNumberTests
}  // namespace zelto
