#include "ZeltoImport/ProfileImporter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "ZeltoImport/ImportLimits.hpp"
#include "ZeltoImport/ProfileImportError.hpp"
#include "ZeltoImport/Support/DxfText.hpp"
#include "ZeltoImport/Support/ErrorMatchers.hpp"

namespace zelto {
namespace profileImporterTests {

constexpr std::int64_t limit = ImportLimits::maximumFileSize;

std::string fixture(const char* name) {
  const std::filesystem::path path = std::filesystem::path(ZELTO_IMPORT_FIXTURES) / name;
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

const std::initializer_list<std::string_view> square = {"0",  "LWPOLYLINE", "70", "1",  "10", "0",  "20",
                                                        "0",  "10",         "10", "20", "0",  "10", "10",
                                                        "20", "10",         "10", "0",  "20", "10"};

std::optional<ProfileImportError> importError(std::string_view text, std::optional<ProfileFormat> format = {},
                                              std::optional<DrawingUnit> unit = {}) {
  return importErrorOf([&] { ProfileImporter::read(text, format, unit); });
}

TEST(ProfileImporterTests, SizeLimitCountsBytes) {
  // A valid file padded after its end to the limit.
  std::string text = dxfText(square);
  text.resize(limit, ' ');
  EXPECT_EQ(importError(text), std::nullopt);
  text += ' ';
  EXPECT_EQ(importError(text), ProfileImportError::fileTooLarge(limit + 1));
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  EXPECT_EQ(importErrorOf([&] { ProfileImporter::read(bytes); }), ProfileImportError::fileTooLarge(limit + 1));

  // 5242880 characters, one of them two bytes long.
  std::string accented = "\xC3\xA9";
  accented.resize(limit + 1, ' ');
  EXPECT_EQ(importError(accented), ProfileImportError::fileTooLarge(limit + 1));
}

TEST(ProfileImporterTests, BinaryDxfIsRefusedOnlyFromTheFirstByte) {
  const std::string binary = std::string("AutoCAD Binary DXF\r\n\x1A", 22) + std::string(1, '\0');
  for (const std::optional<ProfileFormat> format :
       {std::optional<ProfileFormat>(), {ProfileFormat::svg}, {ProfileFormat::dxf}}) {
    EXPECT_EQ(importError(binary, format), ProfileImportError::binaryDXF());
  }
  EXPECT_EQ(importError("\nAutoCAD Binary DXF\n"), ProfileImportError::malformed(1));
  EXPECT_EQ(importError(""), ProfileImportError::malformed(std::nullopt));
}

TEST(ProfileImporterTests, TheFormatIsTheCallersOrSniffed) {
  const std::string svgText =
      "\xEF\xBB\xBF\n <svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"96\" "
      "height=\"48\"/><text/></svg>";
  const ImportedProfile fromSvg = ProfileImporter::read(svgText);
  EXPECT_EQ(fromSvg.format, ProfileFormat::svg);
  EXPECT_EQ(fromSvg.unit, DrawingUnit::pixel);
  EXPECT_EQ(fromSvg.ignored, (std::vector<std::string>{"text"}));
  EXPECT_NEAR(fromSvg.size().width, 25.4, 1e-9);
  EXPECT_NEAR(fromSvg.size().height, 12.7, 1e-9);
  // Told it is DXF, the same text is no DXF.
  EXPECT_EQ(importError(svgText, ProfileFormat::dxf), ProfileImportError::malformed(1));

  const ImportedProfile fromDxf = ProfileImporter::read(dxfText(square, 5));
  EXPECT_EQ(fromDxf.format, ProfileFormat::dxf);
  EXPECT_EQ(fromDxf.unit, DrawingUnit::centimeter);
  EXPECT_EQ(fromDxf.size(), (ImportedProfile::Size{100, 100}));
  EXPECT_EQ(fromDxf.chordTolerance, 0.01);
}

TEST(ProfileImporterTests, UnitlessDxfNeedsAnAssumedUnit) {
  const std::string text = dxfText(square, std::nullopt);
  EXPECT_EQ(importError(text), ProfileImportError::unknownUnit());
  const ImportedProfile inches = ProfileImporter::read(text, std::nullopt, DrawingUnit::inch);
  EXPECT_EQ(inches.unit, DrawingUnit::inch);
  EXPECT_NEAR(inches.size().width, 254.0, 1e-9);
}

TEST(ProfileImporterTests, IgnoredNamesComeSortedAndErrorsPassThrough) {
  std::vector<std::string_view> lines = {"0", "TEXT", "0", "MTEXT", "0", "HATCH", "0", "TEXT"};
  std::string body;
  for (const std::string_view line : lines) {
    body += std::string(line) + "\n";
  }
  std::string text = dxfText(square);
  text.insert(text.find("0\nENDSEC\n0\nEOF"), body);
  EXPECT_EQ(ProfileImporter::read(text).ignored, (std::vector<std::string>{"HATCH", "MTEXT", "TEXT"}));

  // Without closing flag the square is open at its first corner.
  const std::string open = dxfText(
      {"0", "LWPOLYLINE", "10", "0", "20", "0", "10", "10", "20", "0", "10", "10", "20", "10", "10", "0", "20", "10"});
  const std::optional<ProfileImportError> error = importError(open);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->errorCase(), ProfileImportError::Case::openContour);
  EXPECT_EQ(importError(dxfText({"0", "SPLINE"})), ProfileImportError::unsupportedEntity("SPLINE"));
  EXPECT_EQ(importError(dxfText({})), ProfileImportError::noContour());
}

TEST(ProfileImporterTests, DrawingProgramFilesGiveThePlate) {
  struct Case {
    const char* file;
    std::optional<DrawingUnit> assumed;
    ProfileFormat format;
    std::vector<std::string> ignored;
  };
  const Case cases[] = {
      {"rounded-plate.svg", std::nullopt, ProfileFormat::svg, {"defs"}},
      {"rounded-plate-r2000.dxf", std::nullopt, ProfileFormat::dxf, {}},
      {"rounded-plate-r12.dxf", DrawingUnit::millimeter, ProfileFormat::dxf, {}},
  };
  // 40 × 20 mm, corners of radius 4, a hole of diameter 8.
  const double area = 800.0 - (4.0 - std::numbers::pi) * 16.0 - 16.0 * std::numbers::pi;
  for (const Case& c : cases) {
    const std::string text = fixture(c.file);
    ASSERT_FALSE(text.empty()) << c.file;
    const ImportedProfile imported = ProfileImporter::read(text, std::nullopt, c.assumed);
    EXPECT_EQ(imported.format, c.format) << c.file;
    EXPECT_EQ(imported.unit, DrawingUnit::millimeter) << c.file;
    EXPECT_EQ(imported.ignored, c.ignored) << c.file;
    EXPECT_EQ(imported.profile.contours.size(), 2u) << c.file;
    // Corners land on the 4 mm radius within the weld tolerance; chords stay within 0.1 mm.
    EXPECT_NEAR(imported.size().width, 40.0, 0.01) << c.file;
    EXPECT_NEAR(imported.size().height, 20.0, 0.01) << c.file;
    // Chords cut corners of the outline and of the hole alike: well within 0.1 %.
    EXPECT_NEAR(imported.profile.signedArea().value, area, area * 0.001) << c.file;
  }
}

TEST(ProfileImporterTests, HostileFilesOfTheLargestSizeEndInAnError) {
  const auto filled = [](std::string text, std::string_view unit) {
    while (text.size() + unit.size() <= static_cast<std::size_t>(limit)) {
      text += unit;
    }
    return text;
  };
  std::string noise(limit, '\0');
  std::mt19937 random(50);
  for (char& byte : noise) {
    byte = static_cast<char>(random());
  }
  const std::string svgRoot = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
  struct Case {
    std::string text;
    std::optional<ProfileFormat> format;
  };
  const Case cases[] = {
      {filled(svgRoot + "<foo>", "<g>"), std::nullopt},
      {filled(svgRoot, "<g>"), std::nullopt},
      {filled("", "0\nLINE\n"), std::nullopt},
      {noise, ProfileFormat::svg},
      {noise, ProfileFormat::dxf},
  };
  for (const Case& c : cases) {
    const std::optional<ProfileImportError> error = importError(c.text, c.format);
    ASSERT_TRUE(error) << c.text.substr(0, 40);
    EXPECT_EQ(error->errorCase(), ProfileImportError::Case::malformed) << c.text.substr(0, 40);
  }
}

}  // namespace profileImporterTests
}  // namespace zelto
