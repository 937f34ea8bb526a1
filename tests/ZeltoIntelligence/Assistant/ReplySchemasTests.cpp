#include "ZeltoIntelligence/Assistant/ReplySchemas.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ZeltoIntelligence/Support/RequestTemplates.hpp"

namespace zelto {
namespace replySchemasTests {

using fakes::FakeBin;
using fakes::FakeBrick;
using fakes::FakeGear;
using fakes::FakePlate;
using fakes::FakeTray;
using Kind = ParameterField::Kind;

ParameterField length(const char* key, double lower, double upper, double step, double fallback = 0) {
  return ParameterField(key, "Jeu", "Un jeu.", Kind::length({lower, upper}, step, Millimeters(fallback)));
}

// One field of every kind, with the ranges the reading clamps to.
struct FakeBracket : fakes::RecordTemplate {
  static TemplateID id() { return TemplateID("fixing.fakebracket"); }
  static TemplateFamily family() { return TemplateFamily::fixings; }
  static LocalizedText localizedName() { return "Équerre d'essai"; }
  static LocalizedText summary() { return "Une équerre"; }
  static ParameterSchema schema() {
    return ParameterSchema({
        ParameterField("width", "Largeur", "La largeur.", Kind::length({10, 100}, 0.5, Millimeters(40))),
        ParameterField("offset", "Décalage", "Le décalage.", Kind::length({-2.5, 2.5}, 0.5, Millimeters(0.5))),
        ParameterField("holes", "Trous", "Le nombre de trous.", Kind::integer({0, 6}, 2)),
        ParameterField("magnetHoles", "Aimants", "Des aimants.", Kind::toggle(false)),
        ParameterField("finish", "Finition", "La finition.",
                       Kind::choice({ChoiceOption("plain", "Lisse"), ChoiceOption("ribbed", "Nervurée")}, "ribbed")),
        ParameterField("tilt", "Inclinaison", "L'inclinaison.", Kind::angle({0, 45}, Degrees(10))),
    });
  }
};

std::string rendered(const GenerationSchema& schema) { return schema.jsonSchema().jsonString(); }

TEST(ReplySchemasTests, ChoiceSchemasOfferTheCatalogueThenRecipe) {
  EXPECT_EQ(rendered(familyChoiceSchema({descriptor<FakeBin>(), descriptor<FakePlate>(), descriptor<FakeTray>(),
                                         descriptor<FakeGear>(), descriptor<FakeBrick>()})),
            R"({"additionalProperties":false,"properties":{"family":{"description":)"
            R"("Famille dont un gabarit correspond à la demande","enum":["storage","bricks","mechanics","recipe"],)"
            R"("title":"FamilyChoice","type":"string"}},"required":["family"],"title":"FamilySelection",)"
            R"("type":"object","x-order":["family"]})");
  EXPECT_EQ(rendered(templateSelectionSchema({descriptor<FakeTray>(), descriptor<FakeBin>()})),
            R"({"additionalProperties":false,"properties":{"templateID":{"description":)"
            R"("Gabarit qui correspond le mieux à la demande","enum":["storage.faketray","gridfinity.fakebin",)"
            R"("recipe"],"title":"TemplateChoice","type":"string"}},"required":["templateID"],"title":"Selection",)"
            R"("type":"object","x-order":["templateID"]})");
  EXPECT_EQ(
      templateSelectionSchema({}),
      GenerationSchema::object("Selection", "",
                               {{"templateID", "Gabarit qui correspond le mieux à la demande",
                                 GenerationSchema::stringChoice(
                                     "TemplateChoice", "Identifiant du gabarit choisi, ou recipe", {"recipe"})}}));
}

TEST(ReplySchemasTests, ParameterReplyDescribesEveryFieldInSchemaOrder) {
  const GenerationSchema schema = parameterReplySchema(descriptor<FakeBracket>());
  const GenerationSchema expectedParameters = GenerationSchema::object(
      "Parameters", "Toutes les valeurs du gabarit fixing.fakebracket",
      {
          {"width", "Largeur (mm) : La largeur.", GenerationSchema::number(10, 100)},
          {"offset", "Décalage (mm) : Le décalage.",
           GenerationSchema::stringChoice(
               "offsetSteps", "", {"-2.5", "-2.0", "-1.5", "-1.0", "-0.5", "0", "0.5", "1.0", "1.5", "2.0", "2.5"})},
          {"holes", "Trous : Le nombre de trous.", GenerationSchema::integer(0, 6)},
          {"magnetHoles", "Aimants : Des aimants. Synonymes, oui : aimant, magnet", GenerationSchema::boolean()},
          {"finish", "Finition : La finition.",
           GenerationSchema::stringChoice("finishChoice", "", {"plain", "ribbed"})},
          {"tilt", "Inclinaison (°) : L'inclinaison.", GenerationSchema::number(0, 45)},
      });
  EXPECT_EQ(schema,
            GenerationSchema::object("Reply", "",
                                     {{"message", "Ce qui a changé, en une phrase, dans la langue de l'utilisateur",
                                       GenerationSchema::text()},
                                      {"parameters", "", expectedParameters}}));
}

TEST(ReplySchemasTests, LengthStepsOnlyForFewSignedFractionalSteps) {
  const struct {
    ParameterField field;
    std::optional<std::vector<std::string>> steps;
  } cases[] = {
      {length("gap", -2.5, 2.5, 0.5),
       std::vector<std::string>{"-2.5", "-2.0", "-1.5", "-1.0", "-0.5", "0", "0.5", "1.0", "1.5", "2.0", "2.5"}},
      // Rounded to thousandths, written in shortest form.
      {length("gap", -0.3, 0.3, 0.1), std::vector<std::string>{"-0.3", "-0.2", "-0.1", "0", "0.1", "0.2", "0.3"}},
      {length("gap", -0.5, 0.525, 0.025), std::nullopt},  // 41 steps, one too many
      {length("gap", 0, 100, 0.5), std::nullopt},         // lower bound not negative
      {length("gap", -2, 2, 0.5), std::nullopt},          // negative whole lower bound
      {length("gap", -2.5, 100, 0.1), std::nullopt},      // 1025 steps
      {length("gap", -2.5, 2.5, 0), std::nullopt},        // no step
      {length("gap", -2.5, 2.5, -0.5), std::nullopt},
      {length("gap", -1e300, 1e308, 1e-300), std::nullopt},  // not a finite count
      {ParameterField("turns", "Tours", "", Kind::integer({-3, 3}, 0)), std::nullopt},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.field.key);
    EXPECT_EQ(lengthSteps(testCase.field), testCase.steps);
  }
  // 40 steps, the most allowed, give 41 texts from bound to bound.
  const auto longest = lengthSteps(length("gap", -0.5, 0.5, 0.025));
  ASSERT_TRUE(longest);
  EXPECT_EQ(longest->size(), 41U);
  EXPECT_EQ(longest->front(), "-0.5");
  EXPECT_EQ(longest->back(), "0.5");
}

TEST(ReplySchemasTests, ReadsValuesClampedAndReportsTheModelsMistakes) {
  const struct {
    const char* parameters;
    ParameterValues::Storage values;
    std::vector<std::string> outOfRange;
  } cases[] = {
      {R"({"width":55,"offset":"-1.5","holes":3,"magnetHoles":true,"finish":"plain","tilt":30})",
       {{"width", ParameterValue::length(55)},
        {"offset", ParameterValue::length(-1.5)},
        {"holes", ParameterValue::integer(3)},
        {"magnetHoles", ParameterValue::toggle(true)},
        {"finish", ParameterValue::choice("plain")},
        {"tilt", ParameterValue::angle(30)}},
       {}},
      {R"({"width":150,"offset":"7.5","holes":-1,"magnetHoles":false,"finish":"knurled","tilt":90.5})",
       {{"width", ParameterValue::length(100)},
        {"offset", ParameterValue::length(2.5)},
        {"holes", ParameterValue::integer(0)},
        {"magnetHoles", ParameterValue::toggle(false)},
        {"finish", ParameterValue::choice("ribbed")},
        {"tilt", ParameterValue::angle(45)}},
       {"width", "offset", "holes", "finish", "tilt"}},
      // A step text that is no number falls back to the default, unreported; an integer beyond
      // int64 reads as its bound and is clamped like any other.
      {R"({"width":10,"offset":"un peu","holes":1e20,"magnetHoles":false,"finish":"plain","tilt":0})",
       {{"width", ParameterValue::length(10)},
        {"offset", ParameterValue::length(0.5)},
        {"holes", ParameterValue::integer(6)},
        {"magnetHoles", ParameterValue::toggle(false)},
        {"finish", ParameterValue::choice("plain")},
        {"tilt", ParameterValue::angle(0)}},
       {"holes"}},
      {R"({"width":10,"offset":"nan","holes":-1e30,"magnetHoles":false,"finish":"plain","tilt":0})",
       {{"width", ParameterValue::length(10)},
        {"offset", ParameterValue::length(0.5)},
        {"holes", ParameterValue::integer(0)},
        {"magnetHoles", ParameterValue::toggle(false)},
        {"finish", ParameterValue::choice("plain")},
        {"tilt", ParameterValue::angle(0)}},
       {"holes"}},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.parameters);
    const ParameterReading reading =
        readParameterValues(GeneratedContent::parse(testCase.parameters), descriptor<FakeBracket>());
    EXPECT_EQ(reading.values, ParameterValues(testCase.values));
    EXPECT_EQ(reading.outOfRangeKeys, testCase.outOfRange);
  }
}

TEST(ReplySchemasTests, MissingOrIllTypedPropertyFailsTheWholeReading) {
  const char* replies[] = {
      R"({"width":55,"offset":"-1.5","holes":3,"magnetHoles":true,"finish":"plain"})",
      R"({"width":"55","offset":"-1.5","holes":3,"magnetHoles":true,"finish":"plain","tilt":30})",
      R"({"width":55,"offset":-1.5,"holes":3,"magnetHoles":true,"finish":"plain","tilt":30})",
      R"({"width":55,"offset":"-1.5","holes":2.5,"magnetHoles":true,"finish":"plain","tilt":30})",
      R"({"width":55,"offset":"-1.5","holes":3,"magnetHoles":"oui","finish":"plain","tilt":30})",
      R"([])",
  };
  for (const char* reply : replies) {
    SCOPED_TRACE(reply);
    EXPECT_THROW(readParameterValues(GeneratedContent::parse(reply), descriptor<FakeBracket>()),
                 GeneratedContent::ReadingError);
  }
}

}  // namespace replySchemasTests
}  // namespace zelto
