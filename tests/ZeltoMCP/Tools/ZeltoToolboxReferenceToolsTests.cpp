#include <gtest/gtest.h>

#include <string>

#include "ZeltoMCP/Support/FakeCatalogue.hpp"
#include "ZeltoMCP/Tools/ZeltoToolbox.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"

namespace zelto {
namespace zeltoToolboxReferenceToolsTests {

const std::string badSize = "size must be one of M2, M2.5, M3, M4, M5, M6, M8.";
const std::string badTable = "table must be clearanceHole, heatSetInsertHole or coarsePitch.";

ToolResult answer(std::string text) { return ToolResult(std::move(text), std::nullopt, false); }
ToolResult refusal(std::string text) { return ToolResult(std::move(text), std::nullopt, true); }

// Every size in every table, through the toolbox's dispatch and in a locale with a decimal comma.
TEST(ZeltoToolboxReferenceToolsTests, AnswersEveryTableForEverySize) {
  const ScopedLocale french("fr_FR");
  const auto toolbox = fakes::fakeToolbox();
  const struct {
    const char* size;
    const char* table;
    std::string text;
  } cases[] = {
      {"M2", "clearanceHole", "M2 clearance hole (ISO 273): fine 2.2 mm, medium 2.4 mm, coarse 2.6 mm."},
      {"M2.5", "clearanceHole", "M2.5 clearance hole (ISO 273): fine 2.7 mm, medium 2.9 mm, coarse 3.1 mm."},
      {"M3", "clearanceHole", "M3 clearance hole (ISO 273): fine 3.2 mm, medium 3.4 mm, coarse 3.6 mm."},
      {"M4", "clearanceHole", "M4 clearance hole (ISO 273): fine 4.3 mm, medium 4.5 mm, coarse 4.8 mm."},
      {"M5", "clearanceHole", "M5 clearance hole (ISO 273): fine 5.3 mm, medium 5.5 mm, coarse 5.8 mm."},
      {"M6", "clearanceHole", "M6 clearance hole (ISO 273): fine 6.4 mm, medium 6.6 mm, coarse 7 mm."},
      {"M8", "clearanceHole", "M8 clearance hole (ISO 273): fine 8.4 mm, medium 9 mm, coarse 10 mm."},
      {"M2", "heatSetInsertHole", "M2 heat-set insert: hole 3.2 mm, depth 3 mm, minimum wall 1.3 mm."},
      {"M2.5", "heatSetInsertHole", "M2.5 heat-set insert: hole 4 mm, depth 4 mm, minimum wall 1.6 mm."},
      {"M3", "heatSetInsertHole", "M3 heat-set insert: hole 4 mm, depth 5.7 mm, minimum wall 1.6 mm."},
      {"M4", "heatSetInsertHole", "M4 heat-set insert: hole 5.6 mm, depth 8.1 mm, minimum wall 2.1 mm."},
      {"M5", "heatSetInsertHole", "M5 heat-set insert: hole 6.4 mm, depth 9.5 mm, minimum wall 2.6 mm."},
      {"M6", "heatSetInsertHole", "M6 heat-set insert: hole 8 mm, depth 12.7 mm, minimum wall 3.3 mm."},
      {"M8", "heatSetInsertHole", "M8 heat-set insert: hole 9.7 mm, depth 12.7 mm, minimum wall 3.3 mm."},
      {"M2", "coarsePitch", "M2 coarse pitch (ISO 261): 0.4 mm."},
      {"M2.5", "coarsePitch", "M2.5 coarse pitch (ISO 261): 0.45 mm."},
      {"M3", "coarsePitch", "M3 coarse pitch (ISO 261): 0.5 mm."},
      {"M4", "coarsePitch", "M4 coarse pitch (ISO 261): 0.7 mm."},
      {"M5", "coarsePitch", "M5 coarse pitch (ISO 261): 0.8 mm."},
      {"M6", "coarsePitch", "M6 coarse pitch (ISO 261): 1 mm."},
      {"M8", "coarsePitch", "M8 coarse pitch (ISO 261): 1.25 mm."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toolbox->call("lookup_reference", JSON::Object{{"size", c.size}, {"table", c.table}}), answer(c.text))
        << c.size << " " << c.table;
  }
}

// The size is checked first: with both wrong, the size is what the client hears about.
TEST(ZeltoToolboxReferenceToolsTests, RefusesSizesAndTablesItDoesNotKnowSizeFirst) {
  const struct {
    JSON arguments;
    std::string text;
  } cases[] = {
      {JSON::Object{{"size", "m3"}, {"table", "coarsePitch"}}, badSize},
      {JSON::Object{{"size", 3}, {"table", "coarsePitch"}}, badSize},
      {JSON::Object{{"size", "M7"}, {"table", "coarsePitch"}}, badSize},
      {JSON::Object{{"size", "M3 "}, {"table", "coarsePitch"}}, badSize},
      {JSON::Object{{"table", "coarsePitch"}}, badSize},
      {JSON::Object{{"size", "m3"}, {"table", "washer"}}, badSize},
      {JSON::Object{}, badSize},
      {JSON(JSON::Array{"M3"}), badSize},
      {JSON(), badSize},
      {JSON::Object{{"size", "M3"}}, badTable},
      {JSON::Object{{"size", "M3"}, {"table", "ClearanceHole"}}, badTable},
      {JSON::Object{{"size", "M3"}, {"table", true}}, badTable},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZeltoToolbox::lookupReference(c.arguments), refusal(c.text)) << c.arguments.jsonString();
  }
}

TEST(ZeltoToolboxReferenceToolsTests, SizeNamesMapBackExactly) {
  for (const MetricSize size : allMetricSizes) {
    EXPECT_EQ(ZeltoToolbox::metricSize(rawValue(size)), size);
  }
  for (const char* name : {"m2", "M2,5", "M2.50", "M10", ""}) {
    EXPECT_EQ(ZeltoToolbox::metricSize(name), std::nullopt) << name;
  }
}

}  // namespace zeltoToolboxReferenceToolsTests
}  // namespace zelto
