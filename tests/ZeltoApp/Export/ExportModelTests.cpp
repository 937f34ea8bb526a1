#include "ZeltoApp/Export/ExportModel.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include <QCoreApplication>

#include "QtSupport/TestApplication.hpp"
#include "ZeltoApp/Core/ValueTexts.hpp"
#include "ZeltoApp/Support/ExportSources.hpp"
#include "ZeltoExport/ExportError.hpp"
#include "ZeltoFoundation/Files/FileWriteError.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"

namespace zelto::exportModelTests {

namespace fs = std::filesystem;
using testing::boxSource;
using testing::offsetBoxMesh;
using testing::suggesting;

TEST(ExportModelTests, FormatsByRawValue) {
  struct Row {
    std::string raw;
    std::optional<ExportFormat> format;
    std::string mime, extension, label;
  };
  const Row rows[] = {
      {"threeMF", ExportFormat::threeMF, "model/3mf", "3mf", "3MF (recommandé)"},
      {"stl", ExportFormat::stl, "model/stl", "stl", "STL binaire"},
      {"drawing", ExportFormat::drawing, "application/pdf", "pdf", "Schéma technique coté (PDF)"},
      {"3mf", std::nullopt, "", "", ""},
      {"", std::nullopt, "", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.raw);
    const std::optional<ExportFormat> format = exportFormatFromRawValue(row.raw);
    ASSERT_EQ(format, row.format);
    if (format) {
      EXPECT_EQ(rawValue(*format), row.raw);
      EXPECT_EQ(mimeType(*format), row.mime);
      EXPECT_EQ(fileExtension(*format), row.extension);
      EXPECT_STREQ(label(*format), row.label.c_str());
    }
  }
  EXPECT_THAT(ExportFile::readableContentTypes(), ::testing::ElementsAre("model/3mf", "model/stl", "application/pdf"));
}

TEST(ExportModelTests, OrientationsByRawValue) {
  EXPECT_EQ(exportOrientationFromRawValue("suggested"), ExportOrientation::suggested);
  EXPECT_EQ(exportOrientationFromRawValue("asDisplayed"), ExportOrientation::asDisplayed);
  EXPECT_EQ(exportOrientationFromRawValue("Suggested"), std::nullopt);
  EXPECT_STREQ(label(ExportOrientation::suggested), "Face conseillée sur le plateau (suggérée)");
  EXPECT_STREQ(label(ExportOrientation::asDisplayed), "Telle qu’affichée");
}

// Where a point of the part's own coordinates goes under a placement.
std::array<double, 3> moved(const PlacementTransform& m, double x, double y, double z) {
  return {m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
          m[2] * x + m[6] * y + m[10] * z + m[14]};
}

void expectBounds(const Mesh& mesh, std::array<double, 3> min, std::array<double, 3> max) {
  const std::optional<BoundingBox> box = mesh.boundingBox();
  ASSERT_TRUE(box);
  // The box's corners go through one rotation in floats: a few ulps of 35 mm.
  constexpr double tolerance = 1e-4;
  EXPECT_NEAR(box->min.x.value, min[0], tolerance);
  EXPECT_NEAR(box->min.y.value, min[1], tolerance);
  EXPECT_NEAR(box->min.z.value, min[2], tolerance);
  EXPECT_NEAR(box->max.x.value, max[0], tolerance);
  EXPECT_NEAR(box->max.y.value, max[1], tolerance);
  EXPECT_NEAR(box->max.z.value, max[2], tolerance);
}

bool isPureTranslation(const PlacementTransform& m) {
  for (int index : {0, 5, 10, 15}) {
    if (m[index] != 1) return false;
  }
  for (int index : {1, 2, 3, 4, 6, 7, 8, 9, 11}) {
    if (m[index] != 0) return false;
  }
  return true;
}

TEST(ExportModelTests, OrientationLaysThePartOnTheBed) {
  struct Row {
    const char* name;
    ExportOrientation orientation;
    PrintReport report;
    bool turned;
  };
  const Row rows[] = {
      {"as displayed", ExportOrientation::asDisplayed, suggesting(90, 0), false},
      {"no suggestion", ExportOrientation::suggested, PrintReport{}, false},
      {"current face", ExportOrientation::suggested, suggesting(90, 0, true), false},
      {"about X", ExportOrientation::suggested, suggesting(90, 0), true},
      {"about X then Y", ExportOrientation::suggested, suggesting(90, 90), true},
  };
  const Mesh box = offsetBoxMesh();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const PlacedMesh placed = orientForExport(box, row.report, row.orientation);
    // Every corner of the part lands where the transform says, turned or not.
    const std::optional<BoundingBox> placedBox = placed.mesh.boundingBox();
    ASSERT_TRUE(placedBox);
    for (double x : {5.0, 15.0}) {
      for (double y : {5.0, 25.0}) {
        for (double z : {5.0, 35.0}) {
          const std::array<double, 3> corner = moved(placed.transform, x, y, z);
          const bool found = std::any_of(placed.mesh.vertices.begin(), placed.mesh.vertices.end(), [&](const auto& v) {
            return std::abs(v[0] - corner[0]) < 1e-4 && std::abs(v[1] - corner[1]) < 1e-4 &&
                   std::abs(v[2] - corner[2]) < 1e-4;
          });
          EXPECT_TRUE(found) << x << " " << y << " " << z;
        }
      }
    }
    const Solid solid(placed.mesh);
    EXPECT_NEAR(solid.volume().value, 6000, 1e-6 * 6000);
    EXPECT_TRUE(placed.mesh.isClosedManifold());
    EXPECT_EQ(solid.genus(), 0);
    if (!row.turned) {
      EXPECT_TRUE(isPureTranslation(placed.transform));
      EXPECT_EQ(placed.transform[12], -10);
      EXPECT_EQ(placed.transform[13], -15);
      EXPECT_EQ(placed.transform[14], -5);
      expectBounds(placed.mesh, {-5, -10, 0}, {5, 10, 30});
      ASSERT_EQ(placed.mesh.triangles, box.triangles);
      ASSERT_EQ(placed.mesh.vertices.size(), box.vertices.size());
      for (std::size_t index = 0; index < box.vertices.size(); ++index) {
        EXPECT_EQ(placed.mesh.vertices[index][0], box.vertices[index][0] - 10.0f);
        EXPECT_EQ(placed.mesh.vertices[index][2], box.vertices[index][2] - 5.0f);
      }
    } else {
      EXPECT_FALSE(isPureTranslation(placed.transform));
    }
  }
  // About X alone, the 20 mm depth becomes the height.
  expectBounds(orientForExport(box, suggesting(90, 0), ExportOrientation::suggested).mesh, {-5, -15, 0}, {5, 15, 20});
  // X then Y: the same solid the kernel turns that way, placed on the bed.
  const Mesh expected = placedOnBed(Solid(box).rotated(Degrees(90), Degrees(90), Degrees(0)).toMesh()).mesh;
  const std::optional<BoundingBox> expectedBox = expected.boundingBox();
  ASSERT_TRUE(expectedBox);
  expectBounds(orientForExport(box, suggesting(90, 90), ExportOrientation::suggested).mesh,
               {expectedBox->min.x.value, expectedBox->min.y.value, expectedBox->min.z.value},
               {expectedBox->max.x.value, expectedBox->max.y.value, expectedBox->max.z.value});
  // 90° about X stands the 20 mm depth up, 90° about Y then lays the 10 mm width down.
  expectBounds(expected, {-10, -15, 0}, {10, 15, 10});
}

TEST(ExportModelTests, AnEmptyMeshStaysAsItIs) {
  Mesh empty;
  for (ExportOrientation orientation : allExportOrientations) {
    const PlacedMesh placed = orientForExport(empty, suggesting(90, 0), orientation);
    EXPECT_EQ(placed.mesh, empty);
    EXPECT_EQ(placed.transform, identityTransform);
  }
}

TEST(ExportModelTests, AMeshThatIsNoSolidCannotBeTurned) {
  Mesh open;
  open.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  open.triangles = {{0, 1, 2}};
  EXPECT_THROW(orientForExport(open, suggesting(90, 0), ExportOrientation::suggested), GeometryError);
  // Unturned, it is only moved.
  EXPECT_NO_THROW(orientForExport(open, suggesting(90, 0), ExportOrientation::asDisplayed));
}

FunctionalDimension widthDimension() {
  return FunctionalDimension(Vector3D{Millimeters(5), Millimeters(5), Millimeters(5)},
                             Vector3D{Millimeters(15), Millimeters(5), Millimeters(5)}, FunctionalDimension::Axis::x,
                             {FunctionalDimension::View::front}, 1, false, "width", false, false, false, std::nullopt,
                             std::nullopt);
}

TEST(ExportModelTests, TheDrawingFollowsThePlacement) {
  ExportSource source = boxSource("Bac");
  source.sectionPlane = 12;
  source.dimensions = {widthDimension()};
  source.parameters = {{"Largeur", "10 mm"}};
  QCoreApplication::setApplicationVersion("1.0");

  const PlacedMesh flat = orientForExport(source.mesh, source.report, ExportOrientation::asDisplayed);
  const DrawingInfo info = drawingInfo(source, flat.transform);
  EXPECT_EQ(info.title, "Bac");
  EXPECT_EQ(info.material, "PLA");
  EXPECT_EQ(info.generator, "Zelto 1.0");
  EXPECT_EQ(info.parameters, source.parameters);
  ASSERT_TRUE(info.sectionPlane);
  EXPECT_DOUBLE_EQ(*info.sectionPlane, 2);
  ASSERT_EQ(info.dimensions.size(), 1u);
  EXPECT_DOUBLE_EQ(info.dimensions[0].from.x.value, -5);
  EXPECT_DOUBLE_EQ(info.dimensions[0].to.x.value, 5);
  EXPECT_DOUBLE_EQ(info.dimensions[0].from.z.value, 0);

  const PlacedMesh turned = orientForExport(source.mesh, suggesting(90, 0), ExportOrientation::suggested);
  const DrawingInfo turnedInfo = drawingInfo(source, turned.transform);
  EXPECT_FALSE(turnedInfo.sectionPlane);
  ASSERT_EQ(turnedInfo.dimensions.size(), 1u);
  // Turned about X, a width along X stays along X; its height follows the part: y 5 becomes z.
  EXPECT_NEAR(turnedInfo.dimensions[0].to.x.value - turnedInfo.dimensions[0].from.x.value, 10, 1e-9);
  EXPECT_NEAR(turnedInfo.dimensions[0].from.z.value, 0, 1e-9);

  source.sectionPlane.reset();
  EXPECT_FALSE(drawingInfo(source, flat.transform).sectionPlane);
}

TEST(ExportModelTests, TheSourceOfATemplateDesign) {
  const std::optional<TemplateDescriptor> bin = TemplateRegistry::descriptor(TemplateID("gridfinity.bin"));
  ASSERT_TRUE(bin);
  ParameterValues values = bin->schema().defaults();
  values.set("labelTab", ParameterValue::toggle(true));
  values.storage.erase("magnetHoles");
  PrintProfile profile = PrintProfile::standard();
  profile.material = Material::petg;
  GeneratedModel model;
  model.mesh = std::make_shared<const Mesh>(offsetBoxMesh());
  model.report = suggesting(90, 0);

  for (DisplayUnit unit : allDisplayUnits) {
    const ExportSource source = ExportSource::make("Bac", bin, values, std::nullopt, model, profile, unit);
    EXPECT_EQ(source.title, "Bac");
    EXPECT_EQ(source.mesh, *model.mesh);
    EXPECT_EQ(source.report, model.report);
    EXPECT_EQ(source.material, "PETG");
    EXPECT_EQ(source.design.at("template"), "gridfinity.bin");
    // Visible fields holding a value, in schema order: the scoop's radius is hidden, the magnets
    // hold no value.
    std::vector<DrawingParameter> expected;
    for (const ParameterField& field : bin->schema().fields) {
      if (field.key == "scoopRadius" || field.key == "magnetHoles") continue;
      expected.push_back({field.label.string(), displayText(*values[field.key], field, unit)});
    }
    EXPECT_EQ(source.parameters, expected);
    EXPECT_EQ(source.dimensions, bin->dimensions(values, profile));
    const std::optional<Millimeters> plane = bin->sectionPlane(values, profile);
    EXPECT_EQ(source.sectionPlane, plane ? std::optional(plane->value) : std::nullopt);
    const auto depth = std::find_if(source.parameters.begin(), source.parameters.end(),
                                    [](const DrawingParameter& p) { return p.label == "Profondeur de l'étiquette"; });
    ASSERT_NE(depth, source.parameters.end());
    // The number follows the user's locale; the unit follows the display unit.
    EXPECT_THAT(depth->value, ::testing::MatchesRegex(unit == DisplayUnit::millimeters ? "12 mm" : "0.472 in"));
  }

  const ExportSource bare =
      ExportSource::make("Pièce", std::nullopt, values, std::nullopt, model, profile, DisplayUnit::millimeters);
  EXPECT_TRUE(bare.parameters.empty());
  EXPECT_TRUE(bare.dimensions.empty());
  EXPECT_FALSE(bare.sectionPlane);
  EXPECT_TRUE(bare.design.empty());
  EXPECT_FALSE(bare.parameterLines());
}

TEST(ExportModelTests, ParameterLines) {
  ExportSource source = boxSource("Bac");
  EXPECT_FALSE(source.parameterLines());
  source.parameters = {{"Largeur", "40 mm"}, {"Hauteur", "20 mm"}};
  EXPECT_EQ(source.parameterLines(), "Largeur : 40 mm\nHauteur : 20 mm");
}

TEST(ExportModelTests, TheDesignRecord) {
  const std::optional<TemplateDescriptor> batteries = TemplateRegistry::descriptor(TemplateID("storage.batteries"));
  ASSERT_TRUE(batteries);
  const ParameterValues values = batteries->schema().defaults();
  const std::map<std::string, std::string> record = designMetadata(batteries, values, std::nullopt);
  ASSERT_EQ(record.size(), 2u);
  EXPECT_EQ(record.at("template"), "storage.batteries");
  const std::string& parameters = record.at("parameters");
  EXPECT_EQ(parameters.find(' '), std::string::npos);
  EXPECT_EQ(parameters.find('\n'), std::string::npos);
  const nlohmann::json read = nlohmann::json::parse(parameters);
  ASSERT_TRUE(read.is_object());
  std::vector<std::string> keys;
  for (const auto& [key, value] : read.items()) keys.push_back(key);
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  for (const auto& [key, literal] : batteries->schema().literals(values)) {
    nlohmann::json expected;
    nlohmann::adl_serializer<ParameterLiteral>::to_json(expected, literal);
    EXPECT_EQ(read.at(key), expected) << key;
  }
  // A template wins over a recipe.
  EXPECT_EQ(designMetadata(batteries, values, Recipe{"Bac", {}}), record);

  ParameterValues broken = values;
  broken.set("pocketDepth", ParameterValue::length(Millimeters(std::numeric_limits<double>::quiet_NaN())));
  const std::map<std::string, std::string> withoutParameters = designMetadata(batteries, broken, std::nullopt);
  EXPECT_EQ(withoutParameters.size(), 1u);
  EXPECT_EQ(withoutParameters.count("parameters"), 0u);

  const std::map<std::string, std::string> recipe = designMetadata(std::nullopt, {}, Recipe{"Bac 3/2", {}});
  ASSERT_EQ(recipe.size(), 1u);
  EXPECT_EQ(recipe.at("recipe"), R"({"steps":[],"title":"Bac 3\/2"})");
  EXPECT_EQ(nlohmann::json::parse(recipe.at("recipe")).at("title"), "Bac 3/2");

  EXPECT_TRUE(designMetadata(std::nullopt, values, std::nullopt).empty());
}

// The little-endian float at `offset`.
float floatAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  float value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

TEST(ExportModelTests, DataByFormat) {
  QCoreApplication::setApplicationVersion("1.0");
  const ExportSource source = boxSource("Bac", suggesting(90, 0));
  const std::vector<std::uint8_t> millimetres =
      source.data({ExportFormat::stl, ExportOrientation::suggested, LengthUnit::millimeters, true});
  const std::vector<std::uint8_t> inches =
      source.data({ExportFormat::stl, ExportOrientation::suggested, LengthUnit::inches, true});
  ASSERT_EQ(millimetres.size(), 84 + 50 * source.mesh.triangles.size());
  ASSERT_EQ(inches.size(), millimetres.size());
  // Every corner, scaled, and the part turned: the height is the 20 mm depth.
  float top = 0;
  for (std::size_t triangle = 0; triangle < source.mesh.triangles.size(); ++triangle) {
    for (std::size_t corner = 0; corner < 3; ++corner) {
      for (std::size_t axis = 0; axis < 3; ++axis) {
        const std::size_t offset = 84 + 50 * triangle + 12 + 12 * corner + 4 * axis;
        EXPECT_NEAR(floatAt(inches, offset), floatAt(millimetres, offset) / 25.4f, 1e-5f);
      }
      top = std::max(top, floatAt(millimetres, 84 + 50 * triangle + 12 + 12 * corner + 8));
    }
  }
  EXPECT_NEAR(top, 20, 1e-4);

  const std::vector<std::uint8_t> package =
      source.data({ExportFormat::threeMF, ExportOrientation::asDisplayed, LengthUnit::millimeters, true});
  ASSERT_GT(package.size(), 4u);
  EXPECT_EQ(std::string(package.begin(), package.begin() + 2), "PK");
  const std::vector<std::uint8_t> pdf =
      source.data({ExportFormat::drawing, ExportOrientation::asDisplayed, LengthUnit::inches, false});
  EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");

  const ExportSource empty = boxSource("Vide", suggesting(90, 0));
  ExportSource nothing = empty;
  nothing.mesh = Mesh{};
  try {
    nothing.data({ExportFormat::drawing, ExportOrientation::suggested, LengthUnit::millimeters, true});
    ADD_FAILURE() << "an empty drawing was made";
  } catch (const ExportError& error) {
    EXPECT_EQ(error.drawingFailure(), TechnicalDrawing::Failure::emptyMesh);
  }
}

TEST(ExportModelTests, FileNamesFromTitles) {
  const std::string longAccents = [] {
    std::string text;
    for (int index = 0; index < 150; ++index) text += "é";
    return text;
  }();
  const std::string cutInside = std::string(199, 'a') + "é";
  const std::pair<std::string, std::string> rows[] = {
      {"Bac", "Bac"},
      {"a/b", "a-b"},
      {std::string("x\ty\0z", 5), "x-y-z"},
      {"del\x7f", "del-"},
      {"", "Zelto"},
      {longAccents, longAccents.substr(0, 200)},
      {cutInside, std::string(199, 'a')},
  };
  for (const auto& [title, name] : rows) {
    EXPECT_EQ(exportFileName(title), name) << title;
  }
}

TEST(ExportModelTests, ExportFilesAreWrittenNeverRead) {
  const fs::path folder = fs::path(testApplication::homeFolder().toStdString()) / "export-files";
  fs::create_directories(folder);
  const ExportFile file{{1, 2, 3, 250}};
  file.write(folder / "part.stl");
  std::ifstream stream(folder / "part.stl", std::ios::binary);
  const std::vector<std::uint8_t> read((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  EXPECT_EQ(read, file.data);
  try {
    ExportFile::read(folder / "part.stl");
    ADD_FAILURE() << "an export file was read";
  } catch (const ExportFileError& error) {
    EXPECT_EQ(error.errorCase(), ExportFileError::Case::readUnsupported);
  }
  std::ofstream(folder / "plain") << "x";
  EXPECT_THROW(file.write(folder / "plain" / "part.stl"), FileWriteError);
}

}  // namespace zelto::exportModelTests
