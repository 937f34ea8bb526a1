#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZeltoIntelligence/RemoteModel/ClaudeExecutor.hpp"

namespace zelto {
namespace claudeExecutorSchemaTests {

struct ConversionCase {
  const char* name;
  const char* schema;
  const char* converted;
};

TEST(ClaudeExecutorSchemaTests, ConversionKeepsWhatTheServiceAccepts) {
  const std::vector<ConversionCase> cases{
      {"oneOf becomes anyOf, its choices converted",
       R"({"oneOf":[{"type":"string","title":"A"},{"type":"object","properties":{}}]})",
       R"({"anyOf":[{"type":"string"},{"type":"object","properties":{},"additionalProperties":false}]})"},
      {"the thirteen unsupported keywords disappear without a trace",
       R"({"type":"string","x-order":["a"],"title":"T","exclusiveMinimum":1,"exclusiveMaximum":2,"multipleOf":3,
           "minLength":1,"maxLength":9,"pattern":"^a","minItems":1,"maxItems":2,"uniqueItems":true})",
       R"({"type":"string"})"},
      {"an object schema is closed, replacing what it allowed",
       R"({"type":"object","additionalProperties":{"type":"string"}})",
       R"({"type":"object","additionalProperties":false})"},
      {"a schema with properties but no type is closed too", R"({"properties":{"a":{"type":"boolean"}}})",
       R"({"properties":{"a":{"type":"boolean"}},"additionalProperties":false})"},
      {"objects nested in items and properties are converted",
       R"({"type":"array","minItems":2,"items":{"type":"object","properties":{
           "b":{"type":"object","title":"B","properties":{"c":{"type":"integer","minimum":0,"maximum":100}}}}}})",
       R"({"type":"array","items":{"type":"object","additionalProperties":false,"properties":{
           "b":{"type":"object","additionalProperties":false,"properties":{
             "c":{"type":"integer","description":"Entre 0 et 100."}}}}}})"},
      {"references are kept and definitions converted",
       R"({"$ref":"#/$defs/Pied","$defs":{"Pied":{"type":"object","title":"Pied","properties":{}}}})",
       R"({"$ref":"#/$defs/Pied","$defs":{"Pied":{"type":"object","properties":{},"additionalProperties":false}}})"},
      {"enum, const and required pass unchanged", R"({"type":"string","enum":["a","b"],"const":"a","required":["x"]})",
       R"({"type":"string","enum":["a","b"],"const":"a","required":["x"]})"},
      {"a minimum alone follows the description", R"({"type":"number","description":"Largeur.","minimum":0.5})",
       R"({"type":"number","description":"Largeur. Au moins 0.5."})"},
      {"a maximum alone is rounded to three decimals", R"({"type":"number","maximum":12.3456})",
       R"({"type":"number","description":"Au plus 12.346."})"},
      {"a bound given as text gives no sentence", R"({"type":"number","minimum":"3","maximum":null})",
       R"({"type":"number"})"},
      {"values that are not schemas pass through", R"([1,"a",null,true])", R"([1,"a",null,true])"},
  };
  for (const ConversionCase& example : cases) {
    SCOPED_TRACE(example.name);
    EXPECT_EQ(ClaudeExecutor::convertedSchema(JSONValue::parse(example.schema)), JSONValue::parse(example.converted));
  }
}

TEST(ClaudeExecutorSchemaTests, DecimalTextHasAtMostThreeDecimalsAndNoTrailingZeros) {
  const std::vector<std::pair<double, const char*>> cases{
      {5, "5"},       {0.25, "0.25"}, {2.5, "2.5"},     {1.0 / 3.0, "0.333"}, {0.9999, "1"},
      {-2.5, "-2.5"}, {-0.0001, "0"}, {1e6, "1000000"}, {12.3456, "12.346"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(ClaudeExecutor::decimalText(value), text) << value;
}

}  // namespace claudeExecutorSchemaTests
}  // namespace zelto
