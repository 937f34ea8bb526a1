#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZeltoMCP/Support/FakeCatalogue.hpp"
#include "ZeltoMCP/Tools/ZeltoToolbox.hpp"

namespace zelto {
namespace zeltoToolboxCatalogueTests {

std::vector<std::string> keys(const JSON& object) {
  std::vector<std::string> result;
  for (const auto& [key, value] : *object.object()) result.push_back(key);
  return result;
}

TEST(ZeltoToolboxCatalogueTests, SevenToolsInDispatchOrderWithExactlyFourMembers) {
  const JSON tools = fakes::fakeToolbox()->tools();
  ASSERT_NE(tools.array(), nullptr);
  ASSERT_EQ(tools.array()->size(), 7u);
  const struct {
    bool readOnly;
    std::vector<std::string> properties;
    std::string required;
  } expected[] = {
      {true, {}, "[]"},
      {true, {"template_id"}, R"(["template_id"])"},
      {false, {"export", "open_in_zelto", "parameters", "template_id", "title"}, R"(["template_id","parameters"])"},
      {false, {"export", "open_in_zelto", "recipe", "title"}, R"(["recipe"])"},
      {true, {}, "[]"},
      {true, {"size", "table"}, R"(["table","size"])"},
      {false,
       {"angle", "content", "export", "format", "height", "open_in_zelto", "operation", "title", "unit"},
       R"(["content"])"},
  };
  for (std::size_t index = 0; index < 7; ++index) {
    const JSON& tool = (*tools.array())[index];
    EXPECT_EQ(keys(tool), (std::vector<std::string>{"annotations", "description", "inputSchema", "name"}));
    EXPECT_EQ(*tool["name"], JSON(ZeltoToolbox::toolNames[index]));
    const JSON& schema = *tool["inputSchema"];
    EXPECT_EQ(keys(schema), (std::vector<std::string>{"additionalProperties", "properties", "required", "type"}));
    EXPECT_EQ(*schema["additionalProperties"], JSON(false));
    EXPECT_EQ(*schema["type"], JSON("object"));
    EXPECT_EQ(keys(*schema["properties"]), expected[index].properties) << index;
    EXPECT_EQ(schema["required"]->jsonString(), expected[index].required) << index;
    EXPECT_EQ(tool["annotations"]->jsonString(),
              std::string(R"({"destructiveHint":false,"openWorldHint":false,"readOnlyHint":)") +
                  (expected[index].readOnly ? "true}" : "false}"));
  }
}

TEST(ZeltoToolboxCatalogueTests, TemplateIdentifiersFollowTheCatalogueOrder) {
  const struct {
    std::vector<TemplateDescriptor> templates;
    std::string identifiers;
  } cases[] = {
      {fakes::fakeCatalogue(), R"(["storage.batteries","bricks.sampler","boxes.empty","shapes.unwritable"])"},
      {{}, "[]"},
  };
  for (const auto& c : cases) {
    const JSON tools = fakes::fakeToolbox(c.templates)->tools();
    for (const std::size_t index : {1, 2}) {
      const JSON& templateID = *(*(*tools.array())[index]["inputSchema"])["properties"]->operator[]("template_id");
      EXPECT_EQ(templateID.jsonString(), R"({"enum":)" + c.identifiers + R"(,"type":"string"})");
    }
  }
}

TEST(ZeltoToolboxCatalogueTests, PublishedTextsAndSchemas) {
  const JSON tools = fakes::fakeToolbox()->tools();
  const auto description = [&](std::size_t index) { return *(*tools.array())[index]["description"]->string(); };
  EXPECT_EQ(ZeltoToolbox::instructions.size(), 688u);
  EXPECT_EQ(description(3).size(), 1398u);
  EXPECT_EQ(description(6).size(), 762u);
  EXPECT_EQ(description(0), "List Zelto's parametric templates: id, name, family, summary and examples.");

  const JSON& properties = *(*(*tools.array())[5]["inputSchema"])["properties"];
  EXPECT_EQ(properties["size"]->jsonString(), R"({"enum":["M2","M2.5","M3","M4","M5","M6","M8"],"type":"string"})");

  const JSON recipe = ZeltoToolbox::recipeSchema();
  EXPECT_EQ(*(*(*tools.array())[3]["inputSchema"])["properties"]->operator[]("recipe"), recipe);
  const JSON& step = *(*(*recipe["properties"])["steps"])["items"];
  EXPECT_EQ(step["properties"]->object()->size(), 16u);
  EXPECT_EQ(step["required"]->jsonString(), R"(["operation"])");
  EXPECT_EQ((*step["properties"])["operation"]->operator[]("enum")->array()->size(), 21u);
  EXPECT_EQ((*step["properties"])["x"]->jsonString(), R"({"description":"mm, or degrees for rotate","type":"number"})");
  EXPECT_EQ(ZeltoToolbox::profileSchema().jsonString(),
            R"({"properties":{"contours":{"items":{"items":{"properties":{"x":{"type":"number"},)"
            R"("y":{"type":"number"}},"required":["x","y"],"type":"object"},"maxItems":256,"minItems":3,)"
            R"("type":"array"},"maxItems":8,"minItems":1,"type":"array"}},"required":["contours"],"type":"object"})");
}

}  // namespace zeltoToolboxCatalogueTests
}  // namespace zelto
