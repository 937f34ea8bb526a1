#include "ZeltoExport/Meshes/ThreeMFWriter.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "ZeltoExport/ExportError.hpp"
#include "ZeltoExport/Meshes/ExportableMesh.hpp"
#include "ZeltoExport/Meshes/XmlEscaping.hpp"
#include "ZeltoExport/Meshes/ZipArchive.hpp"
#include "ZeltoFoundation/Files/AtomicWrite.hpp"

namespace zelto {

namespace {

// Keeps llround within a 64-bit integer after scaling to ten-thousandths.
constexpr double largestNumber = 9e14;

void appendInteger(std::string& out, std::int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// Written by hand: the model of a large part holds millions of numbers.
void appendNumber(std::string& out, double value) {
  if (!(std::fabs(value) <= largestNumber)) {
    throw ExportError::mesh(ExportError::Mesh::Problem::coordinateOutOfRange, 0);
  }
  const std::int64_t tenThousandths = std::llround(value * 10000);
  const std::uint64_t magnitude = tenThousandths < 0 ? std::uint64_t(-tenThousandths) : std::uint64_t(tenThousandths);
  char buffer[32];
  char* end = buffer + sizeof buffer;
  char* start = end;
  std::uint64_t fraction = magnitude % 10000;
  if (fraction != 0) {
    int places = 4;
    while (fraction % 10 == 0) {
      fraction /= 10;
      --places;
    }
    for (; places > 0; --places, fraction /= 10) *--start = static_cast<char>('0' + fraction % 10);
    *--start = '.';
  }
  std::uint64_t whole = magnitude / 10000;
  do {
    *--start = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (tenThousandths < 0) *--start = '-';
  out.append(start, end);
}

bool canStandInModel(const Mesh& mesh) { return mesh.vertices.size() >= 3 && !mesh.triangles.empty(); }

void appendMetadata(std::string& out, std::string_view name, const std::optional<std::string>& value) {
  if (!value || value->empty()) return;
  out += "<metadata name=\"";
  appendXmlEscaped(out, name, XmlPlace::attribute);
  out += "\">";
  appendXmlEscaped(out, *value, XmlPlace::text);
  out += "</metadata>\n";
}

std::string utcDate(std::chrono::system_clock::time_point date) {
  const std::chrono::year_month_day day(std::chrono::floor<std::chrono::days>(date));
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                static_cast<unsigned>(day.day()));
  return text;
}

void appendObject(std::string& out, std::size_t number, const ThreeMFObject& object, double s) {
  out += "<object id=\"";
  appendInteger(out, static_cast<std::int64_t>(number));
  out += "\" type=\"model\" name=\"";
  appendXmlEscaped(out, object.name, XmlPlace::attribute);
  out += "\">\n<mesh>\n<vertices>\n";
  for (const std::array<float, 3>& vertex : object.mesh.vertices) {
    out += "<vertex x=\"";
    appendNumber(out, double(vertex[0]) * s);
    out += "\" y=\"";
    appendNumber(out, double(vertex[1]) * s);
    out += "\" z=\"";
    appendNumber(out, double(vertex[2]) * s);
    out += "\"/>\n";
  }
  out += "</vertices>\n<triangles>\n";
  for (const std::array<std::uint32_t, 3>& triangle : object.mesh.triangles) {
    out += "<triangle v1=\"";
    appendInteger(out, triangle[0]);
    out += "\" v2=\"";
    appendInteger(out, triangle[1]);
    out += "\" v3=\"";
    appendInteger(out, triangle[2]);
    out += "\"/>\n";
  }
  out += "</triangles>\n</mesh>\n</object>\n";
}

void appendBuild(std::string& out, const std::vector<ThreeMFObject>& objects, double s) {
  double offset = 0;
  for (std::size_t index = 0; index < objects.size(); ++index) {
    const Mesh& mesh = objects[index].mesh;
    if (!canStandInModel(mesh)) continue;
    const BoundingBox box = *mesh.boundingBox();
    out += "<item objectid=\"";
    appendInteger(out, static_cast<std::int64_t>(index + 1));
    out += "\" transform=\"1 0 0 0 1 0 0 0 1 ";
    appendNumber(out, s * (offset - box.min.x.value));
    out += " 0 ";
    appendNumber(out, -(box.min.z.value * s));
    out += "\"/>\n";
    offset += (box.max.x.value - box.min.x.value) + 5;
  }
}

}  // namespace

std::string ThreeMFWriter::number(double value) {
  std::string text;
  appendNumber(text, value);
  return text;
}

std::string ThreeMFWriter::metadataElement(std::string_view name, const std::optional<std::string>& value) {
  std::string text;
  appendMetadata(text, name, value);
  if (!text.empty()) text.pop_back();  // the line feed belongs to the model's layout
  return text;
}

const std::string& ThreeMFWriter::contentTypesXML() {
  static const std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">\n"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>\n"
      "<Default Extension=\"model\" ContentType=\"application/vnd.ms-package.3dmanufacturing-3dmodel+xml\"/>\n"
      "</Types>";
  return text;
}

const std::string& ThreeMFWriter::relationshipsXML() {
  static const std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n"
      "<Relationship Target=\"/3D/3dmodel.model\" Id=\"rel0\" "
      "Type=\"http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\"/>\n"
      "</Relationships>";
  return text;
}

std::string ThreeMFWriter::modelXML(const std::vector<ThreeMFObject>& objects, const ThreeMFMetadata& metadata,
                                    LengthUnit unit) {
  std::size_t estimate = 1024;
  for (const ThreeMFObject& object : objects) {
    requireExportable(object.mesh);
    estimate += 64 * object.mesh.vertices.size() + 48 * object.mesh.triangles.size();
  }
  const double s = scale(unit);
  std::string out;
  out.reserve(estimate);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<model unit=\"";
  out += threeMFUnitWord(unit);
  out += "\" xml:lang=\"und\" xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\"";
  if (!metadata.zelto.empty()) {
    out += " xmlns:zelto=\"";
    out += zeltoNamespace;
    out += '"';
  }
  out += ">\n";
  appendMetadata(out, "Title", metadata.title);
  appendMetadata(out, "Designer", metadata.designer);
  appendMetadata(out, "Description", metadata.description);
  appendMetadata(out, "Application", metadata.application);
  appendMetadata(out, "CreationDate", utcDate(metadata.creationDate));
  for (const auto& [key, value] : metadata.zelto) {
    appendMetadata(out, "zelto:" + key, value);
  }
  out += "<resources>\n";
  for (std::size_t index = 0; index < objects.size(); ++index) {
    if (canStandInModel(objects[index].mesh)) appendObject(out, index + 1, objects[index], s);
  }
  out += "</resources>\n<build>\n";
  appendBuild(out, objects, s);
  out += "</build>\n</model>\n";
  return out;
}

std::vector<std::uint8_t> ThreeMFWriter::data(const std::vector<ThreeMFObject>& objects,
                                              const ThreeMFMetadata& metadata, LengthUnit unit) {
  const auto bytes = [](std::string_view text) {
    return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  };
  const std::string model = modelXML(objects, metadata, unit);
  ZipArchive archive(metadata.creationDate);
  archive.add(bytes(contentTypesXML()), "[Content_Types].xml");
  archive.add(bytes(relationshipsXML()), "_rels/.rels");
  archive.add(bytes(model), "3D/3dmodel.model");
  return archive.finish();
}

void ThreeMFWriter::write(const std::vector<ThreeMFObject>& objects, const ThreeMFMetadata& metadata,
                          const std::filesystem::path& path, LengthUnit unit) {
  atomicWrite(path, data(objects, metadata, unit));
}

}  // namespace zelto
