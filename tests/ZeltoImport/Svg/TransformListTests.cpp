#include "ZeltoImport/Svg/TransformList.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ZeltoImport/Support/ErrorMatchers.hpp"

namespace zelto {
namespace transformListTests {

// Sines and cosines of whole quarter turns are off by one rounding error at most.
constexpr double trigTolerance = 1e-12;

struct MappingCase {
  const char* text;
  PlanePoint from;
  PlanePoint to;
};

TEST(TransformListTests, ListsMapPointsRightToLeft) {
  const MappingCase cases[] = {
      {"translate(10)", {0, 0}, {10, 0}},
      {"translate(1,2)", {3, 4}, {4, 6}},
      {"scale(2) translate(5)", {0, 0}, {10, 0}},
      {"translate(5) scale(2)", {1, 1}, {7, 2}},
      {"scale(2,3)", {1, 1}, {2, 3}},
      {"rotate(90, 10, 0)", {10, 0}, {10, 0}},
      {"rotate(90, 10, 0)", {20, 0}, {10, 10}},
      {"rotate(90)", {1, 0}, {0, 1}},
      {" , rotate(30)", {0, 0}, {0, 0}},
      {"skewX(45)", {0, 1}, {1, 1}},
      {"skewY(45)", {1, 0}, {1, 1}},
      {"matrix(1 2 3 4 5 6)", {1, 1}, {9, 12}},
      {"\u00A0translate (1)\t", {0, 0}, {1, 0}},
  };
  for (const MappingCase& c : cases) {
    const std::optional<Affine> m = parseTransform(c.text, 7);
    ASSERT_TRUE(m) << c.text;
    const PlanePoint p = m->apply(c.from);
    EXPECT_NEAR(p.x, c.to.x, trigTolerance) << c.text;
    EXPECT_NEAR(p.y, c.to.y, trigTolerance) << c.text;
  }
  EXPECT_EQ(parseTransform("translate(10)", std::nullopt), (Affine{1, 0, 0, 1, 10, 0}));
}

TEST(TransformListTests, BlankOrAbsentGivesNothing) {
  EXPECT_EQ(parseTransform(std::nullopt, 1), std::nullopt);
  for (const char* text : {"", "   ", "\t \u2003"}) {
    EXPECT_EQ(parseTransform(text, 1), std::nullopt) << text;
  }
  // Line breaks are content, so such a list is read and found empty: the identity.
  EXPECT_EQ(parseTransform("\n", 1), Affine::identity());
}

TEST(TransformListTests, SyntaxErrorsNameTheLineAndNumberErrorsDoNot) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> line;
  };
  const Case cases[] = {
      {"rotate(45", 7},
      {"skewX(30 40)", 7},
      {"Scale(2)", 7},
      {"translate 5", 7},
      {"(5)", 7},
      {"rotate(1, 2)", 7},
      {"matrix(1 2 3 4 5 6 7)", 7},
      {"scale(1e300) scale(1e300)", 7},
      {"translate(5) x", 7},
      {"translate(+)", std::nullopt},
      {"scale(1e999)", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(importErrorOf([&] { parseTransform(c.text, 7); }), ProfileImportError::malformed(c.line)) << c.text;
  }
}

}  // namespace transformListTests
}  // namespace zelto
