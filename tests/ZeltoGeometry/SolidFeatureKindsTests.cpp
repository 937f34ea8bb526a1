#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoGeometry/SolidFeatureKinds.hpp"

namespace zelto {
namespace solidFeatureKindsTests {

template <class Enum, std::size_t N>
void expectNamesRoundTrip(const std::array<Enum, N>& cases, const std::array<const char*, N>& names,
                          std::optional<Enum> (*fromRawValue)(std::string_view)) {
  for (std::size_t i = 0; i < N; ++i) {
    EXPECT_EQ(rawValue(cases[i]), names[i]);
    EXPECT_EQ(fromRawValue(names[i]), cases[i]);
    EXPECT_EQ(nlohmann::json(cases[i]), nlohmann::json(names[i]));
    EXPECT_EQ(nlohmann::json(names[i]).get<Enum>(), cases[i]);
  }
  EXPECT_FALSE(fromRawValue("Top").has_value());
  EXPECT_FALSE(fromRawValue("").has_value());
  EXPECT_THROW((void)nlohmann::json("nothing").get<Enum>(), DecodingError);
  EXPECT_THROW((void)nlohmann::json(1).get<Enum>(), DecodingError);
}

TEST(SolidFeatureKindsTest, RawValuesAreTheCaseNames) {
  expectNamesRoundTrip(allSolidFaces, {"top", "bottom"}, solidFaceFromRawValue);
  expectNamesRoundTrip(allSolidEdges, {"front", "back", "left", "right"}, solidEdgeFromRawValue);
  expectNamesRoundTrip(allDovetailKinds, {"slot", "rail"}, dovetailKindFromRawValue);
  expectNamesRoundTrip(allTextStyles, {"engraved", "embossed"}, textStyleFromRawValue);
}

}  // namespace solidFeatureKindsTests
}  // namespace zelto
