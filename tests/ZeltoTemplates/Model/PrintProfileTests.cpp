#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/EncodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

namespace zelto {
namespace printProfileTests {

PrintProfile decoded(const std::string& text) { return JsonReader(parseJson(text)).decode<PrintProfile>(); }

DecodingError::Kind decodingFailure(const std::string& text) {
  try {
    (void)decoded(text);
  } catch (const DecodingError& error) {
    return error.kind();
  }
  ADD_FAILURE() << "decoded " << text;
  return DecodingError::Kind::keyNotFound;
}

TEST(PrintProfileTests, TheStandardProfile) {
  const PrintProfile& standard = PrintProfile::standard();
  EXPECT_EQ(standard.nozzleDiameter, 0.4);
  EXPECT_EQ(standard.layerHeight, 0.2);
  EXPECT_EQ(standard.fitClearance, 0.2);
  EXPECT_EQ(standard.edgeRadius, 0.0);
  EXPECT_EQ(standard.material, Material::pla);
  EXPECT_TRUE(standard.supportFree);
  EXPECT_EQ(standard.holeCompensation, 0.0);
  EXPECT_FALSE(standard.polyholes);
  EXPECT_EQ(standard.bedWidth, 220.0);
  EXPECT_EQ(standard.bedDepth, 220.0);
  EXPECT_EQ(PrintProfile::defaultBedSide(), 220.0);
  EXPECT_EQ(PrintProfile::bedSideRange().lowerBound, 50.0);
  EXPECT_EQ(PrintProfile::bedSideRange().upperBound, 1000.0);
  EXPECT_EQ(standard.minimumWall(), 0.8);
  EXPECT_EQ(standard.recommendedWall(), 1.2);
}

TEST(PrintProfileTests, WallsFollowTheNozzleRoundedToThousandths) {
  struct Case {
    double nozzle;
    double minimumWall;
    double recommendedWall;
  };
  for (const Case& c : {Case{0.6, 1.2, 1.8}, Case{0.25, 0.5, 0.75}, Case{0.00025, 0.001, 0.001},
                        Case{-0.00025, -0.001, -0.001}, Case{0.0, 0.0, 0.0}}) {
    PrintProfile profile = PrintProfile::standard();
    profile.nozzleDiameter = c.nozzle;
    EXPECT_EQ(profile.minimumWall(), c.minimumWall) << c.nozzle;
    EXPECT_EQ(profile.recommendedWall(), c.recommendedWall) << c.nozzle;
  }
}

TEST(PrintProfileTests, EqualityAndHashingTreatMinusZeroAsZero) {
  PrintProfile a = PrintProfile::standard();
  PrintProfile b = PrintProfile::standard();
  a.holeCompensation = 0.0;
  b.holeCompensation = -0.0;
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::hash<PrintProfile>{}(a), std::hash<PrintProfile>{}(b));
  b.material = Material::tpu;
  EXPECT_NE(a, b);
  b = a;
  b.bedDepth = 221;
  EXPECT_NE(a, b);
}

TEST(PrintProfileTests, AnEmptyObjectIsTheStandardProfile) { EXPECT_EQ(decoded("{}"), PrintProfile::standard()); }

TEST(PrintProfileTests, MissingAndNullKeysTakeTheStandardValues) {
  EXPECT_TRUE(decoded(R"({"supportFree": null})").supportFree);
  EXPECT_FALSE(decoded(R"({"polyholes": null})").polyholes);
  const PrintProfile partial = decoded(R"({"nozzleDiameter": 0.6, "material": "petg", "unknown": [1]})");
  EXPECT_EQ(partial.nozzleDiameter, 0.6);
  EXPECT_EQ(partial.material, Material::petg);
  EXPECT_EQ(partial.holeCompensation, 0.0);
  EXPECT_FALSE(partial.polyholes);
}

TEST(PrintProfileTests, NoRangeIsApplied) {
  EXPECT_EQ(decoded(R"({"bedWidth": 20})").bedWidth, 20.0);
  EXPECT_EQ(decoded(R"({"bedWidth": 5000, "nozzleDiameter": 0})").bedWidth, 5000.0);
  EXPECT_EQ(decoded(R"({"holeCompensation": -0.3})").holeCompensation, -0.3);
}

TEST(PrintProfileTests, WrongTypesAndUnknownMaterialsFailTheWholeDecoding) {
  EXPECT_EQ(decodingFailure(R"({"material": "PLA"})"), DecodingError::Kind::dataCorrupted);
  EXPECT_EQ(decodingFailure(R"({"nozzleDiameter": "0.4"})"), DecodingError::Kind::typeMismatch);
  EXPECT_EQ(decodingFailure(R"({"supportFree": 1})"), DecodingError::Kind::typeMismatch);
  EXPECT_EQ(decodingFailure(R"({"material": 1})"), DecodingError::Kind::typeMismatch);
  EXPECT_EQ(decodingFailure("[]"), DecodingError::Kind::typeMismatch);
  EXPECT_EQ(decodingFailure("null"), DecodingError::Kind::valueNotFound);
}

TEST(PrintProfileTests, EncodingWritesAllTenKeysAndReadsBack) {
  const nlohmann::json json = PrintProfile::standard();
  EXPECT_EQ(jsonText(json),
            R"({"bedDepth":220.0,"bedWidth":220.0,"edgeRadius":0.0,"fitClearance":0.2,"holeCompensation":0.0,)"
            R"("layerHeight":0.2,"material":"pla","nozzleDiameter":0.4,"polyholes":false,"supportFree":true})");
  EXPECT_EQ(decoded(jsonText(json)), PrintProfile::standard());

  PrintProfile custom = PrintProfile::standard();
  custom.material = Material::abs;
  custom.polyholes = true;
  custom.edgeRadius = 0.6;
  EXPECT_EQ(decoded(jsonText(custom)), custom);
}

TEST(PrintProfileTests, EncodingRefusesNonFiniteLengths) {
  PrintProfile profile = PrintProfile::standard();
  profile.layerHeight = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW((void)nlohmann::json(profile), EncodingError);
}

TEST(MaterialTests, RawValuesAreLowerCase) {
  EXPECT_EQ(allMaterials.front(), Material::pla);
  EXPECT_EQ(allMaterials.back(), Material::tpu);
  for (Material material : allMaterials) {
    EXPECT_EQ(materialFromRawValue(rawValue(material)), material);
  }
  EXPECT_EQ(materialFromRawValue("PETG"), std::nullopt);
  EXPECT_EQ(materialFromRawValue("nylon"), std::nullopt);
}

}  // namespace printProfileTests
}  // namespace zelto
