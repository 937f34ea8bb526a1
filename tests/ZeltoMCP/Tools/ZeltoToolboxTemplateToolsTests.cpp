#include <gtest/gtest.h>

#include <string>

#include "ZeltoMCP/Support/FakeCatalogue.hpp"
#include "ZeltoMCP/Tools/ZeltoToolbox.hpp"

namespace zelto {
namespace zeltoToolboxTemplateToolsTests {

const std::string known = ". Known: storage.batteries, bricks.sampler, boxes.empty, shapes.unwritable.";

TEST(ZeltoToolboxTemplateToolsTests, ListingGivesOneLineAndOneObjectPerTemplateInOrder) {
  const ToolResult result = fakes::fakeToolbox()->listTemplates();
  EXPECT_FALSE(result.isError);
  EXPECT_EQ(result.text,
            "storage.batteries \u2014 Boîte à piles: Range des piles debout.\n"
            "bricks.sampler \u2014 Échantillon: Un champ de chaque sorte.\n"
            "boxes.empty \u2014 Boîte vide: Sans paramètre.\n"
            "shapes.unwritable \u2014 Illisible: Défaut non fini.");
  ASSERT_TRUE(result.structured);
  const JSON& templates = *(*result.structured)["templates"];
  ASSERT_EQ(templates.array()->size(), 4u);
  EXPECT_EQ(templates.array()->at(1).jsonString(),
            R"({"examples":["Échantillon de 40.0 mm","Échantillon de 80.25 mm","Échantillon de 120.0 mm"],)"
            R"("family":"bricks","id":"bricks.sampler","name":"Échantillon","summary":"Un champ de chaque sorte."})");

  const ToolResult empty = fakes::fakeToolbox({})->listTemplates();
  EXPECT_EQ(empty, ToolResult("", JSON::Object{{"templates", JSON::Array{}}}, false));
}

TEST(ZeltoToolboxTemplateToolsTests, ArgumentsThatNameNoTemplateGiveTheKnownList) {
  const struct {
    JSON arguments;
    std::string text;
  } cases[] = {
      {JSON::Object{{"template_id", "Storage.batteries"}}, "Unknown template Storage.batteries" + known},
      {JSON::Object{{"template_id", "bin"}, {"other", 1}}, "Unknown template bin" + known},
      {JSON::Object{{"template_id", ""}}, "Unknown template " + known},
      {JSON::Object{}, "Unknown template (none)" + known},
      {JSON::Object{{"template_id", 7}}, "Unknown template (none)" + known},
      {JSON::Object{{"id", "boxes.empty"}}, "Unknown template (none)" + known},
      {JSON(), "Unknown template (none)" + known},
      {JSON("boxes.empty"), "Unknown template (none)" + known},
  };
  const auto toolbox = fakes::fakeToolbox();
  for (const auto& c : cases) {
    EXPECT_EQ(toolbox->describeTemplate(c.arguments), ToolResult(c.text, std::nullopt, true)) << c.text;
  }
  EXPECT_EQ(fakes::fakeToolbox({})->unknownTemplateResult(JSON()).text, "Unknown template (none). Known: .");
}

TEST(ZeltoToolboxTemplateToolsTests, TypeTexts) {
  const ParameterSchema schema = fakes::Sampler::schema();
  const std::string expected[] = {
      "length 2.35\u2013300 mm, default 60",
      "integer -2\u201310, default 3",
      "boolean, default true",
      "one of square, round, hex, default square",
      "angle 0\u201390\u00B0, default 45",
      "length 0.8\u20135 mm, default 1.2",
  };
  ASSERT_EQ(schema.fields.size(), std::size(expected));
  for (std::size_t index = 0; index < schema.fields.size(); ++index) {
    EXPECT_EQ(ZeltoToolbox::typeText(schema.fields[index]), expected[index]);
  }
}

TEST(ZeltoToolboxTemplateToolsTests, DescriptionListsEveryFieldAndTheExamples) {
  const ToolResult result = fakes::fakeToolbox()->describeTemplate(JSON::Object{{"template_id", "bricks.sampler"}});
  EXPECT_FALSE(result.isError);
  EXPECT_EQ(result.text,
            "Échantillon (bricks.sampler)\n"
            "- width: Largeur \u2014 length 2.35\u2013300 mm, default 60. Largeur totale.\n"
            "- count: Nombre \u2014 integer -2\u201310, default 3. Nombre de cases.\n"
            "- lid: Couvercle \u2014 boolean, default true. Ajoute un couvercle.\n"
            "- shape: Forme \u2014 one of square, round, hex, default square. Forme des cases.\n"
            "- tilt: Inclinaison \u2014 angle 0\u201390\u00B0, default 45. Inclinaison du bord.\n"
            "- wall: Paroi \u2014 length 0.8\u20135 mm, default 1.2. Épaisseur de paroi.");
  ASSERT_TRUE(result.structured);
  const JSON& structured = *result.structured;
  EXPECT_EQ(structured.object()->size(), 5u);
  const JSON::Array& fields = *structured["fields"]->array();
  ASSERT_EQ(fields.size(), 6u);
  const std::string expectedFields[] = {
      R"({"default":60,"help":"Largeur totale.","key":"width","label":"Largeur","maximum":300,"minimum":2.345,)"
      R"("step":0.5,"type":"length","unit":"mm"})",
      R"({"default":3,"help":"Nombre de cases.","key":"count","label":"Nombre","maximum":10,"minimum":-2,)"
      R"("type":"integer"})",
      R"({"default":true,"help":"Ajoute un couvercle.","key":"lid","label":"Couvercle","type":"boolean"})",
      R"({"default":"square","help":"Forme des cases.","key":"shape","label":"Forme","options":[{"id":"square",)"
      R"("label":"Carrée"},{"id":"round","label":"Ronde"},{"id":"hex","label":"Hexagonale"}],"type":"choice"})",
      R"({"default":45,"help":"Inclinaison du bord.","key":"tilt","label":"Inclinaison","maximum":90,"minimum":0,)"
      R"("type":"angle","unit":"degrees"})",
  };
  for (std::size_t index = 0; index < std::size(expectedFields); ++index) {
    EXPECT_EQ(fields[index].jsonString(), expectedFields[index]);
  }
  // The values of a condition come in the set's order, which means nothing.
  const JSON& visibleWhen = *fields[5]["visibleWhen"];
  EXPECT_EQ(visibleWhen.object()->size(), 2u);
  EXPECT_EQ(*visibleWhen["key"], JSON("shape"));
  const JSON::Array& values = *visibleWhen["values"]->array();
  EXPECT_TRUE(values == (JSON::Array{"round", "hex"}) || values == (JSON::Array{"hex", "round"}));

  const JSON::Array& examples = *structured["examples"]->array();
  ASSERT_EQ(examples.size(), 3u);
  EXPECT_EQ(examples[1].jsonString(),
            R"({"parameters":{"count":2,"lid":true,"shape":"square","tilt":12.5,"wall":1.5,"width":80.25},)"
            R"("title":"Échantillon de 80.25 mm"})");
}

TEST(ZeltoToolboxTemplateToolsTests, ValueSetsAsJSON) {
  EXPECT_EQ(ZeltoToolbox::valuesJSON({ParameterValue::length(2.5)}).jsonString(), "[2.5]");
  EXPECT_EQ(ZeltoToolbox::valuesJSON({ParameterValue::integer(-4)}).jsonString(), "[-4]");
  EXPECT_EQ(ZeltoToolbox::valuesJSON({ParameterValue::toggle(false)}).jsonString(), "[false]");
  EXPECT_EQ(ZeltoToolbox::valuesJSON({ParameterValue::choice("a/b")}).jsonString(), R"(["a/b"])");
  EXPECT_EQ(ZeltoToolbox::valuesJSON({ParameterValue::angle(90)}).jsonString(), "[90]");
  EXPECT_EQ(ZeltoToolbox::valuesJSON({}).jsonString(), "[]");
}

}  // namespace zeltoToolboxTemplateToolsTests
}  // namespace zelto
