#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "ZeltoExport/Documents/ZeltoDocument.hpp"
#include "ZeltoFoundation/Json/JSON.hpp"
#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoImport/DrawingUnit.hpp"
#include "ZeltoImport/ProfileImportError.hpp"
#include "ZeltoMCP/Protocol/ToolResult.hpp"
#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Model/LocalizedText.hpp"
#include "ZeltoTemplates/Model/ParameterField.hpp"
#include "ZeltoTemplates/Model/ParameterLiteral.hpp"
#include "ZeltoTemplates/Model/ParameterSchema.hpp"
#include "ZeltoTemplates/Model/ParameterValue.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"
#include "ZeltoTemplates/Recipes/RecipeError.hpp"

namespace zelto {

// What the tool server offers an assistant client: the tools with their published descriptions
// and input schemas, the usage guide, and the dispatch of a call by tool name. It works on the
// templates it is given and reaches files, the desktop and the clock only through its
// environment. A toolbox never changes; tool calls keep no state.
//
// `call` and `tools` are virtual so that the server's tests can stand in a recording toolbox.
class ZeltoToolbox {
 public:
  struct Environment {
    std::filesystem::path outputFolder;                      // where created documents and their mesh files go
    std::optional<std::filesystem::path> currentPart;        // the document of the part open in the application
    std::optional<std::filesystem::path> printProfile;       // the active printer profile's JSON
    std::function<bool(const std::filesystem::path&)> open;  // asks the desktop to open a document
    std::string generator;                                   // stamped into every created document
    std::function<std::chrono::system_clock::time_point()> now;
  };

  // The tools in the order in which they are listed and matched.
  static constexpr std::array<std::string_view, 7> toolNames{
      "list_templates", "describe_template", "create_part",    "create_recipe",
      "get_open_part",  "lookup_reference",  "import_profile",
  };

  // The usage guide sent to the client when it initialises.
  static const std::string_view instructions;

  ZeltoToolbox(Environment environment, std::vector<TemplateDescriptor> templates);
  virtual ~ZeltoToolbox() = default;
  ZeltoToolbox(const ZeltoToolbox&) = default;
  ZeltoToolbox& operator=(const ZeltoToolbox&) = default;

  const Environment& environment() const noexcept { return environment_; }
  const std::vector<TemplateDescriptor>& templates() const noexcept { return templates_; }

  // Runs the tool `name` on `arguments`, passed on whatever their case. Never fails: an unknown
  // name, a refusal or a failure is a result flagged as an error.
  virtual ToolResult call(std::string_view name, const JSON& arguments) const;

  // The published tools, one object per tool in the order of `toolNames`, each with exactly
  // "name", "description", "inputSchema" and "annotations".
  virtual JSON tools() const;

  // The JSON Schema of a recipe, and of the outline profile one of its steps may carry.
  static JSON recipeSchema();
  static JSON profileSchema();

  // A set of parameter values as a JSON array, in the set's order: lengths and angles as numbers
  // (millimetres, degrees), integers as numbers, toggles as booleans, choices as option texts.
  static JSON valuesJSON(const std::unordered_set<ParameterValue>& values);

  // The template tools.
  ToolResult listTemplates() const;
  ToolResult describeTemplate(const JSON& arguments) const;

  // Builds a catalogue template from the "template_id", "parameters", "title", "export" and
  // "open_in_zelto" arguments and saves it (savePart).
  ToolResult createPart(const JSON& arguments) const;

  // Meshes and checks a built part, writes its document (and the mesh file "export" asks for)
  // into the output folder without replacing any file, asks the application to open the document
  // unless "open_in_zelto" is false, and gives the summary and the structured content. Never fails.
  ToolResult savePart(const Solid& solid, const std::string& title, const ZeltoDocument::Design& design,
                      const std::map<std::string, std::string>& metadata, std::vector<std::string> warnings,
                      const PrintProfile& printProfile, const JSON& arguments) const;

  // Builds a recipe given as the "recipe" argument and saves it (createFromRecipe).
  ToolResult createRecipe(const JSON& arguments) const;

  // Reads the SVG or DXF outline of the "content" argument, extrudes or revolves it and saves it
  // (createFromRecipe).
  ToolResult importProfile(const JSON& arguments) const;

  // Builds a recipe and saves it (savePart) with the recipe as the 3MF product metadata. Never fails.
  ToolResult createFromRecipe(const Recipe& recipe, std::vector<std::string> warnings, const JSON& arguments) const;

  // The English texts of recipe and importer errors: a clause without a final period, a sentence.
  static std::string recipeProblem(const RecipeError& error);
  static std::string importProblem(const ProfileImportError& error);

  // The importer's unit named "mm", "cm", "m", "in", "ft" or "px", or nothing.
  static std::optional<DrawingUnit> drawingUnit(std::string_view name);

  // A recipe in its JSON form as a JSON value, or nothing when the form cannot hold it.
  static std::optional<JSON> recipeJSON(const Recipe& recipe);

  // The part the application shares, as its template and values or its recipe, read anew each time.
  ToolResult openPart() const;

  // One answer of the screw reference tables for the "size" and "table" arguments.
  static ToolResult lookupReference(const JSON& arguments);

  // The size named exactly "M2", "M2.5" ... "M8", or nothing.
  static std::optional<MetricSize> metricSize(std::string_view name);

  // The printer profile the application shares, read anew at each call, and the warning for a file
  // that is there but cannot be read. No file, or no profile path, means the standard profile
  // without a warning.
  struct SharedProfile {
    PrintProfile profile;
    std::optional<std::string> warning;
  };
  SharedProfile readSharedPrintProfile() const;
  PrintProfile sharedPrintProfile() const { return readSharedPrintProfile().profile; }

  // The base name of a created part's files: the title made into a name by the rule of every name
  // from a part's title (`partFileStem`, "Zelto" when nothing of the title is left), the characters
  // that other systems refuse also replaced by "-", cut to `maximumFileTitleBytes`, then a space and
  // the local time "2026-12-12 070413". It never starts with a dot, a hyphen or a space.
  static constexpr std::size_t maximumFileTitleBytes = 200;
  static std::string createdFileName(std::string_view title, std::chrono::system_clock::time_point date);

  // "42 min" below one hour of rounded minutes, "2 h 40" from there on.
  static std::string durationText(std::chrono::seconds duration);

  // The template named exactly by the "template_id" string of a non-empty object, or null. The
  // pointer is valid as long as the toolbox.
  const TemplateDescriptor* descriptor(const JSON& arguments) const;

  // "Unknown template <id or (none)>. Known: <identifiers in order>.", flagged as an error.
  ToolResult unknownTemplateResult(const JSON& arguments) const;

  // The English phrase for a field's kind: "length 10–300 mm, default 60", "integer 1–10, default
  // 3", "boolean, default true", "one of a, b, default a", "angle 0–90°, default 45".
  static std::string typeText(const ParameterField& field);

  static JSON literalsJSON(const std::map<std::string, ParameterLiteral>& literals);
  static JSON templateSummaryJSON(const TemplateDescriptor& descriptor);
  static JSON fieldJSON(const ParameterField& field);
  static JSON exampleJSON(const ParameterValues& values, const LocalizedText& title, const ParameterSchema& schema);

  // Numbers of tool texts, whatever the locale: "." before the fraction, no grouping, a leading "-"
  // for negatives, at most `maximumFractionDigits` fraction digits (halves away from zero) and no
  // trailing zeros.
  static std::string numberText(double value, int maximumFractionDigits);
  // Between the numbers of a size, "12 × 30".
  static constexpr std::string_view times = " \u00D7 ";
  // numberText with two digits and " mm".
  static std::string millimetreText(double value);
  // "(x, y) mm", each coordinate with two digits.
  static std::string pointText(const Point2D& point);

  // The longest title a part may have, in bytes of UTF-8. A title is echoed in the reply and kept
  // in the document, so a longer one is refused before anything is built (titleRefusal).
  static constexpr std::size_t maximumTitleBytes = 1024;
  // "title is N bytes; at most 1024.", flagged as an error, for a title longer than the maximum.
  static std::optional<ToolResult> titleRefusal(std::string_view title);

  // A text the client sent, quoted back in a reply: whole up to `maximumTitleBytes`, else cut there
  // at a character boundary and ended with "…", so that no reply grows with what was sent.
  static std::string echoed(std::string_view text);
  // How many problems or ignored names a reply lists at most; the rest are counted.
  static constexpr std::size_t maximumListedItems = 50;

 private:
  Environment environment_;
  std::vector<TemplateDescriptor> templates_;
};

}  // namespace zelto
