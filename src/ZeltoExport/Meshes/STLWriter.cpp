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

// Stores little-endian 32-bit words. Each facet is assembled in a local array first: stores through
// byte pointers may alias anything, which would make the compiler reload the mesh after each one.
void storeWords(std::uint8_t* out, const std::uint32_t* words, std::size_t count) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, words, count * sizeof(std::uint32_t));
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      for (int shift = 0; shift < 32; shift += 8) *out++ = static_cast<std::uint8_t>(words[i] >> shift);
    }
  }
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
  const std::uint32_t countWord = static_cast<std::uint32_t>(count);
  storeWords(out + headerSize, &countWord, 1);
  out += headerSize + 4;

  const double s = scale(unit);
  const auto scaled = [&](std::uint32_t index) {
    const std::array<float, 3>& vertex = mesh.vertices[index];
    return std::array<double, 3>{double(vertex[0]) * s, double(vertex[1]) * s, double(vertex[2]) * s};
  };
  for (const std::array<std::uint32_t, 3>& triangle : mesh.triangles) {
    const std::array<double, 3> a = scaled(triangle[0]), b = scaled(triangle[1]), c = scaled(triangle[2]);
    const std::array<double, 3> normal = facetNormal(a, b, c);
    std::array<std::uint32_t, 12> words;
    for (std::size_t axis = 0; axis < 3; ++axis) {
      words[axis] = std::bit_cast<std::uint32_t>(static_cast<float>(normal[axis]));
      words[3 + axis] = std::bit_cast<std::uint32_t>(static_cast<float>(a[axis]));
      words[6 + axis] = std::bit_cast<std::uint32_t>(static_cast<float>(b[axis]));
      words[9 + axis] = std::bit_cast<std::uint32_t>(static_cast<float>(c[axis]));
    }
    storeWords(out, words.data(), words.size());
    out[48] = 0;  // attribute byte count
    out[49] = 0;
    out += facetSize;
  }
  return bytes;
}

void STLWriter::write(const Mesh& mesh, const std::filesystem::path& path, LengthUnit unit) {
  atomicWrite(path, binaryData(mesh, unit));
}

}  // namespace zelto
