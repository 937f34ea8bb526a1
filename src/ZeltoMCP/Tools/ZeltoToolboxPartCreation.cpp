// Part creation: from a template and JSON values to a checked document in the output folder.

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <type_traits>
#include <utility>
#include <variant>

#include "ZeltoExport/ExportError.hpp"
#include "ZeltoExport/Meshes/STLWriter.hpp"
#include "ZeltoExport/Meshes/ThreeMFWriter.hpp"
#include "ZeltoExport/Meshes/ZipArchive.hpp"
#include "ZeltoFoundation/Files/FileNames.hpp"
#include "ZeltoFoundation/Files/FileWriteError.hpp"
#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/EncodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoMCP/Sharing/InboxFiles.hpp"
#include "ZeltoMCP/Tools/ZeltoToolbox.hpp"
#include "ZeltoPrintCheck/PrintCheck.hpp"

namespace zelto {

namespace {

// A profile is a few hundred bytes; anything much larger is not one and is not read whole.
constexpr std::uintmax_t maximumProfileBytes = 1 << 20;

// U+00D7, U+00B3, U+2192.
constexpr std::string_view cubed = "\u00B3";
constexpr std::string_view arrow = " \u2192 ";

// Whether a literal can become a value of the field's kind. An integral number beyond the signed
// 64-bit range has no value: it is refused like a fraction instead of silently taking the default.
bool suits(const ParameterField::Kind& kind, const ParameterLiteral& literal) {
  switch (kind.valueCase()) {
    case ParameterValue::Case::length:
    case ParameterValue::Case::angle:
      return literal.asNumber().has_value();
    case ParameterValue::Case::integer: {
      const std::optional<double> number = literal.asNumber();
      constexpr double limit = 9223372036854775808.0;  // 2^63, exact as a double
      return number && std::isfinite(*number) && std::trunc(*number) == *number && *number >= -limit && *number < limit;
    }
    case ParameterValue::Case::toggle:
      return literal.asFlag().has_value();
    case ParameterValue::Case::choice:
      return literal.asText().has_value();
  }
  return false;
}

std::optional<ParameterLiteral> literalOf(const JSON& value) {
  if (const std::optional<bool> flag = value.bool_()) return ParameterLiteral::flag(*flag);
  if (const std::optional<double> number = value.number()) return ParameterLiteral::number(*number);
  if (const std::string* text = value.string()) return ParameterLiteral::text(*text);
  return std::nullopt;
}

// The text of a string literal in source form: quoted, with quotes, backslashes and controls escaped.
std::string sourceLiteral(std::string_view text) {
  std::string result = "\"";
  for (const char byte : text) {
    const auto code = static_cast<unsigned char>(byte);
    if (byte == '"' || byte == '\\') {
      result += '\\';
      result += byte;
    } else if (byte == '\n') {
      result += "\\n";
    } else if (byte == '\r') {
      result += "\\r";
    } else if (byte == '\t') {
      result += "\\t";
    } else if (code < 0x20 || code == 0x7F) {
      char escape[12];
      std::snprintf(escape, sizeof escape, "\\u{%x}", code);
      result += escape;
    } else {
      result += byte;
    }
  }
  return result + "\"";
}

// A template error as its case name and payload.
std::string errorText(const TemplateError& error) {
  if (const GeometryError* geometry = error.geometryError()) {
    return "geometry(" + geometry->description() + ")";
  }
  if (const std::string* reason = error.malformedValuesReason()) {
    return "malformedValues(" + sourceLiteral(*reason) + ")";
  }
  std::string text = "invalidParameters([";
  for (const ValidationIssue& issue : *error.invalidParametersIssues()) {
    text += (text.back() == '[' ? "" : ", ") + sourceLiteral(issue.message.string());
  }
  return text + "])";
}

std::string_view levelName(PrintFinding::Level level) {
  switch (level) {
    case PrintFinding::Level::info:
      return "info";
    case PrintFinding::Level::warning:
      return "warning";
    case PrintFinding::Level::blocking:
      break;
  }
  return "blocking";
}

std::string upper(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
  return result;
}

// Besides what no name made from a title holds (`partFileStem`), the characters that file managers
// and other systems refuse. One scalar at a time: a combining mark after a slash must not hide the
// slash.
bool refusedByOtherSystems(char32_t scalar) {
  switch (scalar) {
    case U':':
    case U'\\':
    case U'?':
    case U'%':
    case U'*':
    case U'|':
    case U'"':
    case U'<':
    case U'>':
      return true;
    default:
      return false;
  }
}

std::string description(const ExportError& error) {
  return std::string("the mesh cannot be written to a file (") + error.what() + ")";
}

struct SaveFailure {
  std::string description;
};

// Runs `write`, turning whatever it throws into the platform's description.
template <class Write>
auto attempt(Write&& write) -> std::variant<std::decay_t<decltype(write())>, SaveFailure> {
  try {
    return write();
  } catch (const FileWriteError& error) {
    return SaveFailure{error.what()};
  } catch (const EncodingError& error) {
    return SaveFailure{std::string("the document cannot be encoded (") + error.what() + ")"};
  } catch (const ExportError& error) {
    return SaveFailure{description(error)};
  } catch (const ZipArchive::Failure& error) {
    return SaveFailure{"the 3MF package is too large (" + error.name() + ")"};
  }
}

}  // namespace

std::string ZeltoToolbox::durationText(std::chrono::seconds duration) {
  const auto seconds = duration.count();
  const auto minutes = seconds >= 0 ? (seconds + 30) / 60 : -((-seconds + 30) / 60);
  if (minutes < 60) {
    return std::to_string(minutes) + " min";
  }
  char text[48];
  std::snprintf(text, sizeof text, "%lld h %02lld", static_cast<long long>(minutes / 60),
                static_cast<long long>(minutes % 60));
  return text;
}

std::string ZeltoToolbox::createdFileName(std::string_view title, std::chrono::system_clock::time_point date) {
  const std::time_t time = std::chrono::system_clock::to_time_t(date);
  std::tm local{};
  if (::localtime_r(&time, &local) == nullptr) {
    local = std::tm{};
  }
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, " %04d-%02d-%02d %02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return partFileStem(title, maximumFileTitleBytes, refusedByOtherSystems) + stamp;
}

ZeltoToolbox::SharedProfile ZeltoToolbox::readSharedPrintProfile() const {
  static const std::string unreadable = "The shared printer profile could not be read; the standard profile was used.";
  if (!environment_.printProfile) {
    return {PrintProfile::standard(), std::nullopt};
  }
  const std::filesystem::path& path = *environment_.printProfile;
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 && errno == ENOENT) {
    return {PrintProfile::standard(), std::nullopt};
  }
  std::ifstream file(path, std::ios::binary);
  std::string text;
  if (file && S_ISREG(status.st_mode) && static_cast<std::uintmax_t>(status.st_size) <= maximumProfileBytes) {
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  if (!file.bad() && !text.empty() && text.size() <= maximumProfileBytes) {
    try {
      return {JsonReader(parseJson(text)).decode<PrintProfile>(), std::nullopt};
    } catch (const DecodingError&) {
    }
  }
  return {PrintProfile::standard(), unreadable};
}

ToolResult ZeltoToolbox::createPart(const JSON& arguments) const {
  if (const JSON* title = arguments["title"]; title != nullptr && title->string() != nullptr) {
    if (std::optional<ToolResult> refusal = titleRefusal(*title->string())) {
      return *refusal;
    }
  }
  const TemplateDescriptor* found = descriptor(arguments);
  if (found == nullptr) {
    return unknownTemplateResult(arguments);
  }
  const JSON* parameters = arguments["parameters"];
  if (parameters == nullptr || parameters->object() == nullptr) {
    return ToolResult::refusal("parameters must be an object of values by key.");
  }
  const ParameterSchema& schema = found->schema();
  std::vector<std::string> problems;
  std::map<std::string, ParameterLiteral> literals;
  for (const auto& [key, value] : *parameters->object()) {
    const ParameterField* field = schema.field(key);
    if (field == nullptr) {
      problems.push_back(echoed(key) + ": unknown parameter (see describe_template).");
    } else if (std::optional<ParameterLiteral> literal = literalOf(value)) {
      literals.emplace(key, std::move(*literal));
    } else {
      problems.push_back(key + ": " + typeText(*field) + ".");
    }
  }
  for (const auto& [key, literal] : literals) {
    const ParameterField& field = *schema.field(key);
    if (!suits(field.kind, literal)) {
      problems.push_back(key + ": wrong type, expected " + typeText(field) + ".");
    }
  }
  const ParameterValues values = schema.values(literals);
  const SharedProfile profile = readSharedPrintProfile();
  std::vector<std::string> warnings;
  for (const ValidationIssue& issue : found->validate(values, profile.profile)) {
    if (issue.severity == ValidationIssue::Severity::warning) {
      warnings.push_back(issue.message.string());
      continue;
    }
    std::string problem = issue.field.value_or("part") + ": " + issue.message.string();
    if (const ParameterField* field = issue.field ? schema.field(*issue.field) : nullptr) {
      problem += " (" + typeText(*field) + ")";
    }
    problems.push_back(std::move(problem));
  }
  if (!problems.empty()) {
    if (problems.size() > maximumListedItems) {
      const std::size_t more = problems.size() - maximumListedItems;
      problems.resize(maximumListedItems);
      problems.push_back("and " + std::to_string(more) + " more.");
    }
    std::string text = "The part was not created:";
    JSON::Array listed;
    for (const std::string& problem : problems) {
      text += "\n" + problem;
      listed.emplace_back(problem);
    }
    return ToolResult(std::move(text), JSON::Object{{"problems", std::move(listed)}}, true);
  }
  const JSON* givenTitle = arguments["title"];
  const std::string title = givenTitle != nullptr && givenTitle->string() != nullptr && !givenTitle->string()->empty()
                                ? *givenTitle->string()
                                : found->shortDescription(values).string();
  std::optional<Solid> solid;
  try {
    solid = found->build(values, profile.profile);
  } catch (const TemplateError& error) {
    return ToolResult::refusal("Zelto could not build this part: " + errorText(error) + ".");
  }
  if (profile.warning) {
    warnings.push_back(*profile.warning);
  }
  const std::map<std::string, ParameterLiteral> finalLiterals = schema.literals(values);
  std::string parametersText = "{}";
  try {
    parametersText = literalsJSON(finalLiterals).jsonString();
  } catch (const EncodingError&) {
  }
  return savePart(*solid, title, ZeltoDocument::TemplateDesign{found->id().rawValue, finalLiterals},
                  {{"template", found->id().rawValue}, {"parameters", std::move(parametersText)}}, std::move(warnings),
                  profile.profile, arguments);
}

ToolResult ZeltoToolbox::savePart(const Solid& solid, const std::string& title, const ZeltoDocument::Design& design,
                                  const std::map<std::string, std::string>& metadata, std::vector<std::string> warnings,
                                  const PrintProfile& printProfile, const JSON& arguments) const {
  std::optional<Mesh> mesh;
  try {
    mesh = solid.toMesh();
  } catch (const GeometryError& error) {
    return ToolResult::refusal("Zelto could not mesh this part: " + error.description() + ".");
  }
  const PrintReport report =
      PrintCheck::analyze(*mesh, printProfile, PrintCheckThresholds::standard(), SlicingAssumptions::standard());
  const bool closed = mesh->isClosedManifold();
  const std::optional<BoundingBox> bounds = solid.boundingBox();
  const Vector3D size = bounds ? bounds->size() : Vector3D::zero;

  const auto now = [this] { return environment_.now ? environment_.now() : std::chrono::system_clock::now(); };
  const std::string base = createdFileName(title, now());
  const ZeltoDocument document(title, design, printProfile, {}, std::nullopt, std::nullopt, environment_.generator,
                               now());
  const JSON* exportArgument = arguments["export"];
  const std::string* exportFormat = exportArgument != nullptr ? exportArgument->string() : nullptr;
  std::optional<std::string> meshExtension;
  if (exportFormat != nullptr && (*exportFormat == "3mf" || *exportFormat == "stl")) {
    meshExtension = "." + *exportFormat;
  }
  InboxFiles files(environment_.outputFolder, base, ".zelto", meshExtension);
  if (const auto placed = attempt([&] { return files.placeDocument(document.data()); });
      const SaveFailure* saveFailure = std::get_if<SaveFailure>(&placed)) {
    return ToolResult::refusal("Zelto could not save the part: " + saveFailure->description + ".");
  }
  std::optional<std::filesystem::path> meshPath;
  if (meshExtension) {
    const auto placed = attempt([&] {
      if (*meshExtension == ".stl") {
        return files.placeMesh(STLWriter::binaryData(*mesh, LengthUnit::millimeters));
      }
      const ThreeMFMetadata packageMetadata{
          title, "Zelto", std::nullopt, std::chrono::system_clock::now(), environment_.generator, metadata};
      return files.placeMesh(
          ThreeMFWriter::data({ThreeMFObject{title, *mesh}}, packageMetadata, LengthUnit::millimeters));
    });
    if (const SaveFailure* saveFailure = std::get_if<SaveFailure>(&placed)) {
      return ToolResult::refusal("Zelto could not save the part: " + saveFailure->description +
                                 ".\nThe document was saved: " + files.documentPath().string() + ".");
    }
    meshPath = std::get<std::filesystem::path>(placed);
  }
  const JSON* openArgument = arguments["open_in_zelto"];
  const bool opened = !(openArgument != nullptr && openArgument->bool_() == false) && environment_.open &&
                      environment_.open(files.documentPath());

  const double volume = solid.volume().value / 1000.0;
  std::string text = "Created " + title + ".\nSize " + numberText(size.x.value, 1) + std::string(ZeltoToolbox::times) +
                     numberText(size.y.value, 1) + std::string(ZeltoToolbox::times) + numberText(size.z.value, 1) +
                     " mm, volume " + numberText(volume, 1) + " cm" + std::string(cubed) + ", about " +
                     numberText(report.estimatedMass, 1) + " g of " + upper(rawValue(printProfile.material)) +
                     ", printing time about " + durationText(report.estimatedDuration) + " (rough estimate), " +
                     std::to_string(mesh->triangles.size()) + " triangles, " + (closed ? "closed" : "open") +
                     " mesh.\n";
  text += report.findings.empty() ? "No printability finding." : "Printability findings:";
  JSON::Array findings;
  for (const PrintFinding& finding : report.findings) {
    const std::string level(levelName(finding.level));
    text += "\n- [" + level + "] " + finding.title.string() + std::string(arrow) + finding.solution.string();
    findings.push_back(
        JSON::Object{{"level", level}, {"title", finding.title.string()}, {"solution", finding.solution.string()}});
  }
  JSON::Array warningTexts;
  for (std::string& warning : warnings) {
    text += "\n- [warning] " + warning;
    warningTexts.emplace_back(std::move(warning));
  }
  text += opened ? "\nOpened in Zelto." : "\nSaved; open it in Zelto to export or slice it.";

  JSON::Object filesJSON{{"document", files.documentPath().string()}};
  if (meshPath) {
    filesJSON.emplace("mesh", meshPath->string());
  }
  JSON structured = JSON::Object{
      {"title", title},
      {"size_mm", JSON::Array{size.x.value, size.y.value, size.z.value}},
      {"volume_cm3", volume},
      {"mass_g", report.estimatedMass},
      {"duration_s", static_cast<double>(report.estimatedDuration.count())},
      {"triangles", static_cast<double>(mesh->triangles.size())},
      {"closed_mesh", closed},
      {"findings", std::move(findings)},
      {"warnings", std::move(warningTexts)},
      {"files", std::move(filesJSON)},
      {"opened_in_zelto", opened},
  };
  return ToolResult(std::move(text), std::move(structured), false);
}

}  // namespace zelto
