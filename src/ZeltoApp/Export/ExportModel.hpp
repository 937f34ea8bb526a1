#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZeltoApp/Core/DisplayUnit.hpp"
#include "ZeltoApp/Core/GeneratedModel.hpp"
#include "ZeltoExport/Drawings/DrawingInfo.hpp"
#include "ZeltoExport/Drawings/DrawingParameter.hpp"
#include "ZeltoExport/Meshes/LengthUnit.hpp"
#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoPrintCheck/PrintReport.hpp"
#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Model/FunctionalDimension.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"

namespace zelto {

// The kinds of file a part is exported as.
enum class ExportFormat { threeMF, stl, drawing };

inline constexpr std::array<ExportFormat, 3> allExportFormats = {ExportFormat::threeMF, ExportFormat::stl,
                                                                 ExportFormat::drawing};

// "threeMF", "stl", "drawing": the stored text of the user's choice.
std::string_view rawValue(ExportFormat format);
std::optional<ExportFormat> exportFormatFromRawValue(std::string_view rawValue);
// The MIME type the desktop knows the file by: "model/3mf", "model/stl", "application/pdf".
std::string_view mimeType(ExportFormat format);
// The file name extension without its dot: "3mf", "stl", "pdf".
std::string_view fileExtension(ExportFormat format);
// The French label of the format's choice; front ends look it up in their catalogue.
const char* label(ExportFormat format);

// Whether the part is laid on the face its print report suggests or kept as the window shows it.
enum class ExportOrientation { suggested, asDisplayed };

inline constexpr std::array<ExportOrientation, 2> allExportOrientations = {ExportOrientation::suggested,
                                                                           ExportOrientation::asDisplayed};

// "suggested", "asDisplayed".
std::string_view rawValue(ExportOrientation orientation);
std::optional<ExportOrientation> exportOrientationFromRawValue(std::string_view rawValue);
const char* label(ExportOrientation orientation);

// The user's choices for one export. The unit serves the mesh formats only, `includesDesign` the
// 3MF package only.
struct ExportOptions {
  ExportFormat format = ExportFormat::threeMF;
  ExportOrientation orientation = ExportOrientation::suggested;
  LengthUnit unit = LengthUnit::millimeters;
  bool includesDesign = true;

  friend bool operator==(const ExportOptions&, const ExportOptions&) = default;
};

// A 4 × 4 matrix of doubles, column by column (the last column holds the translation).
using PlacementTransform = std::array<double, 16>;

inline constexpr PlacementTransform identityTransform = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A mesh as it is written into a file, and the transform from the part's own coordinates to it.
struct PlacedMesh {
  Mesh mesh;
  PlacementTransform transform = identityTransform;
};

// Everything an export needs of one part, copied out of the window so that the file can be built
// on another thread while the user goes on editing.
struct ExportSource {
  std::string title;
  Mesh mesh;  // millimetres, as the window shows the part
  PrintReport report;
  std::map<std::string, std::string> design;  // the design record written into 3MF packages
  std::string material;                       // "PLA", "PETG", "ABS" or "TPU"
  std::vector<DrawingParameter> parameters;   // label and value text of each visible parameter
  std::vector<FunctionalDimension> dimensions;
  std::optional<double> sectionPlane;  // x of the drawing's section B-B, part coordinates

  // The source of a design as the window holds it. Parameter values are written in `unit`, the
  // unit the user reads lengths in. Never fails.
  static ExportSource make(std::string title, const std::optional<TemplateDescriptor>& descriptor,
                           const ParameterValues& values, const std::optional<Recipe>& recipe,
                           const GeneratedModel& model, const PrintProfile& profile, DisplayUnit unit);

  // "Label : value" per parameter, one a line without a final line break; nothing without
  // parameters.
  std::optional<std::string> parameterLines() const;

  // The file's bytes. Takes as long as the geometry needs: callers on the user's thread run it
  // elsewhere. Throws GeometryError (orientation), ExportError (a mesh the format cannot hold, a
  // drawing that cannot be made) or ZipArchive::Failure (a package too large).
  std::vector<std::uint8_t> data(const ExportOptions& options) const;
};

// The record of how the part was designed: "template" and "parameters" for a template, "recipe"
// for a recipe, nothing else. Each JSON text is compact with sorted keys and slashes escaped; a
// value JSON cannot hold leaves its entry out.
std::map<std::string, std::string> designMetadata(const std::optional<TemplateDescriptor>& descriptor,
                                                  const ParameterValues& values, const std::optional<Recipe>& recipe);

// The mesh moved to stand centred on the bed origin in x and y with its lowest point at z = 0, and
// that translation. A mesh without vertices comes back as it is, with the identity.
PlacedMesh placedOnBed(Mesh mesh);

// The mesh as it is exported: turned onto the suggested face when asked and when the report
// suggests another face than the current one, then placed on the bed. The transform is the
// placement after the turn. Throws GeometryError when the turn cannot be made.
PlacedMesh orientForExport(const Mesh& mesh, const PrintReport& report, ExportOrientation orientation);

// The drawing's title-block data of a source whose mesh was placed by `transform`: dimensions move
// with the part; the section plane moves along x with an unturned part and is left to the drawing
// when the part was turned.
DrawingInfo drawingInfo(const ExportSource& source, const PlacementTransform& transform);

// A file name for the title, without extension, made by the rule of every name from a part's title
// (`partFileStem`): "Zelto" when the title leaves nothing.
std::string exportFileName(std::string_view title);

// What an export file cannot do.
class ExportFileError : public std::exception {
 public:
  enum class Case { readUnsupported };

  explicit ExportFileError(Case errorCase) : case_(errorCase) {}
  Case errorCase() const noexcept { return case_; }
  const char* what() const noexcept override { return "readUnsupported"; }

 private:
  Case case_;
};

// The bytes of one exported file, as handed to the save dialog. Export files are written, never
// read back.
struct ExportFile {
  std::vector<std::uint8_t> data;

  // The MIME types an export file may have, in format order.
  static std::vector<std::string_view> readableContentTypes();

  // Always throws ExportFileError (readUnsupported).
  [[noreturn]] static ExportFile read(const std::filesystem::path& path);

  // Replaces the file at `path` as a whole; throws FileWriteError and leaves the old file then.
  void write(const std::filesystem::path& path) const;
};

}  // namespace zelto
