// The tools that build parts outside the catalogue: a recipe of solid operations, or an SVG or DXF
// outline extruded or revolved. Both end in createFromRecipe.

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/EncodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoImport/Images/InkImage.hpp"
#include "ZeltoImport/ImportLimits.hpp"
#include "ZeltoImport/ImportedProfile.hpp"
#include "ZeltoImport/ProfileImporter.hpp"
#include "ZeltoMCP/Tools/ZeltoToolbox.hpp"
#include "ZeltoTemplates/Recipes/RecipeInterpreter.hpp"
#include "ZeltoTemplates/Recipes/RecipeStep.hpp"

namespace zelto {

namespace {

// Content is refused by its UTF-8 length before anything else of it is read.
constexpr std::size_t maximumContentBytes = 1048576;

// U+00D7, U+2026.
constexpr std::string_view ellipsis = "\u2026";

const std::string* stringMember(const JSON& arguments, std::string_view key) {
  const JSON* member = arguments[key];
  return member != nullptr ? member->string() : nullptr;
}

// The "title" argument when it is a non-empty string.
std::optional<std::string> givenTitle(const JSON& arguments) {
  const std::string* title = stringMember(arguments, "title");
  return title != nullptr && !title->empty() ? std::optional<std::string>(*title) : std::nullopt;
}

bool hasMembers(const JSON& arguments) { return arguments.object() != nullptr && !arguments.object()->empty(); }

std::string decimal(std::int64_t value) { return std::to_string(value); }

// The recipe as the 3MF product metadata carries it: sorted keys, and every "/" escaped, which the
// readers of those files expect. Slashes occur only inside strings, so the text stays JSON.
std::string metadataText(const Recipe& recipe) {
  const std::optional<JSON> value = ZeltoToolbox::recipeJSON(recipe);
  std::string text;
  try {
    text = value ? value->jsonString() : std::string();
  } catch (const EncodingError&) {
  }
  if (text.empty()) {
    return "{}";
  }
  std::string escaped;
  escaped.reserve(text.size());
  for (const char byte : text) {
    escaped += byte == '/' ? std::string_view("\\/") : std::string_view(&byte, 1);
  }
  return escaped;
}

std::string importInformation(const ImportedProfile& imported) {
  const ImportedProfile::Size size = imported.size();
  std::string format(rawValue(imported.format));
  for (char& c : format) {
    c = static_cast<char>(c - 'a' + 'A');
  }
  std::string text = "Read " + std::to_string(imported.profile.contours.size()) + " closed outline(s) from " + format;
  text += " in " + std::string(rawValue(imported.unit)) + ", " + ZeltoToolbox::numberText(size.width, 2);
  text += std::string(ZeltoToolbox::times) + ZeltoToolbox::numberText(size.height, 2) + " mm.";
  return text;
}

// The recipe with only the members its reader looks at, so that whatever else a client sends is
// neither copied nor read a second time. Anything the reader refuses is kept as it is.
JSON readMembers(const JSON& recipe) {
  const JSON::Object* members = recipe.object();
  if (members == nullptr) {
    return recipe;
  }
  JSON::Object kept;
  if (const auto title = members->find("title"); title != members->end()) {
    kept.emplace(title->first, title->second);
  }
  if (const auto steps = members->find("steps"); steps != members->end()) {
    const JSON::Array* list = steps->second.array();
    if (list == nullptr) {
      kept.emplace(steps->first, steps->second);
    } else {
      JSON::Array keptSteps;
      keptSteps.reserve(list->size());
      for (const JSON& step : *list) {
        const JSON::Object* fields = step.object();
        if (fields == nullptr) {
          keptSteps.push_back(step);
          continue;
        }
        JSON::Object keptFields;
        for (const std::string_view key : recipeStepKeys) {
          if (const auto field = fields->find(key); field != fields->end()) {
            keptFields.emplace(field->first, field->second);
          }
        }
        keptSteps.emplace_back(std::move(keptFields));
      }
      kept.emplace(steps->first, std::move(keptSteps));
    }
  }
  return kept;
}

}  // namespace

std::optional<JSON> ZeltoToolbox::recipeJSON(const Recipe& recipe) {
  try {
    const nlohmann::json encoded = recipe;
    return JSON::parse(encoded.dump());
  } catch (const std::exception&) {
    // A value the recipe form cannot hold (a non-finite number, text that is not UTF-8).
    return std::nullopt;
  }
}

std::optional<DrawingUnit> ZeltoToolbox::drawingUnit(std::string_view name) { return drawingUnitFromRawValue(name); }

std::string ZeltoToolbox::recipeProblem(const RecipeError& error) {
  return std::visit(
      [](const auto& problem) -> std::string {
        using Problem = std::decay_t<decltype(problem)>;
        if constexpr (std::is_same_v<Problem, RecipeError::TooManySteps>) {
          return decimal(problem.count) + " steps, at most " + std::to_string(Recipe::maximumSteps);
        } else if constexpr (std::is_same_v<Problem, RecipeError::TooDeep>) {
          return "nesting depth " + decimal(problem.depth) + ", at most " + std::to_string(Recipe::maximumDepth);
        } else if constexpr (std::is_same_v<Problem, RecipeError::InvalidInput>) {
          return "step " + decimal(problem.step) + " uses input " + decimal(problem.input) +
                 ", which is not an earlier step";
        } else if constexpr (std::is_same_v<Problem, RecipeError::InputReused>) {
          return "step " + decimal(problem.input) + " is used more than once";
        } else if constexpr (std::is_same_v<Problem, RecipeError::UnusedStep>) {
          return "step " + decimal(problem.step) + " is never used";
        } else if constexpr (std::is_same_v<Problem, RecipeError::WrongInputCount>) {
          return "step " + decimal(problem.step) + " has " + std::to_string(problem.actual) + " inputs, expected " +
                 std::to_string(problem.expected.lowerBound) + std::string(ellipsis) +
                 std::to_string(problem.expected.upperBound);
        } else if constexpr (std::is_same_v<Problem, RecipeError::MissingField>) {
          return "step " + decimal(problem.step) + " needs " + problem.field;
        } else if constexpr (std::is_same_v<Problem, RecipeError::OutOfRange>) {
          return "step " + decimal(problem.step) + ": " + problem.field + " is out of range";
        } else if constexpr (std::is_same_v<Problem, RecipeError::Geometry>) {
          return "step " + decimal(problem.step) + " cannot be built (" + problem.error.description() + ")";
        } else {
          return "no steps";
        }
      },
      error.errorCase());
}

std::string ZeltoToolbox::importProblem(const ProfileImportError& error) {
  using Case = ProfileImportError::Case;
  const ProfileImportError::Payload& payload = error.payload();
  const auto count = [&payload] {
    const std::int64_t* value = std::get_if<std::int64_t>(&payload);
    return decimal(value != nullptr ? *value : 0);
  };
  const auto name = [&payload] {
    const std::string* value = std::get_if<std::string>(&payload);
    return value != nullptr ? echoed(*value) : std::string();
  };
  const auto point = [&payload] {
    const Point2D* value = std::get_if<Point2D>(&payload);
    return pointText(value != nullptr ? *value : Point2D{0, 0});
  };
  switch (error.errorCase()) {
    case Case::fileTooLarge:
      return "file of " + count() + " bytes, at most " + decimal(ImportLimits::maximumFileSize) + ".";
    case Case::imageTooLarge:
      return "image of " + count() + " bytes, at most " + decimal(InkImage::maximumFileSize) + ".";
    case Case::malformed: {
      const auto* line = std::get_if<std::optional<std::int64_t>>(&payload);
      if (line == nullptr || !line->has_value()) {
        return "unreadable file: neither valid SVG nor ASCII DXF.";
      }
      return "unreadable file at line " + decimal(**line) + ".";
    }
    case Case::unsupportedEntity:
      return "unsupported element " + name() + "; convert it to lines and arcs.";
    case Case::unsupportedUnit:
      return "unsupported unit " + name() + "; use mm, cm, in or px.";
    case Case::tooManyContours:
      return count() + " outlines, at most " + decimal(ImportLimits::maximumContours) + ".";
    case Case::openContour:
      return "open outline: an end near " + point() + " joins no other stroke.";
    case Case::intersection:
      return "strokes cross or branch near " + point() + ".";
    case Case::degenerateContour:
      return "outline without area near " + point() + ".";
    case Case::contourTooDetailed:
      return "an outline has " + count() + " points, at most " + decimal(ImportLimits::maximumPointsPerContour) + ".";
    case Case::tooLarge: {
      const auto* extent = std::get_if<ProfileImportError::Extent>(&payload);
      const auto whole = [](double value) { return numberText(std::trunc(value), 0); };
      return "outline of " + whole(extent != nullptr ? extent->width : 0) + std::string(ZeltoToolbox::times) +
             whole(extent != nullptr ? extent->height : 0) + " mm, at most " +
             numberText(ImportLimits::maximumExtent, 0) + " mm.";
    }
    case Case::binaryDXF:
      return "binary DXF is not supported; send ASCII DXF.";
    case Case::unknownUnit:
      return "the DXF has no $INSUNITS; pass unit (mm, cm or in).";
    case Case::tooManyEntities:
      return "more than " + decimal(ImportLimits::maximumEntities) + " elements.";
    case Case::noContour:
      return "no closed outline.";
    case Case::notPlanar:
      break;
  }
  return "drawing outside the XY plane.";
}

ToolResult ZeltoToolbox::createRecipe(const JSON& arguments) const {
  static const std::string malformed =
      "recipe must be {title, steps: [{operation, inputs, \u2026}]}; see the tool description.";
  const JSON* given = hasMembers(arguments) ? arguments["recipe"] : nullptr;
  if (given == nullptr) {
    return ToolResult::refusal(malformed);
  }
  std::optional<Recipe> recipe;
  try {
    recipe = JsonReader(parseJson(readMembers(*given).jsonString())).decode<Recipe>();
  } catch (const DecodingError&) {
    return ToolResult::refusal(malformed);
  } catch (const EncodingError&) {
    return ToolResult::refusal(malformed);
  }
  // The recipe's own title is kept in the document even when the argument names the part.
  for (const std::string& title : {givenTitle(arguments).value_or(std::string()), recipe->title}) {
    if (std::optional<ToolResult> refusal = titleRefusal(title)) {
      return *refusal;
    }
  }
  return createFromRecipe(*recipe, {}, arguments);
}

ToolResult ZeltoToolbox::createFromRecipe(const Recipe& recipe, std::vector<std::string> warnings,
                                          const JSON& arguments) const {
  std::optional<Solid> solid;
  try {
    solid = RecipeInterpreter::build(recipe);
  } catch (const RecipeError& error) {
    return ToolResult::refusal("The recipe was rejected: " + recipeProblem(error) + ".");
  }
  const std::string title = givenTitle(arguments).value_or(recipe.title);
  return savePart(*solid, title, recipe, {{"recipe", metadataText(recipe)}}, std::move(warnings), sharedPrintProfile(),
                  arguments);
}

ToolResult ZeltoToolbox::importProfile(const JSON& arguments) const {
  if (const std::optional<std::string> title = givenTitle(arguments)) {
    if (std::optional<ToolResult> refusal = titleRefusal(*title)) {
      return *refusal;
    }
  }
  const std::string* content = hasMembers(arguments) ? stringMember(arguments, "content") : nullptr;
  if (content == nullptr) {
    return ToolResult::refusal("content must be the SVG or DXF text.");
  }
  if (content->size() > maximumContentBytes) {
    return ToolResult::refusal("content is " + std::to_string(content->size()) + " bytes; at most " +
                               std::to_string(maximumContentBytes) + ".");
  }
  std::optional<ProfileFormat> format;
  if (const std::string* name = stringMember(arguments, "format")) {
    if (*name != "svg" && *name != "dxf") {
      return ToolResult::refusal("format must be svg or dxf.");
    }
    format = profileFormatFromRawValue(*name);
  }
  std::optional<DrawingUnit> unit;
  if (const std::string* name = stringMember(arguments, "unit")) {
    if (*name != "mm" && *name != "cm" && *name != "in") {
      return ToolResult::refusal("unit must be mm, cm or in.");
    }
    unit = drawingUnit(*name);
  }
  std::optional<ImportedProfile> imported;
  try {
    imported = ProfileImporter::read(std::string_view(*content), format, unit);
  } catch (const ProfileImportError& error) {
    return ToolResult::refusal("The outline was rejected: " + importProblem(error));
  }
  const std::string title =
      givenTitle(arguments).value_or(imported->format == ProfileFormat::svg ? "SVG profile" : "DXF profile");
  const std::string* operation = stringMember(arguments, "operation");
  if (operation != nullptr && *operation != "extrude" && *operation != "revolve") {
    return ToolResult::refusal("operation must be extrude or revolve.");
  }
  std::optional<Recipe> recipe;
  if (operation == nullptr || *operation == "extrude") {
    const JSON* height = arguments["height"];
    if (height == nullptr || !height->number()) {
      return ToolResult::refusal("height (mm) is required to extrude.");
    }
    try {
      recipe = Recipe::extrusion(title, imported->centered(), *height->number());
    } catch (const RecipeError& error) {
      return ToolResult::refusal("The outline was rejected: " + recipeProblem(error) + ".");
    }
  } else {
    const JSON* angle = arguments["angle"];
    recipe =
        Recipe::revolution(title, imported->grounded(), angle != nullptr && angle->number() ? *angle->number() : 360.0);
  }
  std::vector<std::string> information{importInformation(*imported)};
  if (!imported->ignored.empty()) {
    std::string ignored;
    for (std::size_t index = 0; index < imported->ignored.size() && index < maximumListedItems; ++index) {
      ignored += (ignored.empty() ? "" : ", ") + echoed(imported->ignored[index]);
    }
    if (imported->ignored.size() > maximumListedItems) {
      ignored += " and " + std::to_string(imported->ignored.size() - maximumListedItems) + " more";
    }
    information.push_back("Ignored elements without usable geometry: " + ignored + ".");
  }
  return createFromRecipe(*recipe, std::move(information), arguments);
}

}  // namespace zelto
