#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "ZeltoTemplates/Model/LocalizedNumber.hpp"
#include "ZeltoTemplates/Model/ParameterSchema.hpp"

namespace zelto {
namespace parameterValidationTests {

using Kind = ParameterField::Kind;
using Severity = ValidationIssue::Severity;
using Literals = std::map<std::string, ParameterLiteral>;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// A lid box's form: one field of every kind.
ParameterSchema boxSchema() {
  return ParameterSchema({
      ParameterField("width", "Largeur", "Largeur extérieure de la boîte.", Kind::length({0.4, 300}, 0.5, 80)),
      ParameterField("rows", "Rangées", "Nombre de rangées.", Kind::integer({1, 12}, 2)),
      ParameterField("lid", "Couvercle", "Avec couvercle.", Kind::toggle(true), "Couvercle"),
      ParameterField(
          "lidStyle", "Style", "Fermeture du couvercle.",
          Kind::choice({ChoiceOption("pressFit", "Emboîté"), ChoiceOption("sliding", "Coulissant")}, "pressFit"),
          "Couvercle", ParameterField::Visibility::enabled("lid")),
      ParameterField("draft", "Dépouille", "Angle des parois.", Kind::angle({0, 10}, 1)),
  });
}

ParameterValues validValues() {
  return ParameterValues({{"width", ParameterValue::length(80)},
                          {"rows", ParameterValue::integer(2)},
                          {"lid", ParameterValue::toggle(false)},
                          {"lidStyle", ParameterValue::choice("sliding")},
                          {"draft", ParameterValue::angle(1)}});
}

ValidationIssue blocking(const std::string& field, LocalizedText message) {
  return ValidationIssue(field, std::move(message), Severity::blocking);
}

LocalizedText anyRange() { return LocalizedText("Doit être compris entre %@ et %@."); }

TEST(SchemaValidationTests, ValidValuesGiveNoIssue) {
  EXPECT_TRUE(boxSchema().validate(validValues(), "fr_FR").empty());
  EXPECT_TRUE(boxSchema().validate(boxSchema().defaults(), "fr_FR").empty());
}

TEST(SchemaValidationTests, AnEmptySetMissesEveryFieldInSchemaOrder) {
  const auto issues = boxSchema().validate(ParameterValues(), "fr_FR");
  const std::vector<ValidationIssue> expected = {
      blocking("width", "Valeur manquante."), blocking("rows", "Valeur manquante."),
      blocking("lid", "Valeur manquante."), blocking("lidStyle", "Valeur manquante."),
      blocking("draft", "Valeur manquante.")};
  EXPECT_EQ(issues, expected);
}

TEST(SchemaValidationTests, UnknownKeysComeFirstAndSorted) {
  ParameterValues values = validValues();
  values.set("rows", std::nullopt);
  values.set("zRows", ParameterValue::integer(1));
  values.set("columns", ParameterValue::integer(1));
  values.set("Depth", ParameterValue::integer(1));
  const auto issues = boxSchema().validate(values, "fr_FR");
  const std::vector<ValidationIssue> expected = {
      blocking("Depth", "Paramètre inconnu."), blocking("columns", "Paramètre inconnu."),
      blocking("zRows", "Paramètre inconnu."), blocking("rows", "Valeur manquante.")};
  EXPECT_EQ(issues, expected);
  EXPECT_EQ(issues[0].message.string(), "Paramètre inconnu.");
}

TEST(SchemaValidationTests, OneIssuePerField) {
  struct Case {
    const char* key;
    ParameterValue value;
    std::optional<LocalizedText> message;
  };
  const Case cases[] = {
      {"width", ParameterValue::length(0.4), std::nullopt},
      {"width", ParameterValue::length(300), std::nullopt},
      {"width", ParameterValue::length(300.0000001), anyRange()},
      {"width", ParameterValue::length(0.39), anyRange()},
      {"width", ParameterValue::length(nan), anyRange()},
      {"width", ParameterValue::length(-infinity), anyRange()},
      {"width", ParameterValue::angle(10), "Type de valeur incorrect."},
      {"rows", ParameterValue::integer(1), std::nullopt},
      {"rows", ParameterValue::integer(12), std::nullopt},
      {"rows", ParameterValue::integer(13), anyRange()},
      {"rows", ParameterValue::integer(std::numeric_limits<std::int64_t>::min()), anyRange()},
      {"rows", ParameterValue::length(3), "Type de valeur incorrect."},
      {"lid", ParameterValue::toggle(true), std::nullopt},
      {"lid", ParameterValue::integer(1), "Type de valeur incorrect."},
      {"lidStyle", ParameterValue::choice("pressFit"), std::nullopt},
      {"lidStyle", ParameterValue::choice("PressFit"), "Option inconnue."},
      {"lidStyle", ParameterValue::choice(""), "Option inconnue."},
      {"draft", ParameterValue::angle(0), std::nullopt},
      {"draft", ParameterValue::angle(10.5), anyRange()},
      {"draft", ParameterValue::length(5), "Type de valeur incorrect."},
  };
  for (const Case& c : cases) {
    ParameterValues values = validValues();
    values.set(c.key, c.value);
    const auto issues = boxSchema().validate(values, "fr_FR");
    if (c.message) {
      EXPECT_EQ(issues, std::vector<ValidationIssue>{blocking(c.key, *c.message)}) << c.key;
    } else {
      EXPECT_TRUE(issues.empty()) << c.key;
    }
  }
}

TEST(SchemaValidationTests, AHiddenFieldStillNeedsAValidValue) {
  ParameterValues values = validValues();
  values.set("lid", ParameterValue::toggle(false));
  values.set("lidStyle", std::nullopt);
  ASSERT_FALSE(boxSchema().field("lidStyle")->isVisible(values));
  EXPECT_EQ(boxSchema().validate(values, "fr_FR"),
            std::vector<ValidationIssue>{blocking("lidStyle", "Valeur manquante.")});
}

TEST(SchemaValidationTests, AChoiceDefaultThatNoOptionHasIsReported) {
  const ParameterSchema schema(
      {ParameterField("fit", "Ajustement", "", Kind::choice({ChoiceOption("pressFit", "Emboîté")}, "sliding"))});
  EXPECT_EQ(schema.validate(schema.defaults(), "fr_FR"),
            std::vector<ValidationIssue>{blocking("fit", "Option inconnue.")});
}

TEST(SchemaValidationTests, RangeBoundsAreWrittenForTheLocale) {
  ParameterValues values = validValues();
  values.set("width", ParameterValue::length(500));
  values.set("rows", ParameterValue::integer(0));
  const auto french = boxSchema().validate(values, "fr_FR");
  ASSERT_EQ(french.size(), 2u);
  EXPECT_EQ(french[0].message.string(), "Doit être compris entre 0,4 et 300.");
  EXPECT_EQ(french[1].message.string(), "Doit être compris entre 1 et 12.");
  const auto english = boxSchema().validate(values, "en_US");
  ASSERT_EQ(english.size(), 2u);
  EXPECT_EQ(english[0].message.string(), "Doit être compris entre 0.4 et 300.");
  EXPECT_EQ(french, english);
}

TEST(LocalizedNumberTests, ZeroToTwoFractionDigitsWithTheLocalesSeparators) {
  EXPECT_EQ(localizedDecimalText(0.4, 2, "fr_FR"), "0,4");
  EXPECT_EQ(localizedDecimalText(300, 2, "fr_FR"), "300");
  EXPECT_EQ(localizedDecimalText(1.256, 2, "fr_FR"), "1,26");
  EXPECT_EQ(localizedDecimalText(-2.5, 2, "en_US"), "-2.5");
  EXPECT_EQ(localizedDecimalText(12500, 2, "en_US"), "12,500");
  EXPECT_EQ(localizedDecimalText(12500, 2, "fr_FR"), "12\u202F500");
  EXPECT_EQ(localizedDecimalText(0.25, 1, "fr_FR"), "0,2");
}

TEST(LocalizedNumberTests, AMinimumKeepsTrailingZerosDownToIt) {
  EXPECT_EQ(localizedDecimalText(12, 1, "fr_FR", {.minimumFractionDigits = 1}), "12,0");
  EXPECT_EQ(localizedDecimalText(12.34, 1, "fr_FR", {.minimumFractionDigits = 1}), "12,3");
  EXPECT_EQ(localizedDecimalText(0.5, 3, "en_US", {.minimumFractionDigits = 1}), "0.5");
  EXPECT_EQ(localizedDecimalText(2, 3, "en_US", {.minimumFractionDigits = 2}), "2.00");
  // Counts out of range are clamped instead of refused.
  EXPECT_EQ(localizedDecimalText(2, 1, "en_US", {.minimumFractionDigits = 5}), "2.0");
  EXPECT_EQ(localizedDecimalText(2.5, -1, "en_US", {.minimumFractionDigits = -3}), "2");
}

TEST(LiteralConversionTests, ValuesBecomeBareLiteralsWithoutTheSchema) {
  const ParameterValues values({{"width", ParameterValue::length(42.5)},
                                {"rows", ParameterValue::integer(3)},
                                {"lid", ParameterValue::toggle(true)},
                                {"lidStyle", ParameterValue::choice("pressFit")},
                                {"draft", ParameterValue::angle(2)},
                                {"unknown", ParameterValue::integer(-7)}});
  const Literals expected = {
      {"width", ParameterLiteral::number(42.5)}, {"rows", ParameterLiteral::number(3.0)},
      {"lid", ParameterLiteral::flag(true)},     {"lidStyle", ParameterLiteral::text("pressFit")},
      {"draft", ParameterLiteral::number(2)},    {"unknown", ParameterLiteral::number(-7)}};
  EXPECT_EQ(boxSchema().literals(values), expected);
}

TEST(LiteralConversionTests, AnEmptyMapGivesTheDefaults) {
  EXPECT_EQ(boxSchema().values(Literals()), boxSchema().defaults());
  EXPECT_EQ(boxSchema().values(Literals{{"unknown", ParameterLiteral::number(1)}}), boxSchema().defaults());
}

TEST(LiteralConversionTests, LiteralsThatSuitTheirFieldAreTaken) {
  const Literals literals = {{"width", ParameterLiteral::number(42.5)},
                             {"rows", ParameterLiteral::number(3)},
                             {"lid", ParameterLiteral::flag(false)},
                             {"lidStyle", ParameterLiteral::text("magnetic")},
                             {"draft", ParameterLiteral::number(90)}};
  const ParameterValues values = boxSchema().values(literals);
  EXPECT_EQ(values, ParameterValues({{"width", ParameterValue::length(42.5)},
                                     {"rows", ParameterValue::integer(3)},
                                     {"lid", ParameterValue::toggle(false)},
                                     {"lidStyle", ParameterValue::choice("magnetic")},
                                     {"draft", ParameterValue::angle(90)}}));
  // No range is tested while converting; validation reports the problems afterwards.
  EXPECT_EQ(boxSchema().validate(values, "fr_FR"),
            (std::vector<ValidationIssue>{blocking("lidStyle", "Option inconnue."), blocking("draft", anyRange())}));
}

TEST(LiteralConversionTests, LiteralsThatDoNotSuitFallBackToTheDefault) {
  struct Case {
    const char* key;
    ParameterLiteral literal;
  };
  const Case cases[] = {
      {"rows", ParameterLiteral::number(2.5)},       {"rows", ParameterLiteral::flag(true)},
      {"rows", ParameterLiteral::number(nan)},       {"rows", ParameterLiteral::number(infinity)},
      {"rows", ParameterLiteral::number(-infinity)}, {"rows", ParameterLiteral::number(9223372036854775808.0)},
      {"rows", ParameterLiteral::number(1e300)},     {"rows", ParameterLiteral::number(-1e19)},
      {"lid", ParameterLiteral::number(1)},          {"lid", ParameterLiteral::text("true")},
      {"width", ParameterLiteral::text("42")},       {"draft", ParameterLiteral::flag(true)},
      {"lidStyle", ParameterLiteral::number(0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(boxSchema().values(Literals{{c.key, c.literal}}), boxSchema().defaults()) << c.key;
  }
}

TEST(LiteralConversionTests, IntegersUpToTheEdgesOfTheSignedRange) {
  const auto rows = [](double number) {
    return boxSchema().values(Literals{{"rows", ParameterLiteral::number(number)}})["rows"];
  };
  EXPECT_EQ(rows(-9223372036854775808.0), ParameterValue::integer(std::numeric_limits<std::int64_t>::min()));
  EXPECT_EQ(rows(9223372036854774784.0), ParameterValue::integer(9223372036854774784));
  EXPECT_EQ(rows(-0.0), ParameterValue::integer(0));
  EXPECT_EQ(rows(3.0), ParameterValue::integer(3));
}

}  // namespace parameterValidationTests
}  // namespace zelto
