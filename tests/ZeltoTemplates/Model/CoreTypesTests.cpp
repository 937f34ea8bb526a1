#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoTemplates/Model/TemplateError.hpp"
#include "ZeltoTemplates/Model/TemplateFamily.hpp"
#include "ZeltoTemplates/Model/TemplateID.hpp"
#include "ZeltoTemplates/Model/ValidationIssue.hpp"

namespace zelto {
namespace coreTypesTests {

using Severity = ValidationIssue::Severity;

LocalizedText rangeMessage(const char* lower, const char* upper) {
  return LocalizedText("Doit être compris entre %@ et %@.", {lower, upper});
}

TEST(TemplateIDTests, TheEmptyStringIsAnIdentifierWrittenAsAnEmptyJsonString) {
  const TemplateID empty("");
  EXPECT_EQ(empty, TemplateID(""));
  EXPECT_EQ(nlohmann::json(empty), nlohmann::json(""));
  EXPECT_EQ(nlohmann::json("").get<TemplateID>(), empty);
}

TEST(TemplateIDTests, JsonIsTheBareStringAndNothingElseDecodes) {
  const TemplateID id("gridfinity.bin");
  EXPECT_EQ(nlohmann::json(id).dump(), "\"gridfinity.bin\"");
  EXPECT_EQ(id.description(), "gridfinity.bin");
  EXPECT_EQ(std::hash<TemplateID>{}(id), std::hash<TemplateID>{}(TemplateID("gridfinity.bin")));
  EXPECT_THROW((void)nlohmann::json(12).get<TemplateID>(), DecodingError);
  EXPECT_THROW((void)nlohmann::json::parse(R"({"rawValue":"a"})").get<TemplateID>(), DecodingError);
}

TEST(TemplateFamilyTests, RawValuesMatchExactly) {
  EXPECT_EQ(templateFamilyFromRawValue("boxes"), TemplateFamily::boxes);
  EXPECT_EQ(templateFamilyFromRawValue("Boxes"), std::nullopt);
  EXPECT_EQ(templateFamilyFromRawValue("box"), std::nullopt);
  EXPECT_EQ(templateFamilyFromRawValue(""), std::nullopt);
  for (TemplateFamily family : allTemplateFamilies) {
    EXPECT_EQ(templateFamilyFromRawValue(rawValue(family)), family);
    EXPECT_EQ(nlohmann::json(family).get<TemplateFamily>(), family);
  }
}

TEST(TemplateFamilyTests, DecodingAnUnknownWordFailsAsCorruptedData) {
  try {
    (void)JsonReader(nlohmann::json("Boxes")).decode<TemplateFamily>();
    FAIL() << "decoded an unknown family";
  } catch (const DecodingError& error) {
    EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
  }
  EXPECT_THROW((void)JsonReader(nlohmann::json(3)).decode<TemplateFamily>(), DecodingError);
}

TEST(TemplateFamilyTests, OrderNamesAndDisclaimer) {
  ASSERT_EQ(allTemplateFamilies.size(), 9u);
  EXPECT_EQ(allTemplateFamilies.front(), TemplateFamily::storage);
  EXPECT_EQ(allTemplateFamilies.back(), TemplateFamily::bricks);
  EXPECT_EQ(nlohmann::json(TemplateFamily::mechanics).dump(), "\"mechanics\"");
  EXPECT_EQ(localizedName(TemplateFamily::shapes).string(), "Formes simples");
  EXPECT_EQ(localizedName(TemplateFamily::boxes).string(), "Boîtes");
  for (TemplateFamily family : allTemplateFamilies) {
    EXPECT_EQ(disclaimer(family).has_value(), family == TemplateFamily::bricks) << rawValue(family);
  }
  EXPECT_EQ(disclaimer(TemplateFamily::bricks)->string(), "Briques à emboîter, de ×1 à ×10");
}

TEST(ValidationIssueTests, InterpolatedValuesDoNotCount) {
  const ValidationIssue a("width", rangeMessage("0,4", "300"), Severity::blocking);
  const ValidationIssue b("width", rangeMessage("1", "12"), Severity::blocking);
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::hash<ValidationIssue>{}(a), std::hash<ValidationIssue>{}(b));
  EXPECT_NE(a, ValidationIssue("width", rangeMessage("1", "12"), Severity::warning));
  EXPECT_NE(a, ValidationIssue("height", rangeMessage("0,4", "300"), Severity::blocking));
  EXPECT_NE(a, ValidationIssue("width", "Valeur manquante.", Severity::blocking));
}

TEST(ValidationIssueTests, AnIssueWithoutFieldDiffersFromOneWithAField) {
  const ValidationIssue whole(std::nullopt, "Paramètres illisibles.", Severity::blocking);
  EXPECT_NE(whole, ValidationIssue("", "Paramètres illisibles.", Severity::blocking));
  EXPECT_EQ(whole, ValidationIssue(std::nullopt, "Paramètres illisibles.", Severity::blocking));
}

TEST(ValidationIssueTests, SeverityRawValues) {
  EXPECT_EQ(rawValue(Severity::blocking), "blocking");
  EXPECT_EQ(rawValue(Severity::warning), "warning");
  EXPECT_EQ(severityFromRawValue("warning"), Severity::warning);
  EXPECT_EQ(severityFromRawValue("blocking"), Severity::blocking);
  EXPECT_EQ(severityFromRawValue("Blocking"), std::nullopt);
  EXPECT_EQ(severityFromRawValue("error"), std::nullopt);
}

TEST(TemplateErrorTests, CasesCompareByTheirPayloads) {
  const auto bounds = [](const char* lower) {
    return TemplateError::invalidParameters({ValidationIssue("width", rangeMessage(lower, "9"), Severity::blocking)});
  };
  EXPECT_EQ(bounds("1"), bounds("2"));
  EXPECT_EQ(std::hash<TemplateError>{}(bounds("1")), std::hash<TemplateError>{}(bounds("2")));
  EXPECT_NE(bounds("1"), TemplateError::invalidParameters({}));
  EXPECT_EQ(TemplateError::invalidParameters({}).invalidParametersIssues()->size(), 0u);

  EXPECT_EQ(TemplateError::malformedValues("a"), TemplateError::malformedValues("a"));
  EXPECT_NE(TemplateError::malformedValues("a"), TemplateError::malformedValues("b"));
  EXPECT_NE(TemplateError::malformedValues(""), TemplateError::invalidParameters({}));
}

TEST(TemplateErrorTests, GeometryErrorsAreEqualExactlyWhenTheirGeometryErrorsAre) {
  const GeometryError width = GeometryError::invalidParameter("width", "doit être fini (reçu nan mm).");
  const GeometryError otherReason =
      GeometryError::invalidParameter("width", "doit être positif ou nul (reçu -1.0 mm).");
  EXPECT_EQ(TemplateError::geometry(width), TemplateError::geometry(width));
  EXPECT_EQ(std::hash<TemplateError>{}(TemplateError::geometry(width)),
            std::hash<TemplateError>{}(TemplateError::geometry(width)));
  EXPECT_NE(TemplateError::geometry(width), TemplateError::geometry(otherReason));
  EXPECT_NE(TemplateError::geometry(GeometryError::engineException()),
            TemplateError::geometry(GeometryError::engineFailure(EngineStatus::notManifold)));
  EXPECT_EQ(*TemplateError::geometry(width).geometryError(), width);
  EXPECT_EQ(TemplateError::geometry(width).malformedValuesReason(), nullptr);
}

}  // namespace coreTypesTests
}  // namespace zelto
