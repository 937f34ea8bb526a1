#include "ZeltoExport/Meshes/STLWriter.hpp"

#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "ZeltoExport/Meshes/ExportableMesh.hpp"
#include "ZeltoFoundation/Files/AtomicWrite.hpp"

namespace zelto {

namespace {

constexpr std::size_t headerSize = 80;
constexpr std::size_t facetSize = 50;

// Appends little-endian bytes at `out` and moves it past them.
void put(std::uint8_t*& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) *out++ = static_cast<std::uint8_t>(value >> shift);
}

void put(std::uint8_t*& out, float value) { put(out, std::bit_cast<std::uint32_t>(value)); }

void put(std::uint8_t*& out, const std::array<double, 3>& point) {
  for (const double coordinate : point) put(out, static_cast<float>(coordinate));
}

}  // namespace

std::array<double, 3> STLWriter::facetNormal(const std::array<double, 3>& a, const std::array<double, 3>& b,
                                             const std::array<double, 3>& c) {
  const double ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
  const double vx = c[0] - a[0], vy = c[1] - a[1], vz = c[2] - a[2];
  const std::array<double, 3> n{uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
  const double q = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
  if (!(q > 0)) return {0, 0, 0};
  const double length = std::sqrt(q);
  return {n[0] / length, n[1] / length, n[2] / length};
}

std::vector<std::uint8_t> STLWriter::binaryData(const Mesh& mesh, LengthUnit unit) {
  requireExportable(mesh);
  const std::size_t count = mesh.triangles.size();
  std::vector<std::uint8_t> bytes(headerSize + 4 + facetSize * count);
  std::uint8_t* out = bytes.data();

  std::string header = "Zelto binary STL, units: " + std::string(stlHeaderSuffix(unit));
  header.resize(headerSize, ' ');
  std::memcpy(out, header.data(), headerSize);
  out += headerSize;
  put(out, static_cast<std::uint32_t>(count));

  const double s = scale(unit);
  const auto scaled = [&](std::uint32_t index) {
    const std::array<float, 3>& vertex = mesh.vertices[index];
    return std::array<double, 3>{double(vertex[0]) * s, double(vertex[1]) * s, double(vertex[2]) * s};
  };
  for (const std::array<std::uint32_t, 3>& triangle : mesh.triangles) {
    const std::array<double, 3> a = scaled(triangle[0]), b = scaled(triangle[1]), c = scaled(triangle[2]);
    put(out, facetNormal(a, b, c));
    put(out, a);
    put(out, b);
    put(out, c);
    *out++ = 0;  // attribute byte count
    *out++ = 0;
  }
  return bytes;
}

void STLWriter::write(const Mesh& mesh, const std::filesystem::path& path, LengthUnit unit) {
  atomicWrite(path, binaryData(mesh, unit));
}

}  // namespace zelto
