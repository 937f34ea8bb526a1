#include "ZeltoIntelligence/LanguageModels/GenerationSchema.hpp"

#include <gtest/gtest.h>

namespace zelto {
namespace generationSchemaTests {

GenerationSchema shapeSchema(const char* name, const char* type, const char* sizeName) {
  return GenerationSchema::object(
      name, "",
      {{"type", "", GenerationSchema::constant(type)}, {sizeName, "Taille en mm", GenerationSchema::number(0.5, 500)}});
}

TEST(GenerationSchemaTests, RendersObjectWithChoiceRangesCountAndAnyOf) {
  const GenerationSchema schema = GenerationSchema::object(
      "Design", "Une pièce à imprimer",
      {
          {"material", "Matière", GenerationSchema::stringChoice({"pla", "petg"})},
          {"count", "Nombre de cases", GenerationSchema::integer(1, 10)},
          {"holes", "", GenerationSchema::array(GenerationSchema::number(), 0, 8)},
          {"shape", "",
           GenerationSchema::anyOf("Shape", "",
                                   {shapeSchema("Cube", "cube", "side"), shapeSchema("Ball", "ball", "radius")})},
          {"note", "", GenerationSchema::text(), true},
      });
  const char* expected =
      R"({"additionalProperties":false,"description":"Une pièce à imprimer","properties":{)"
      R"("count":{"description":"Nombre de cases","maximum":10,"minimum":1,"type":"integer"},)"
      R"("holes":{"items":{"type":"number"},"maxItems":8,"minItems":0,"type":"array"},)"
      R"("material":{"description":"Matière","enum":["pla","petg"],"type":"string"},)"
      R"("note":{"type":"string"},)"
      R"("shape":{"anyOf":[)"
      R"({"additionalProperties":false,"properties":{"side":{"description":"Taille en mm","maximum":500,"minimum":0.5,"type":"number"},)"
      R"("type":{"const":"cube","type":"string"}},"required":["type","side"],"title":"Cube","type":"object","x-order":["type","side"]},)"
      R"({"additionalProperties":false,"properties":{"radius":{"description":"Taille en mm","maximum":500,"minimum":0.5,"type":"number"},)"
      R"("type":{"const":"ball","type":"string"}},"required":["type","radius"],"title":"Ball","type":"object","x-order":["type","radius"]}],)"
      R"("title":"Shape"}},)"
      R"("required":["material","count","holes","shape"],"title":"Design","type":"object",)"
      R"("x-order":["material","count","holes","shape","note"]})";
  EXPECT_EQ(schema.jsonSchema().jsonString(), expected);
}

TEST(GenerationSchemaTests, RepliesFitTheirShapeOrNoChoice) {
  const GenerationSchema shape = GenerationSchema::anyOf(
      "Shape", "", {shapeSchema("Cube", "cube", "side"), shapeSchema("Ball", "ball", "radius")});
  const GenerationSchema design =
      GenerationSchema::object("Design", "",
                               {{"material", "", GenerationSchema::stringChoice({"pla", "petg"})},
                                {"count", "", GenerationSchema::integer(1, 10)},
                                {"shapes", "", GenerationSchema::array(shape, 0, 8)},
                                {"hollow", "", GenerationSchema::boolean()},
                                {"note", "", GenerationSchema::text(), true}});
  const struct {
    const char* reply;
    bool fits;
  } cases[] = {
      {R"({"material":"pla","count":3,"shapes":[{"type":"ball","radius":5}],"hollow":false})", true},
      {R"({"material":"pla","count":3.0,"shapes":[],"hollow":true,"note":null})", true},
      // Ranges and counts are guides: readers clamp and report them.
      {R"({"material":"pla","count":40,"shapes":[],"hollow":true})", true},
      {R"({"material":"abs","count":3,"shapes":[],"hollow":true})", false},
      {R"({"material":"pla","count":2.5,"shapes":[],"hollow":true})", false},
      {R"({"material":"pla","count":"3","shapes":[],"hollow":true})", false},
      {R"({"material":"pla","count":3,"shapes":[{"type":"pyramid","side":5}],"hollow":true})", false},
      {R"({"material":"pla","count":3,"shapes":[{"type":"cube","radius":5}],"hollow":true})", false},
      {R"({"material":"pla","count":3,"shapes":[],"hollow":true,"note":4})", false},
      {R"({"material":"pla","count":3,"shapes":[]})", false},
      {R"([])", false},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.reply);
    EXPECT_EQ(design.fits(GeneratedContent::parse(testCase.reply)), testCase.fits);
  }
  EXPECT_EQ(shape.matchingChoice(GeneratedContent::parse(R"({"type":"ball","radius":2})")), 1u);
  EXPECT_THROW((void)shape.matchingChoice(GeneratedContent::parse(R"({"type":"ball"})")),
               GeneratedContent::ParsingError);
}

}  // namespace generationSchemaTests
}  // namespace zelto
