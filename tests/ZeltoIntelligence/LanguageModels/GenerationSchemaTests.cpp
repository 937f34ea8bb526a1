#include "ZeltoIntelligence/LanguageModels/GenerationSchema.hpp"

#include <gtest/gtest.h>

namespace zelto {
namespace {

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

}  // namespace
}  // namespace zelto
