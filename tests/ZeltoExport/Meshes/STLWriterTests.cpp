#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ZeltoExport/ExportError.hpp"
#include "ZeltoExport/Meshes/LengthUnit.hpp"
#include "ZeltoExport/Meshes/STLWriter.hpp"
#include "ZeltoFoundation/Files/FileWriteError.hpp"
#include "ZeltoFoundation/Json/DecodingError.hpp"

namespace zelto {
namespace sTLWriterTests {

std::uint32_t word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
         std::uint32_t(bytes[at + 3]) << 24;
}

float floatAt(const std::vector<std::uint8_t>& bytes, std::size_t at) { return std::bit_cast<float>(word(bytes, at)); }

// The twelve floats of facet `i`: normal, then the three corners.
std::array<float, 12> facet(const std::vector<std::uint8_t>& bytes, std::size_t i) {
  std::array<float, 12> values{};
  for (std::size_t k = 0; k < 12; ++k) values[k] = floatAt(bytes, 84 + 50 * i + 4 * k);
  return values;
}

// A tetrahedron wound outwards, with awkward coordinates.
Mesh tetrahedron() {
  return Mesh{{{0.1f, 0.2f, 0.3f}, {10.7f, 0.2f, 0.3f}, {0.1f, 12.9f, 0.3f}, {0.1f, 0.2f, 8.05f}},
              {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}}};
}

TEST(STLWriterTests, LayoutAndHeader) {
  for (const LengthUnit unit : allLengthUnits) {
    const std::vector<std::uint8_t> bytes = STLWriter::binaryData(tetrahedron(), unit);
    ASSERT_EQ(bytes.size(), 84u + 50u * 4u);
    const std::string header(bytes.begin(), bytes.begin() + 80);
    EXPECT_EQ(header, "Zelto binary STL, units: " + std::string(stlHeaderSuffix(unit)) + std::string(53, ' '));
    EXPECT_EQ(word(bytes, 80), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(bytes[132 + 50 * i], 0);
      EXPECT_EQ(bytes[133 + 50 * i], 0);
    }
  }
  const std::vector<std::uint8_t> empty = STLWriter::binaryData(Mesh{}, LengthUnit::millimeters);
  ASSERT_EQ(empty.size(), 84u);
  EXPECT_EQ(word(empty, 80), 0u);
}

TEST(STLWriterTests, MillimetresAreTheMeshsOwnBitsAndNormalsPointOutwards) {
  const Mesh mesh = tetrahedron();
  const std::vector<std::uint8_t> bytes = STLWriter::binaryData(mesh, LengthUnit::millimeters);
  const std::array<std::array<float, 3>, 4> outward = {
      {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}, {1, 1, 1}}};  // the last one before normalising
  for (std::size_t i = 0; i < 4; ++i) {
    const std::array<float, 12> values = facet(bytes, i);
    for (std::size_t corner = 0; corner < 3; ++corner) {
      for (std::size_t axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(values[3 + 3 * corner + axis]),
                  std::bit_cast<std::uint32_t>(mesh.vertices[mesh.triangles[i][corner]][axis]));
      }
    }
    const double length = std::hypot(values[0], values[1], values[2]);
    EXPECT_NEAR(length, 1.0, 1e-6);  // single-precision rounding of a unit vector
    const double alignment = (values[0] * outward[i][0] + values[1] * outward[i][1] + values[2] * outward[i][2]) /
                             std::hypot(outward[i][0], outward[i][1], outward[i][2]);
    if (i < 3) {
      EXPECT_NEAR(alignment, 1.0, 1e-6);
    }
    EXPECT_GT(alignment, 0.0);
  }
}

TEST(STLWriterTests, InchesScaleCornersAndTakeNormalsFromTheScaledPoints) {
  const Mesh mesh = tetrahedron();
  const std::vector<std::uint8_t> bytes = STLWriter::binaryData(mesh, LengthUnit::inches);
  const double s = 0.03937007874015748;
  const std::array<float, 12> last = facet(bytes, 3);
  for (std::size_t corner = 0; corner < 3; ++corner) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
      EXPECT_EQ(last[3 + 3 * corner + axis], static_cast<float>(double(mesh.vertices[1 + corner][axis]) * s));
    }
  }
  const auto scaled = [&](std::size_t v) {
    return std::array<double, 3>{mesh.vertices[v][0] * s, mesh.vertices[v][1] * s, mesh.vertices[v][2] * s};
  };
  const std::array<double, 3> normal = STLWriter::facetNormal(scaled(1), scaled(2), scaled(3));
  for (std::size_t axis = 0; axis < 3; ++axis) EXPECT_EQ(last[axis], static_cast<float>(normal[axis]));
}

TEST(STLWriterTests, DegenerateAndClockwiseTrianglesAreWrittenAsGiven) {
  const Mesh mesh{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}},
                  {{0, 0, 1}, {0, 1, 3}, {0, 2, 1}}};  // repeated corner, collinear, clockwise from +z
  const std::vector<std::uint8_t> bytes = STLWriter::binaryData(mesh, LengthUnit::millimeters);
  const std::array<float, 12> repeated = facet(bytes, 0), collinear = facet(bytes, 1), clockwise = facet(bytes, 2);
  for (std::size_t axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(repeated[axis], 0.0f);
    EXPECT_EQ(collinear[axis], 0.0f);
  }
  EXPECT_EQ(std::vector<float>(clockwise.begin(), clockwise.end()),
            (std::vector<float>{0, 0, -1, 0, 0, 0, 0, 1, 0, 1, 0, 0}));
}

TEST(STLWriterTests, MeshesNoFileCanHoldAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    Mesh mesh;
    ExportError expected;
  } cases[] = {
      {Mesh{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 1, 3}}},
       ExportError::mesh(ExportError::Mesh::Problem::indexOutOfRange, 1)},
      {Mesh{{{0, 0, 0}, {1, nan, 0}, {0, 1, 0}}, {{0, 1, 2}}},
       ExportError::mesh(ExportError::Mesh::Problem::coordinateOutOfRange, 1)},
      {Mesh{{{0, 0, std::numeric_limits<float>::infinity()}}, {}},
       ExportError::mesh(ExportError::Mesh::Problem::coordinateOutOfRange, 0)},
  };
  for (const auto& c : cases) {
    try {
      (void)STLWriter::binaryData(c.mesh, LengthUnit::millimeters);
      ADD_FAILURE() << c.expected.what();
    } catch (const ExportError& error) {
      EXPECT_EQ(error, c.expected);
    }
  }
}

TEST(STLWriterTests, WritingPassesTheFileSystemsRefusalOn) {
  const std::filesystem::path missing = std::filesystem::temp_directory_path() / "zelto-missing-folder" / "a.stl";
  EXPECT_THROW(STLWriter::write(tetrahedron(), missing, LengthUnit::millimeters), FileWriteError);
  EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

TEST(STLWriterTests, LengthUnitJson) {
  for (const LengthUnit unit : allLengthUnits) {
    EXPECT_EQ(nlohmann::json(unit), std::string(rawValue(unit)));
    EXPECT_EQ(nlohmann::json(rawValue(unit)).get<LengthUnit>(), unit);
  }
  EXPECT_THROW((void)nlohmann::json("mm").get<LengthUnit>(), DecodingError);
  EXPECT_EQ(scale(LengthUnit::inches), 1 / 25.4);
}

}  // namespace sTLWriterTests
}  // namespace zelto
