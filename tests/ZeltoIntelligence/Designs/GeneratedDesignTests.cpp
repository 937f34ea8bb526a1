#include "ZeltoIntelligence/Designs/GeneratedDesign.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zelto {
namespace generatedDesignTests {

using Shape = GeneratedShape;
using Feature = GeneratedFeature;

// A design read from text, or the failure as "parsing: <debug text>" or "missing: <property>".
std::variant<GeneratedDesign, std::string> readDesign(const std::string& text) {
  try {
    return GeneratedDesign::read(GeneratedContent::parse(text));
  } catch (const GeneratedContent::ParsingError& error) {
    return "parsing: " + error.debugDescription();
  } catch (const GeneratedContent::ReadingError& error) {
    return "missing: " + error.property();
  }
}

std::string designText(const std::string& base, const std::string& features) {
  return R"({"title":"Cube","message":"Un cube.","base":)" + base + R"(,"features":[)" + features + "]}";
}

constexpr const char* cube = R"({"type":"box","width":40,"depth":40,"height":40})";

// The member `key` of a JSON object; throws when there is none.
const JSON& member(const JSON& json, std::string_view key) {
  const JSON* found = json[key];
  if (found == nullptr) throw std::out_of_range("no member " + std::string(key));
  return *found;
}

GeneratedDesign cubeWith(std::vector<GeneratedFeature> features) {
  return {"Cube", "Un cube.", {Shape::Box{40, 40, 40}}, std::move(features)};
}

TEST(GeneratedDesignTests, Reading) {
  const std::string hole = R"({"type":"hole","radius":3,"x":0,"y":0})";
  std::string nineHoles = hole;
  for (int index = 1; index < 9; ++index) nineHoles += "," + hole;
  const struct {
    const char* name;
    std::string text;
    std::variant<GeneratedDesign, std::string> expected;
  } cases[] = {
      {"capitalised shape type", designText(R"({"type":"Box","width":1,"depth":1,"height":1})", ""),
       std::string(R"(parsing: Unexpected type "Box" for GeneratedShape)")},
      {"recipe operation as a feature", designText(cube, R"({"type":"fillet","radius":2})"),
       std::string(R"(parsing: Unexpected type "fillet" for GeneratedFeature)")},
      {"nested shape of an add", designText(cube, R"({"type":"add","shape":{"type":"ring"},"x":0,"y":0,"z":0})"),
       std::string(R"(parsing: Unexpected type "ring" for GeneratedShape)")},
      {"holeCircle without its circle", designText(cube, R"({"type":"holeCircle","count":4,"holeRadius":2})"),
       std::string("missing: circleRadius")},
      {"shape without type", designText(R"({"width":1})", ""), std::string("missing: type")},
      {"text where a measure goes", designText(cube, R"({"type":"shell","thickness":"2"})"),
       std::string("missing: thickness")},
      {"design without features", R"({"title":"Cube","message":"Un cube.","base":)" + std::string(cube) + "}",
       std::string("missing: features")},
      {"nine features", designText(cube, nineHoles),
       cubeWith(std::vector<Feature>(9, Feature{Feature::Hole{3, 0, 0}}))},
      {"negative count and extra properties",
       designText(cube, R"({"type":"holeCircle","count":-3,"holeRadius":2,"circleRadius":12,"angle":30})"),
       cubeWith({{Feature::HoleCircle{-3, 2, 12}}})},
      {"count beyond 64 bits",
       designText(cube, R"({"type":"holeCircle","count":1e30,"holeRadius":2,"circleRadius":12})"),
       cubeWith({{Feature::HoleCircle{std::numeric_limits<std::int64_t>::max(), 2, 12}}})},
      {"every feature",
       designText(cube,
                  R"({"type":"add","shape":{"type":"cone","radius":5,"height":9},"x":1,"y":2,"z":40},)"
                  R"({"type":"cut","shape":{"type":"tube","radius":5,"innerRadius":4,"height":3},"x":-1,"y":0,"z":37},)"
                  R"({"type":"chamferTop","size":1},{"type":"filletTop","radius":2},{"type":"shell","thickness":2},)"
                  R"({"type":"engraveTop","text":"Zelto","textSize":6,"extra":true})"),
       cubeWith({{Feature::Add{{Shape::Cone{5, 9}}, 1, 2, 40}},
                 {Feature::Cut{{Shape::Tube{5, 4, 3}}, -1, 0, 37}},
                 {Feature::ChamferTop{1}},
                 {Feature::FilletTop{2}},
                 {Feature::Shell{2}},
                 {Feature::EngraveTop{"Zelto", 6}}})},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    EXPECT_EQ(readDesign(testCase.text), testCase.expected);
  }
}

TEST(GeneratedDesignTests, UnknownTypeCarriesTheContentRead) {
  const std::string shape = R"({"type":"Box","width":1})";
  try {
    GeneratedShape::read(GeneratedContent::parse(shape));
    ADD_FAILURE() << "read";
  } catch (const GeneratedContent::ParsingError& error) {
    EXPECT_EQ(error.rawContent(), shape);
  }
}

TEST(GeneratedDesignTests, WritingKeepsPropertyOrderAndReadsBack) {
  const GeneratedShape hexPrism{Shape::HexPrism{30, 12.5}};
  const GeneratedContent content = hexPrism.generatedContent();
  EXPECT_EQ(content.propertyNames(), (std::vector<std::string>{"type", "acrossFlats", "height"}));
  EXPECT_EQ(content.string("type"), "hexPrism");
  EXPECT_EQ(GeneratedShape::read(content), hexPrism);

  const GeneratedDesign design =
      cubeWith({{Feature::Cut{hexPrism, 0, 0, 30}}, {Feature::HoleCircle{6, 1.5, 14}}, {Feature::EngraveTop{"A", 5}}});
  const GeneratedContent written = design.generatedContent();
  EXPECT_EQ(written.propertyNames(), (std::vector<std::string>{"title", "message", "base", "features"}));
  EXPECT_EQ(written.elements("features")[0].propertyNames(),
            (std::vector<std::string>{"type", "shape", "x", "y", "z"}));
  EXPECT_EQ(GeneratedDesign::read(GeneratedContent::parse(written.jsonString())), design);
}

TEST(GeneratedDesignTests, SchemaFixesEachBranchToItsType) {
  const JSON schema = GeneratedDesign::generationSchema().jsonSchema();
  EXPECT_EQ(member(schema, "required").jsonString(), R"(["title","message","base","features"])");
  const JSON& features = member(member(schema, "properties"), "features");
  EXPECT_EQ(member(features, "minItems").number(), 0.0);
  EXPECT_EQ(member(features, "maxItems").number(), 8.0);

  const struct {
    const JSON& unionSchema;
    std::vector<std::string> types;
  } unions[] = {
      {member(member(schema, "properties"), "base"), {"box", "cylinder", "sphere", "cone", "tube", "hexPrism"}},
      {member(features, "items"),
       {"add", "cut", "hole", "holeCircle", "chamferTop", "filletTop", "shell", "engraveTop"}},
  };
  for (const auto& entry : unions) {
    const JSON::Array& branches = *member(entry.unionSchema, "anyOf").array();
    ASSERT_EQ(branches.size(), entry.types.size());
    for (std::size_t index = 0; index < branches.size(); ++index) {
      SCOPED_TRACE(entry.types[index]);
      const JSON& branch = branches[index];
      EXPECT_EQ(member(member(member(branch, "properties"), "type"), "const"), JSON(entry.types[index]));
      EXPECT_EQ(member(branch, "x-order").array()->front(), JSON("type"));
      // Measures carry no range: the interpreter and the checks judge them after generation.
      EXPECT_EQ(branch.jsonString().find("minimum"), std::string::npos);
    }
  }
  // A content of one branch fits the union, and only that branch.
  const GenerationSchema shapes = GeneratedShape::generationSchema();
  EXPECT_EQ(shapes.matchingChoice(GeneratedShape{Shape::Tube{5, 4, 3}}.generatedContent()), 4U);
}

}  // namespace generatedDesignTests
}  // namespace zelto
