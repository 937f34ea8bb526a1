#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "ZeltoGeometry/ParameterChecks.hpp"

namespace zelto {

namespace parameterChecksTests {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// The reason a check gives, or "" when it accepts; also checks the name it reports.
std::string reasonOf(const std::function<void()>& check) {
  try {
    check();
    return "";
  } catch (const GeometryError& error) {
    EXPECT_EQ(error.kind(), GeometryError::Case::invalidParameter);
    EXPECT_EQ(error.name(), "p");
    return error.reason();
  }
}


TEST(ParameterChecks, LengthChecks) {
  const struct {
    void (*check)(Millimeters, std::string_view);
    double value;
    const char* reason;
  } cases[] = {
      {requirePositive, 1e-9, ""},
      {requirePositive, 0.0, "doit être strictement positif (reçu 0.0 mm)."},
      {requirePositive, -2.5, "doit être strictement positif (reçu -2.5 mm)."},
      {requirePositive, infinity, "doit être strictement positif (reçu inf mm)."},
      {requirePositive, nan, "doit être strictement positif (reçu nan mm)."},
      {requireNonNegative, -0.0, ""},
      {requireNonNegative, 0.0, ""},
      {requireNonNegative, -1.0, "doit être positif ou nul (reçu -1.0 mm)."},
      {requireNonNegative, infinity, "doit être positif ou nul (reçu inf mm)."},
      {requireNonNegative, nan, "doit être positif ou nul (reçu nan mm)."},
      {requireFinite, -3.0, ""},
      {requireFinite, -infinity, "doit être fini (reçu -inf mm)."},
      {requireFinite, nan, "doit être fini (reçu nan mm)."},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(reasonOf([&] { testCase.check(Millimeters(testCase.value), "p"); }), testCase.reason) << testCase.value;
  }
}

TEST(ParameterChecks, AngleAndCountChecks) {
  EXPECT_EQ(reasonOf([] { requireFiniteAngle(Degrees(-720), "p"); }), "");
  EXPECT_EQ(reasonOf([] { requireFiniteAngle(Degrees(infinity), "p"); }), "doit être fini (reçu inf°).");
  EXPECT_EQ(reasonOf([] { requireFiniteAngle(Degrees(nan), "p"); }), "doit être fini (reçu nan°).");
  EXPECT_EQ(reasonOf([] { requireAtLeast(3, 3, "p"); }), "");
  EXPECT_EQ(reasonOf([] { requireAtLeast(2, 3, "p"); }), "doit valoir au moins 3 (reçu 2).");
  EXPECT_EQ(reasonOf([] { requireAtLeast(-5, 0, "p"); }), "doit valoir au moins 0 (reçu -5).");
}

TEST(ParameterChecks, TheWholeMessageNamesTheParameter) {
  try {
    requirePositive(0_mm, "width");
    FAIL() << "0 mm passed the positive check";
  } catch (const GeometryError& error) {
    EXPECT_STREQ(error.what(), "Paramètre « width » invalide : doit être strictement positif (reçu 0.0 mm).");
  }
}

}  // namespace parameterChecksTests
}  // namespace zelto
