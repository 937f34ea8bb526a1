#include "ZeltoTemplates/Building/Counts.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace zelto {
namespace countsTests {

TEST(CountProductTests, AnyTwoCountsMultiplyExactly) {
  constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
  const struct {
    std::int64_t a, b;
    const char* text;
  } cases[] = {
      {3, 2, "6"},
      {0, 12, "0"},
      {-3, 4, "-12"},
      {-3, -4, "12"},
      {std::int64_t{1} << 40, std::int64_t{1} << 40, "1208925819614629174706176"},
      {most, most, "85070591730234615847396907784232501249"},
      {least, least, "85070591730234615865843651857942052864"},
      {least, most, "-85070591730234615856620279821087277056"},
      {least, 1, "-9223372036854775808"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(countProductText(c.a, c.b), c.text) << c.a << " × " << c.b;
  }
}

}  // namespace countsTests
}  // namespace zelto
