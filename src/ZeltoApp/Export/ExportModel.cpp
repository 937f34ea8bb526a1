#include "ZeltoApp/Export/ExportModel.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "ZeltoApp/Core/ValueTexts.hpp"
#include "ZeltoApp/Export/ExportGeneratorName.hpp"
#include "ZeltoExport/Drawings/TechnicalDrawing.hpp"
#include "ZeltoExport/Meshes/STLWriter.hpp"
#include "ZeltoExport/Meshes/ThreeMFWriter.hpp"
#include "ZeltoFoundation/Files/AtomicWrite.hpp"
#include "ZeltoFoundation/Files/FileNames.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace zelto {

std::string_view rawValue(ExportFormat format) {
  switch (format) {
    case ExportFormat::threeMF:
      return "threeMF";
    case ExportFormat::stl:
      return "stl";
    case ExportFormat::drawing:
      return "drawing";
  }
  return "threeMF";
}

std::optional<ExportFormat> exportFormatFromRawValue(std::string_view text) {
  for (ExportFormat format : allExportFormats) {
    if (rawValue(format) == text) {
      return format;
    }
  }
  return std::nullopt;
}

std::string_view mimeType(ExportFormat format) {
  switch (format) {
    case ExportFormat::threeMF:
      return "model/3mf";
    case ExportFormat::stl:
      return "model/stl";
    case ExportFormat::drawing:
      return "application/pdf";
  }
  return "model/3mf";
}

std::string_view fileExtension(ExportFormat format) {
  switch (format) {
    case ExportFormat::threeMF:
      return "3mf";
    case ExportFormat::stl:
      return "stl";
    case ExportFormat::drawing:
      return "pdf";
  }
  return "3mf";
}

const char* label(ExportFormat format) {
  switch (format) {
    case ExportFormat::threeMF:
      return "3MF (recommandé)";
    case ExportFormat::stl:
      return "STL binaire";
    case ExportFormat::drawing:
      return "Schéma technique coté (PDF)";
  }
  return "";
}

std::string_view rawValue(ExportOrientation orientation) {
  return orientation == ExportOrientation::suggested ? "suggested" : "asDisplayed";
}

std::optional<ExportOrientation> exportOrientationFromRawValue(std::string_view text) {
  for (ExportOrientation orientation : allExportOrientations) {
    if (rawValue(orientation) == text) {
      return orientation;
    }
  }
  return std::nullopt;
}

const char* label(ExportOrientation orientation) {
  return orientation == ExportOrientation::suggested ? "Face conseillée sur le plateau (suggérée)"
                                                     : "Telle qu’affichée";
}

namespace {

// Compact, keys sorted, and every slash escaped: readers of the package that compare the record
// as text expect the escaped form, which the project's other JSON does not use.
std::optional<std::string> recordText(const nlohmann::json& value) {
  std::string text;
  try {
    text = jsonText(value);
  } catch (const EncodingError&) {
    return std::nullopt;
  }
  std::string escaped;
  escaped.reserve(text.size() + 8);
  for (char character : text) {
    if (character == '/') {
      escaped += '\\';
    }
    escaped += character;
  }
  return escaped;
}

std::string upperCase(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char character) { return static_cast<char>(std::toupper(character)); });
  return result;
}

// The rotation about the fixed x axis by `x` degrees followed by the one about the fixed y axis by
// `y` degrees, through the unit quaternion qY · qX, as a column-major matrix.
PlacementTransform rotation(double xDegrees, double yDegrees) {
  const double halfX = xDegrees * std::numbers::pi / 180.0 / 2.0;
  const double halfY = yDegrees * std::numbers::pi / 180.0 / 2.0;
  // qX = (cos hx, sin hx, 0, 0) and qY = (cos hy, 0, sin hy, 0) as (w, x, y, z).
  const double cx = std::cos(halfX), sx = std::sin(halfX);
  const double cy = std::cos(halfY), sy = std::sin(halfY);
  const double w = cy * cx;
  const double x = cy * sx;
  const double y = sy * cx;
  const double z = -sy * sx;
  return {1 - 2 * (y * y + z * z),
          2 * (x * y + w * z),
          2 * (x * z - w * y),
          0,
          2 * (x * y - w * z),
          1 - 2 * (x * x + z * z),
          2 * (y * z + w * x),
          0,
          2 * (x * z + w * y),
          2 * (y * z - w * x),
          1 - 2 * (x * x + y * y),
          0,
          0,
          0,
          0,
          1};
}

// a · b for column-major 4 × 4 matrices.
PlacementTransform product(const PlacementTransform& a, const PlacementTransform& b) {
  PlacementTransform result{};
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) {
        sum += a[k * 4 + row] * b[column * 4 + k];
      }
      result[column * 4 + row] = sum;
    }
  }
  return result;
}

std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

std::map<std::string, std::string> designMetadata(const std::optional<TemplateDescriptor>& descriptor,
                                                  const ParameterValues& values, const std::optional<Recipe>& recipe) {
  std::map<std::string, std::string> record;
  if (descriptor) {
    record["template"] = descriptor->id().rawValue;
    nlohmann::json literals = nlohmann::json::object();
    try {
      for (const auto& [key, literal] : descriptor->schema().literals(values)) {
        literals[key] = literal;
      }
    } catch (const EncodingError&) {
      return record;
    }
    if (std::optional<std::string> text = recordText(literals)) {
      record["parameters"] = std::move(*text);
    }
  } else if (recipe) {
    nlohmann::json json;
    try {
      to_json(json, *recipe);
    } catch (const EncodingError&) {
      return record;
    }
    if (std::optional<std::string> text = recordText(json)) {
      record["recipe"] = std::move(*text);
    }
  }
  return record;
}

ExportSource ExportSource::make(std::string title, const std::optional<TemplateDescriptor>& descriptor,
                                const ParameterValues& values, const std::optional<Recipe>& recipe,
                                const GeneratedModel& model, const PrintProfile& profile, DisplayUnit unit) {
  ExportSource source;
  source.title = std::move(title);
  if (model.mesh) {
    source.mesh = *model.mesh;
  }
  source.report = model.report;
  source.design = designMetadata(descriptor, values, recipe);
  source.material = upperCase(rawValue(profile.material));
  if (descriptor) {
    for (const ParameterField& field : descriptor->schema().fields) {
      if (!field.isVisible(values)) {
        continue;
      }
      if (const std::optional<ParameterValue> value = values[field.key]) {
        source.parameters.push_back({field.label.string(), displayText(*value, field, unit)});
      }
    }
    source.dimensions = descriptor->dimensions(values, profile);
    if (const std::optional<Millimeters> plane = descriptor->sectionPlane(values, profile)) {
      source.sectionPlane = plane->value;
    }
  }
  return source;
}

std::optional<std::string> ExportSource::parameterLines() const {
  if (parameters.empty()) {
    return std::nullopt;
  }
  std::string lines;
  for (const DrawingParameter& parameter : parameters) {
    if (!lines.empty()) {
      lines += '\n';
    }
    lines += parameter.label + " : " + parameter.value;
  }
  return lines;
}

std::vector<std::uint8_t> ExportSource::data(const ExportOptions& options) const {
  const PlacedMesh placed = orientForExport(mesh, report, options.orientation);
  switch (options.format) {
    case ExportFormat::threeMF: {
      ThreeMFMetadata metadata;
      metadata.title = title;
      metadata.designer = "Zelto";
      metadata.description = options.includesDesign ? parameterLines() : std::nullopt;
      metadata.creationDate = std::chrono::system_clock::now();
      metadata.application = exportGeneratorName();
      if (options.includesDesign) {
        metadata.zelto = design;
      }
      return ThreeMFWriter::data({ThreeMFObject{title, placed.mesh}}, metadata, options.unit);
    }
    case ExportFormat::stl:
      return STLWriter::binaryData(placed.mesh, options.unit);
    case ExportFormat::drawing:
      return bytes(TechnicalDrawing::pdf(placed.mesh, drawingInfo(*this, placed.transform)));
  }
  return {};
}

PlacedMesh placedOnBed(Mesh mesh) {
  const std::optional<BoundingBox> box = mesh.boundingBox();
  if (!box) {
    return {std::move(mesh), identityTransform};
  }
  const double cx = (box->min.x.value + box->max.x.value) / 2.0;
  const double cy = (box->min.y.value + box->max.y.value) / 2.0;
  const double z0 = box->min.z.value;
  const float dx = static_cast<float>(cx), dy = static_cast<float>(cy), dz = static_cast<float>(z0);
  for (std::array<float, 3>& vertex : mesh.vertices) {
    vertex[0] -= dx;
    vertex[1] -= dy;
    vertex[2] -= dz;
  }
  PlacementTransform translation = identityTransform;
  translation[12] = -cx;
  translation[13] = -cy;
  translation[14] = -z0;
  return {std::move(mesh), translation};
}

PlacedMesh orientForExport(const Mesh& mesh, const PrintReport& report, ExportOrientation orientation) {
  const std::optional<SuggestedOrientation>& suggestion = report.orientation;
  // A part without vertices has no face to lay down: it stays as it is, and a drawing of it then
  // fails as empty rather than as a solid that cannot be made.
  if (orientation != ExportOrientation::suggested || !suggestion || suggestion->isCurrent || mesh.vertices.empty()) {
    return placedOnBed(mesh);
  }
  const Solid turned = Solid(mesh).rotated(suggestion->rotationX, suggestion->rotationY, Degrees(0.0));
  PlacedMesh placed = placedOnBed(turned.toMesh());
  placed.transform = product(placed.transform, rotation(suggestion->rotationX.value, suggestion->rotationY.value));
  return placed;
}

DrawingInfo drawingInfo(const ExportSource& source, const PlacementTransform& transform) {
  DrawingInfo info;
  info.title = source.title;
  info.material = source.material;
  info.generator = exportGeneratorName();
  info.date = std::chrono::system_clock::now();
  info.parameters = source.parameters;
  info.dimensions.reserve(source.dimensions.size());
  for (const FunctionalDimension& dimension : source.dimensions) {
    info.dimensions.push_back(dimension.applying(transform));
  }
  const bool turns = !(transform[0] == 1 && transform[1] == 0 && transform[2] == 0 && transform[3] == 0 &&
                       transform[4] == 0 && transform[5] == 1 && transform[6] == 0 && transform[7] == 0);
  if (!turns && source.sectionPlane) {
    info.sectionPlane = *source.sectionPlane + transform[12];
  }
  return info;
}

std::string exportFileName(std::string_view title) { return partFileStem(title); }

std::vector<std::string_view> ExportFile::readableContentTypes() {
  std::vector<std::string_view> types;
  for (ExportFormat format : allExportFormats) {
    types.push_back(mimeType(format));
  }
  return types;
}

ExportFile ExportFile::read(const std::filesystem::path&) {
  throw ExportFileError(ExportFileError::Case::readUnsupported);
}

void ExportFile::write(const std::filesystem::path& path) const { atomicWrite(path, data); }

}  // namespace zelto
