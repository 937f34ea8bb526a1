#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoExport/Documents/ZeltoDocument.hpp"
#include "ZeltoExport/Support/ZipReading.hpp"
#include "ZeltoFoundation/Support/TemporaryFolder.hpp"
#include "ZeltoImport/Support/DxfText.hpp"
#include "ZeltoMCP/Tools/ZeltoToolbox.hpp"
#include "ZeltoTemplates/Recipes/RecipeInterpreter.hpp"

namespace zelto {
namespace zeltoToolboxRecipeToolsTests {

using testing::contents;
using testing::TemporaryFolder;

const std::string malformedRecipe =
    "recipe must be {title, steps: [{operation, inputs, \u2026}]}; see the tool description.";

ToolResult refusal(std::string text) { return ToolResult(std::move(text), std::nullopt, true); }

JSON object(std::string_view text) { return JSON::parse(text); }

// A 40 × 30 × 5 mm plate with a 6 mm hole through its middle.
const std::string drilledPlate =
    R"({"title":"Plaque 3/4","steps":[{"operation":"box","inputs":[],"width":40,"depth":30,"height":5},)"
    R"({"operation":"hole","inputs":[0],"radius":3}]})";

// A square from 10 to 30 mm in x and from 5 to 25 mm in y, in millimetres.
const std::string squareDxf = dxfText({"0",  "LWPOLYLINE", "70", "1",  "10", "10", "20", "5",  "10", "30",
                                       "20", "5",          "10", "30", "20", "25", "10", "10", "20", "25"});
const std::string unitlessDxf = dxfText({"0",  "LWPOLYLINE", "70", "1",  "10", "10", "20", "5",  "10", "30",
                                         "20", "5",          "10", "30", "20", "25", "10", "10", "20", "25"},
                                        std::nullopt);
const std::string squareSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100mm" height="100mm" )"
                              R"(viewBox="0 0 100 100"><rect x="10" y="5" width="20" height="20"/></svg>)";

class RecipeToolsTests : public ::testing::Test {
 protected:
  std::filesystem::path inbox() const { return root_.path() / "Inbox"; }

  ZeltoToolbox toolbox() const {
    return ZeltoToolbox(ZeltoToolbox::Environment{.outputFolder = inbox(),
                                                  .currentPart = std::nullopt,
                                                  .printProfile = std::nullopt,
                                                  .open = nullptr,
                                                  .generator = "Zelto 1.0",
                                                  .now = nullptr},
                        {});
  }

  // The recipe of the document a successful call saved.
  static Recipe savedRecipe(const ToolResult& result) {
    const std::string path = *(*(*result.structured)["files"])["document"]->string();
    const ZeltoDocument document = ZeltoDocument::read(testing::bytes(contents(path)));
    return std::get<Recipe>(document.design);
  }

  TemporaryFolder root_;
};

TEST_F(RecipeToolsTests, RecipesThatCannotBeBuiltAreRefusedWithWhatToChange) {
  const struct {
    std::string arguments;
    std::string text;
  } cases[] = {
      {R"({})", malformedRecipe},
      {R"({"title":"Plaque"})", malformedRecipe},
      {R"({"recipe":"{\"title\":\"a\",\"steps\":[]}"})", malformedRecipe},
      {R"({"recipe":{"steps":[]}})", malformedRecipe},
      {R"({"recipe":{"title":"a","steps":[{"operation":"box","inputs":[],"width":5,"depth":5,"height":5},)"
       R"({"operation":"linearPattern","inputs":[0],"count":2.5,"x":6}]}})",
       malformedRecipe},
      {R"({"recipe":{"title":"a","steps":[{"operation":"box","inputs":[],"width":5,"depth":5,"height":5},)"
       R"({"operation":"linearPattern","inputs":[0],"count":1e20,"x":6}]}})",
       malformedRecipe},
      {R"({"recipe":{"title":"a","steps":[{"operation":"drill","inputs":[]}]}})", malformedRecipe},
      {R"({"recipe":{"title":"a","steps":[]}})", "The recipe was rejected: no steps."},
      {R"({"recipe":{"title":"a","steps":[{"operation":"box","inputs":[],"width":5,"depth":5,"height":5},)"
       R"({"operation":"cylinder","inputs":[],"radius":1,"height":9},{"operation":"union","inputs":[0]}]}})",
       "The recipe was rejected: step 2 has 1 inputs, expected 2\u20266."},
      // Three patterns of fifty would be 125,000 copies: refused before any solid is made.
      {R"({"recipe":{"title":"a","steps":[{"operation":"box","inputs":[],"width":1,"depth":1,"height":1},)"
       R"({"operation":"linearPattern","inputs":[0],"count":50,"x":2},)"
       R"({"operation":"linearPattern","inputs":[1],"count":50,"y":2},)"
       R"({"operation":"linearPattern","inputs":[2],"count":50,"z":2}]}})",
       "The recipe was rejected: step 3: count is out of range."},
      {R"({"recipe":{"title":"a","steps":[{"operation":"box","inputs":[]}]}})",
       "The recipe was rejected: step 0 needs width."},
      {R"({"recipe":{"title":"a","steps":[{"operation":"box","inputs":null,"width":5,"depth":5,"height":5}]}})",
       malformedRecipe},
      {R"({"recipe":{"title":"a","steps":[{"operation":"box","width":5,"depth":5,"height":5},)"
       R"({"operation":"translate","x":1}]}})",
       "The recipe was rejected: step 1 has 0 inputs, expected 1\u20261."},
      {R"({"title":")" + std::string(1025, 'x') + R"(","recipe":)" + drilledPlate + "}",
       "title is 1025 bytes; at most 1024."},
      {R"({"title":"Plaque","recipe":{"title":")" + std::string(2000, 'x') + R"(","steps":[]}})",
       "title is 2000 bytes; at most 1024."},
  };
  const ZeltoToolbox tools = toolbox();
  for (const auto& c : cases) {
    EXPECT_EQ(tools.call("create_recipe", object(c.arguments)), refusal(c.text)) << c.arguments;
  }
  for (const JSON& arguments : {JSON(), JSON(JSON::Array{}), JSON("recipe")}) {
    EXPECT_EQ(tools.createRecipe(arguments), refusal(malformedRecipe));
  }
  EXPECT_FALSE(std::filesystem::exists(inbox())) << "nothing is written for a refused recipe";
}

TEST_F(RecipeToolsTests, ARecipeIsSavedWithItsDesignAndItsJSONInThe3MF) {
  const ZeltoToolbox tools = toolbox();
  const struct {
    std::string title;
    std::string expected;
  } cases[] = {{"", "Plaque 3/4"}, {R"(,"title":5)", "Plaque 3/4"}, {R"(,"title":"Support")", "Support"}};
  for (const auto& c : cases) {
    const std::string suffix = c.title.empty() ? std::string() : c.title;
    const ToolResult result =
        tools.call("create_recipe", object(R"({"export":"3mf","recipe":)" + drilledPlate + suffix + "}"));
    ASSERT_FALSE(result.isError) << result.text;
    EXPECT_EQ(*(*result.structured)["title"], JSON(c.expected));
    EXPECT_TRUE(result.text.starts_with("Created " + c.expected + ".\n")) << result.text;
    EXPECT_EQ(savedRecipe(result), JsonReader(parseJson(drilledPlate)).decode<Recipe>());
    // The plate less the hole; the hole is a polygon inside the circle, so it removes a little less.
    const double plate = 40.0 * 30.0 * 5.0 / 1000.0;
    const double hole = std::numbers::pi * 9.0 * 5.0 / 1000.0;
    const double volume = *(*result.structured)["volume_cm3"]->number();
    EXPECT_LT(volume, plate - 0.97 * hole);
    EXPECT_GT(volume, plate - hole);
  }
  // The first call's package: the recipe's JSON with sorted keys and "/" escaped.
  const ToolResult result =
      tools.call("create_recipe", object(R"({"export":"3mf","title":"Avec","recipe":)" + drilledPlate + "}"));
  const std::string mesh = *(*(*result.structured)["files"])["mesh"]->string();
  const std::string package = contents(mesh);
  std::string model;
  for (const testing::ZipEntryRead& entry : testing::readZip(testing::bytes(package))) {
    if (entry.name == "3D/3dmodel.model") {
      model = entry.contents;
    }
  }
  // The package keeps the entry in its own namespace and writes quotes as XML entities.
  const std::string entry = "<metadata name=\"zelto:recipe\">";
  const std::size_t start = model.find(entry);
  ASSERT_NE(start, std::string::npos) << model;
  std::string text = model.substr(start + entry.size(), model.find("</metadata>", start) - start - entry.size());
  for (std::size_t at = text.find("&quot;"); at != std::string::npos; at = text.find("&quot;", at)) {
    text.replace(at, 6, 1, '"');
  }
  EXPECT_EQ(text, R"({"steps":[{"depth":30,"height":5,"inputs":[],"operation":"box","width":40},)"
                  R"({"inputs":[0],"operation":"hole","radius":3}],"title":"Plaque 3\/4"})");
}

TEST_F(RecipeToolsTests, ProblemTextsOfEveryRecipeError) {
  const struct {
    RecipeError error;
    std::string text;
  } cases[] = {
      {RecipeError::tooManySteps(40), "40 steps, at most 32"},
      {RecipeError::tooDeep(17), "nesting depth 17, at most 16"},
      {RecipeError::invalidInput(3, -1), "step 3 uses input -1, which is not an earlier step"},
      {RecipeError::inputReused(1), "step 1 is used more than once"},
      {RecipeError::unusedStep(0), "step 0 is never used"},
      {RecipeError::wrongInputCount(4, {1, 1}, 0), "step 4 has 0 inputs, expected 1\u20261"},
      {RecipeError::missingField(2, "radius"), "step 2 needs radius"},
      {RecipeError::outOfRange(5, "height"), "step 5: height is out of range"},
      {RecipeError::geometry(1, GeometryError::invalidParameter("rayon", "trop grand")),
       "step 1 cannot be built (" + GeometryError::invalidParameter("rayon", "trop grand").description() + ")"},
      {RecipeError::empty(), "no steps"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZeltoToolbox::recipeProblem(c.error), c.text);
  }
}

TEST_F(RecipeToolsTests, ProblemTextsOfEveryImportError) {
  using E = ProfileImportError;
  const struct {
    E error;
    std::string text;
  } cases[] = {
      {E::fileTooLarge(6000000), "file of 6000000 bytes, at most 5242880."},
      {E::imageTooLarge(30000000), "image of 30000000 bytes, at most 20971520."},
      {E::malformed(std::nullopt), "unreadable file: neither valid SVG nor ASCII DXF."},
      {E::malformed(12), "unreadable file at line 12."},
      {E::unsupportedEntity("SPLINE"), "unsupported element SPLINE; convert it to lines and arcs."},
      {E::unsupportedUnit("pt"), "unsupported unit pt; use mm, cm, in or px."},
      {E::tooManyContours(65), "65 outlines, at most 64."},
      {E::openContour(Point2D{1.005, -2}), "open outline: an end near (1.01, -2) mm joins no other stroke."},
      {E::intersection(Point2D{3, 4.5}), "strokes cross or branch near (3, 4.5) mm."},
      {E::degenerateContour(Point2D{0, 0}), "outline without area near (0, 0) mm."},
      {E::contourTooDetailed(300), "an outline has 300 points, at most 256."},
      {E::tooLarge(700.9, 20.2), "outline of 700 \u00D7 20 mm, at most 600 mm."},
      {E::binaryDXF(), "binary DXF is not supported; send ASCII DXF."},
      {E::unknownUnit(), "the DXF has no $INSUNITS; pass unit (mm, cm or in)."},
      {E::tooManyEntities(), "more than 10000 elements."},
      {E::noContour(), "no closed outline."},
      {E::notPlanar(), "drawing outside the XY plane."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZeltoToolbox::importProblem(c.error), c.text);
  }
  for (const DrawingUnit unit : allDrawingUnits) {
    EXPECT_EQ(ZeltoToolbox::drawingUnit(rawValue(unit)), unit);
  }
  EXPECT_EQ(ZeltoToolbox::drawingUnit("MM"), std::nullopt);
  EXPECT_EQ(ZeltoToolbox::drawingUnit("pt"), std::nullopt);
}

// In the order the checks run: each case is wrong in its own check and in every later one.
TEST_F(RecipeToolsTests, OutlinesAreRefusedInTheOrderOfTheirChecks) {
  const std::string limit(1048576, ' ');
  // 524,289 "é" of two bytes each: within the limit in characters, over it in bytes.
  std::string accents;
  for (int count = 0; count < 524289; ++count) {
    accents += "\u00E9";
  }
  const auto with = [](JSON::Object members) { return JSON(std::move(members)); };
  const struct {
    JSON arguments;
    std::string text;
  } cases[] = {
      {JSON::Object{}, "content must be the SVG or DXF text."},
      {with({{"content", 5}, {"format", "SVG"}}), "content must be the SVG or DXF text."},
      {with({{"content", std::string(1048577, 'x')}, {"format", "SVG"}}), "content is 1048577 bytes; at most 1048576."},
      {with({{"content", accents}}), "content is 1048578 bytes; at most 1048576."},
      {with({{"content", squareSvg}, {"format", "SVG"}, {"unit", "px"}}), "format must be svg or dxf."},
      {with({{"content", "not a drawing"}, {"unit", "px"}}), "unit must be mm, cm or in."},
      {with({{"content", squareSvg}, {"unit", "m"}}), "unit must be mm, cm or in."},
      {with({{"content", unitlessDxf}, {"operation", "mill"}}),
       "The outline was rejected: the DXF has no $INSUNITS; pass unit (mm, cm or in)."},
      {with({{"content", limit}, {"operation", "mill"}}),
       "The outline was rejected: unreadable file: neither valid SVG nor ASCII DXF."},
      {with({{"content", squareDxf}, {"format", "svg"}}), "The outline was rejected: unreadable file at line 1."},
      {with({{"content", squareSvg}, {"operation", "mill"}}), "operation must be extrude or revolve."},
      {with({{"content", squareSvg}, {"operation", "Revolve"}}), "operation must be extrude or revolve."},
      {with({{"content", squareSvg}}), "height (mm) is required to extrude."},
      {with({{"content", squareSvg}, {"height", "10"}}), "height (mm) is required to extrude."},
      {with({{"content", unitlessDxf}, {"unit", "cm"}, {"height", -1}}),
       "The recipe was rejected: step 0: height is out of range."},
  };
  const ZeltoToolbox tools = toolbox();
  for (const auto& c : cases) {
    const ToolResult result = tools.call("import_profile", c.arguments);
    EXPECT_EQ(result, refusal(c.text)) << result.text;
  }
  EXPECT_FALSE(std::filesystem::exists(inbox()));
}

TEST_F(RecipeToolsTests, AnExtrudedOutlineIsCentredAndARevolvedOneGrounded) {
  const ZeltoToolbox tools = toolbox();
  const ToolResult extruded = tools.call("import_profile", JSON::Object{{"content", squareDxf}, {"height", 4}});
  ASSERT_FALSE(extruded.isError) << extruded.text;
  EXPECT_EQ(*(*extruded.structured)["title"], JSON("DXF profile"));
  EXPECT_EQ(*(*extruded.structured)["warnings"],
            JSON(JSON::Array{"Read 1 closed outline(s) from DXF in mm, 20 \u00D7 20 mm."}));
  const std::optional<BoundingBox> box = RecipeInterpreter::build(savedRecipe(extruded)).boundingBox();
  ASSERT_TRUE(box);
  // Straight edges only: the bounds are those of the square, to rounding.
  EXPECT_NEAR(box->min.x.value, -10, 1e-9);
  EXPECT_NEAR(box->max.x.value, 10, 1e-9);
  EXPECT_NEAR(box->min.y.value, -10, 1e-9);
  EXPECT_NEAR(box->max.y.value, 10, 1e-9);
  EXPECT_NEAR(box->max.z.value - box->min.z.value, 4, 1e-9);
  EXPECT_NEAR(*(*extruded.structured)["volume_cm3"]->number(), 1.6, 1e-9);

  // A text angle is no angle: a full turn.
  for (const JSON& angle : {JSON("90"), JSON()}) {
    JSON::Object arguments{{"content", squareDxf}, {"operation", "revolve"}, {"title", "Bague"}};
    if (!angle.isNull()) {
      arguments.emplace("angle", angle);
    }
    const ToolResult revolved = tools.call("import_profile", arguments);
    ASSERT_FALSE(revolved.isError) << revolved.text;
    const Recipe recipe = savedRecipe(revolved);
    ASSERT_EQ(recipe.steps.size(), 1u);
    EXPECT_EQ(recipe.title, "Bague");
    EXPECT_EQ(recipe.steps[0].angle, 360.0);
    const std::optional<Profile2D::Bounds> bounds = recipe.steps[0].profile->bounds();
    EXPECT_EQ(bounds, (Profile2D::Bounds{Point2D{10, 0}, Point2D{30, 20}}));
    // Pappus: the area times the path of its centroid, 20 mm off the axis. The turn is cut into
    // flat facets inside the circle, which lose a little of that volume.
    const double pappus = 400.0 * 2.0 * std::numbers::pi * 20.0 / 1000.0;
    const double volume = *(*revolved.structured)["volume_cm3"]->number();
    EXPECT_LT(volume, pappus);
    EXPECT_GT(volume, 0.98 * pappus);
  }
}

TEST_F(RecipeToolsTests, InformationLinesNameWhatWasReadAndWhatWasIgnored) {
  const ZeltoToolbox tools = toolbox();
  const struct {
    std::string content;
    std::vector<std::string> lines;
  } cases[] = {
      {squareSvg, {"Read 1 closed outline(s) from SVG in mm, 20 \u00D7 20 mm."}},
      {std::string(squareSvg).insert(squareSvg.size() - 6, "<text>a</text><image/>"),
       {"Read 1 closed outline(s) from SVG in mm, 20 \u00D7 20 mm.",
        "Ignored elements without usable geometry: image, text."}},
  };
  for (const auto& c : cases) {
    const ToolResult result = tools.call("import_profile", JSON::Object{{"content", c.content}, {"height", 2}});
    ASSERT_FALSE(result.isError) << result.text;
    JSON::Array expected(c.lines.begin(), c.lines.end());
    EXPECT_EQ(*(*result.structured)["warnings"], JSON(expected));
    EXPECT_EQ(*(*result.structured)["title"], JSON("SVG profile"));
    for (const std::string& line : c.lines) {
      EXPECT_NE(result.text.find("\n- [warning] " + line), std::string::npos) << result.text;
    }
  }
}

TEST_F(RecipeToolsTests, AStepWithoutInputsIsAPrimitive) {
  const ToolResult result = toolbox().call(
      "create_recipe",
      object(R"({"open_in_zelto":false,"recipe":{"title":"Plain box","steps":[{"operation":"box","width":20,)"
             R"("depth":20,"height":5}]}})"));
  ASSERT_FALSE(result.isError) << result.text;
  EXPECT_EQ(savedRecipe(result).steps.front().inputs, std::vector<std::int64_t>{});
  const Solid built = RecipeInterpreter::build(savedRecipe(result));
  EXPECT_NEAR(built.volume().value, 2000, 1e-6);
  EXPECT_EQ(built.genus(), 0);
  EXPECT_EQ(*(*result.structured)["closed_mesh"], JSON(true));
  EXPECT_EQ(*(*result.structured)["size_mm"], JSON(JSON::Array{20, 20, 5}));
}

TEST_F(RecipeToolsTests, ContentOfExactlyTheLimitIsRead) {
  // A good drawing padded with white space after its end, to 1 MiB exactly.
  std::string content = squareSvg;
  content.append(1048576 - content.size(), '\n');
  const ToolResult result =
      toolbox().call("import_profile", JSON::Object{{"content", content}, {"height", 1}, {"export", "3mf"}});
  EXPECT_FALSE(result.isError) << result.text;
}

}  // namespace zeltoToolboxRecipeToolsTests
}  // namespace zelto
