#include <gtest/gtest.h>

#include <functional>

#include "ZeltoTemplates/Model/ParameterSchema.hpp"

namespace zelto {
namespace parameterSchemaTests {

using Kind = ParameterField::Kind;
using Visibility = ParameterField::Visibility;

ParameterField lengthField(const std::string& key, std::optional<LocalizedText> section = std::nullopt) {
  return ParameterField(key, "Largeur", "Largeur extérieure de la boîte.", Kind::length({1, 300}, 0.5, 40),
                        std::move(section));
}

std::vector<std::string> keys(const std::vector<ParameterField>& fields) {
  std::vector<std::string> result;
  for (const ParameterField& field : fields) {
    result.push_back(field.key);
  }
  return result;
}

TEST(ParameterSchemaTests, AnEmptySchema) {
  const ParameterSchema schema;
  EXPECT_TRUE(schema.sections().empty());
  EXPECT_TRUE(schema.defaults().storage.empty());
  EXPECT_TRUE(schema.completed(ParameterValues({{"width", ParameterValue::length(3)}})).storage.empty());
  EXPECT_EQ(schema.field("width"), nullptr);
}

TEST(ParameterSchemaTests, SectionsGroupOnlyConsecutiveFields) {
  const ParameterSchema schema({lengthField("a1", "A"), lengthField("a2", "A"), lengthField("none"),
                                lengthField("b", "B"), lengthField("a3", "A")});
  const auto sections = schema.sections();
  ASSERT_EQ(sections.size(), 4u);
  EXPECT_EQ(sections[0].title->key(), "A");
  EXPECT_EQ(keys(sections[0].fields), (std::vector<std::string>{"a1", "a2"}));
  EXPECT_FALSE(sections[1].title.has_value());
  EXPECT_EQ(keys(sections[1].fields), (std::vector<std::string>{"none"}));
  EXPECT_EQ(sections[2].title->key(), "B");
  EXPECT_EQ(keys(sections[2].fields), (std::vector<std::string>{"b"}));
  EXPECT_EQ(sections[3].title->key(), "A");
  EXPECT_EQ(keys(sections[3].fields), (std::vector<std::string>{"a3"}));
}

TEST(ParameterSchemaTests, SectionsWithTheSameSentenceAreTheSameSection) {
  const ParameterSchema schema({lengthField("a", LocalizedText("Dimensions", {"1"})),
                                lengthField("b", LocalizedText("Dimensions", {"2"})), lengthField("c"),
                                lengthField("d")});
  const auto sections = schema.sections();
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(keys(sections[0].fields), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(keys(sections[1].fields), (std::vector<std::string>{"c", "d"}));
}

TEST(ParameterSchemaTests, FieldLookupFindsTheFirstFieldWithTheKey) {
  const ParameterSchema schema(
      {lengthField("width"), ParameterField("rows", "Rangées", "Nombre de rangées.", Kind::integer({1, 12}, 2))});
  ASSERT_NE(schema.field("rows"), nullptr);
  EXPECT_EQ(schema.field("rows")->label.key(), "Rangées");
  EXPECT_EQ(schema.field("rows")->id(), "rows");
  EXPECT_EQ(schema.field("Rows"), nullptr);
}

TEST(ParameterSchemaTests, DefaultsHoldEveryFieldsDefaultOfItsOwnCase) {
  const ParameterSchema schema({
      ParameterField("width", "Largeur", "", Kind::length({1, 300}, 0.5, 40)),
      ParameterField("rows", "Rangées", "", Kind::integer({1, 12}, 2)),
      ParameterField("lid", "Couvercle", "", Kind::toggle(true)),
      ParameterField("fit", "Ajustement", "", Kind::choice({ChoiceOption("pressFit", "Emboîté")}, "sliding")),
      ParameterField("tilt", "Inclinaison", "", Kind::angle({0, 90}, 45)),
  });
  EXPECT_EQ(schema.defaults(), ParameterValues({{"width", ParameterValue::length(40)},
                                                {"rows", ParameterValue::integer(2)},
                                                {"lid", ParameterValue::toggle(true)},
                                                {"fit", ParameterValue::choice("sliding")},
                                                {"tilt", ParameterValue::angle(45)}}));
}

TEST(ParameterSchemaTests, CompletionKeepsGivenValuesUncheckedAndDropsUnknownKeys) {
  const ParameterSchema schema(
      {lengthField("width"), ParameterField("rows", "Rangées", "", Kind::integer({1, 12}, 2))});
  const ParameterValues given({{"width", ParameterValue::integer(3)}, {"depth", ParameterValue::length(9)}});
  EXPECT_EQ(schema.completed(given),
            ParameterValues({{"width", ParameterValue::integer(3)}, {"rows", ParameterValue::integer(2)}}));
}

TEST(ParameterSchemaTests, VisibilityFollowsTheControllingValue) {
  ParameterField hinge = lengthField("hingeWidth");
  hinge.visibility = Visibility::enabled("lid");
  EXPECT_TRUE(hinge.isVisible(ParameterValues({{"lid", ParameterValue::toggle(true)}})));
  EXPECT_FALSE(hinge.isVisible(ParameterValues({{"lid", ParameterValue::toggle(false)}})));
  EXPECT_FALSE(hinge.isVisible(ParameterValues()));
  EXPECT_FALSE(hinge.isVisible(ParameterValues({{"lid", ParameterValue::integer(1)}})));
  EXPECT_TRUE(lengthField("always").isVisible(ParameterValues()));

  const ParameterField depth(
      "depth", "Profondeur", "", Kind::length({1, 10}, 1, 2), std::nullopt,
      Visibility("style", {ParameterValue::choice("resting"), ParameterValue::choice("pressFit")}));
  EXPECT_TRUE(depth.isVisible(ParameterValues({{"style", ParameterValue::choice("pressFit")}})));
  EXPECT_FALSE(depth.isVisible(ParameterValues({{"style", ParameterValue::choice("sliding")}})));
}

TEST(ParameterSchemaTests, VisibilityRulesCompareAsSets) {
  const Visibility a("style", {ParameterValue::choice("resting"), ParameterValue::choice("pressFit")});
  const Visibility b("style", {ParameterValue::choice("pressFit"), ParameterValue::choice("resting")});
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::hash<Visibility>{}(a), std::hash<Visibility>{}(b));
  EXPECT_NE(a, Visibility("other", {ParameterValue::choice("resting"), ParameterValue::choice("pressFit")}));
  EXPECT_EQ(Visibility::enabled("lid"), Visibility("lid", {ParameterValue::toggle(true)}));
}

TEST(ParameterSchemaTests, ChoiceOptionsAreIdentifiedByTheirIdentifier) {
  const ChoiceOption a("pressFit", "Emboîté");
  const ChoiceOption b("pressFit", "Serré");
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::hash<ChoiceOption>{}(a), std::hash<ChoiceOption>{}(b));
  EXPECT_NE(a, ChoiceOption("resting", "Emboîté"));
}

}  // namespace parameterSchemaTests
}  // namespace zelto
