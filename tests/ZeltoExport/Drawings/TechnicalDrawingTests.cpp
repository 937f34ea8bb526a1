// The two entry points end to end: a PDF that poppler and qpdf read as one clean A4 page with the
// title block's words, a bitmap of the promised size with ink on the lines and paper elsewhere, the
// failures of both, and every template's default part on paper.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <regex>
#include <string>

#include "ZeltoExport/Drawings/DrawingSheet.hpp"
#include "ZeltoExport/Drawings/DrawingText.hpp"
#include "ZeltoExport/Drawings/TechnicalDrawing.hpp"
#include "ZeltoExport/ExportError.hpp"
#include "ZeltoExport/Support/PdfTools.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

namespace zelto {
namespace technicalDrawingTests {

using TechnicalDrawing::Failure;

// A plate 60 × 40 × 6 with one round hole of 5 across.
Mesh holedPlate() {
  return Solid::box(60, 40, 6)
      .subtracting(Solid::cylinder(2.5, 20, Tessellation::segments(48)).translated(15.0, 0.0, -5.0))
      .translated(30.0, 20.0, 0.0)
      .toMesh();
}

DrawingInfo plateInfo() {
  DrawingInfo info;
  info.title = "Équerre Ø 5";
  info.material = "PETG";
  info.generator = "Zelto 0.9";
  info.parameters = {{"Largeur", "60 mm"}};
  return info;
}

// The value pdfinfo gives for `key`, without the padding.
std::string infoField(const std::string& info, const std::string& key) {
  std::smatch match;
  if (!std::regex_search(info, match, std::regex("(^|\n)" + key + ": *([^\n]*)"))) {
    return {};
  }
  return match[2];
}

std::optional<Failure> failureOf(const std::function<void()>& make) {
  try {
    make();
  } catch (const ExportError& error) {
    return error.drawingFailure();
  }
  return std::nullopt;
}

TEST(TechnicalDrawingTests, ThePdfIsOneCleanA4PageWithSearchableTitleBlock) {
  const DrawingInfo info = plateInfo();
  const std::string pdf = TechnicalDrawing::pdf(holedPlate(), info);
  ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
  if (!testing::hasPdfTools()) {
    GTEST_SKIP() << "poppler-utils or qpdf is not installed";
  }
  const testing::PdfReport report = testing::inspectPdf(pdf);
  EXPECT_TRUE(report.checksClean()) << report.check;
  EXPECT_EQ(infoField(report.info, "Pages"), "1");
  EXPECT_EQ(infoField(report.info, "Title"), info.title);
  EXPECT_EQ(infoField(report.info, "Creator"), info.generator);
  // pdfinfo writes six significant figures: "841.89 x 595.276 pts (A4)".
  std::smatch size;
  const std::string pageSize = infoField(report.info, "Page size");
  ASSERT_TRUE(std::regex_match(pageSize, size, std::regex(R"(([0-9.]+) x ([0-9.]+) pts \(A4\))"))) << pageSize;
  EXPECT_NEAR(std::stod(size[1]), 841.89, 0.005);
  EXPECT_NEAR(std::stod(size[2]), 595.28, 0.005);
  for (const std::string expected :
       {"Encombrement", "Volume", "Trous (coupe A-A)", "Paramètres", "Largeur", "Matériau", "PETG", "Échelle", "1:1",
        "Tolérance générale", "ISO 2768-c", "européenne (méthode E)", "Dessiné avec Zelto 0.9", "Équerre Ø 5",
        "Coupe A-A", "Coupe B-B"}) {
    EXPECT_NE(report.text.find(expected), std::string::npos) << expected << " in:\n" << report.text;
  }
}

const std::uint8_t* pixel(const RgbaImage& image, double pixelsPerMillimeter, PlanePoint sheet) {
  const auto x = static_cast<std::size_t>(sheet.x * pixelsPerMillimeter);
  const auto y = static_cast<std::size_t>(image.height - 1 - static_cast<int>(sheet.y * pixelsPerMillimeter));
  return &image.rgba[(y * static_cast<std::size_t>(image.width) + x) * 4];
}

TEST(TechnicalDrawingTests, TheBitmapHasItsSizeInkOnThinLinesAndOpaquePaper) {
  const Mesh plate = holedPlate();
  const DrawingInfo info = plateInfo();
  // Where the hole's callout is underlined by a 0.25 line: the composition measured with the
  // fonts the drawing uses.
  const TechnicalDrawing::Sheet sheet(plate, info, fontTextWidth);
  ASSERT_EQ(sheet.holes.size(), 1u);
  const SheetView& section = sheet.views.at(SheetView::Kind::sectionA);
  const auto margin = sheet.margins.find(SheetView::Kind::sectionA);
  // The callouts' column starts right of the part's width and depth beside, its width below: 60.
  const double reach = 60;
  const PlanePoint underline{
      section.origin.x + sheet.scale * reach + (margin == sheet.margins.end() ? 0 : margin->second.right) + 4.25,
      section.origin.y + 40 * sheet.scale - 4};

  const struct {
    double pixelsPerMillimeter;
    int width;
    int height;
  } cases[] = {{6, 1782, 1260}, {2.5, 743, 525}};
  for (const auto& c : cases) {
    const RgbaImage image = TechnicalDrawing::image(plate, info, c.pixelsPerMillimeter);
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height) * 4);
    // Black on white: every pixel opaque, and grey where lines are smoothed.
    bool opaque = true;
    bool grey = true;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
      opaque = opaque && image.rgba[i + 3] == 255;
      grey = grey && image.rgba[i] == image.rgba[i + 1] && image.rgba[i] == image.rgba[i + 2];
    }
    EXPECT_TRUE(opaque);
    EXPECT_TRUE(grey);
    // Between the sheet's edge and the frame.
    for (const PlanePoint paper : {PlanePoint{5, 5}, PlanePoint{292, 105}, PlanePoint{150, 205}}) {
      const std::uint8_t* p = pixel(image, c.pixelsPerMillimeter, paper);
      EXPECT_EQ(p[0] + p[1] + p[2], 3 * 255) << paper.x << ", " << paper.y;
    }
    // Across the underline, one millimetre either way: at least one pixel clearly darkened.
    int darkest = 255;
    for (double y = underline.y - 1; y <= underline.y + 1; y += 0.5 / c.pixelsPerMillimeter) {
      darkest = std::min<int>(darkest, pixel(image, c.pixelsPerMillimeter, {underline.x, y})[0]);
    }
    EXPECT_LT(darkest, 128) << c.pixelsPerMillimeter;
  }
}

TEST(TechnicalDrawingTests, UnusableDensitiesAndEmptyMeshesAreRefused) {
  const Mesh plate = holedPlate();
  const DrawingInfo info = plateInfo();
  for (const double density :
       {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 200.0, 1e-3}) {
    EXPECT_EQ(failureOf([&] { TechnicalDrawing::image(plate, info, density); }), Failure::pdfContext) << density;
    EXPECT_EQ(failureOf([&] { TechnicalDrawing::imageAndPdf(plate, info, density); }), Failure::pdfContext) << density;
  }
  Mesh noVertices;
  noVertices.triangles = {{0, 1, 2}};  // naming vertices that are not there
  for (const Mesh& empty : {Mesh{}, noVertices}) {
    EXPECT_EQ(failureOf([&] { TechnicalDrawing::pdf(empty, info); }), Failure::emptyMesh);
    EXPECT_EQ(failureOf([&] { TechnicalDrawing::image(empty, info, 6); }), Failure::emptyMesh);
    // An empty mesh is named before the density is looked at.
    EXPECT_EQ(failureOf([&] { TechnicalDrawing::image(empty, info, 0); }), Failure::emptyMesh);
    EXPECT_EQ(failureOf([&] { TechnicalDrawing::imageAndPdf(empty, info, 6); }), Failure::emptyMesh);
  }
}

// The PDF without the dates cairo stamps on it.
std::string undated(const std::string& pdf) {
  return std::regex_replace(pdf, std::regex(R"(/(CreationDate|ModDate) *\([^)]*\))"), "");
}

TEST(TechnicalDrawingTests, OneCompositionGivesTheBitmapAndThePdfOfTwo) {
  const TemplateDescriptor gear = *TemplateRegistry::descriptor(TemplateID("mech.gear"));
  const TemplateDescriptor lid = *TemplateRegistry::descriptor(TemplateID("box.lid"));
  const struct {
    const char* name;
    Mesh mesh;
    DrawingInfo info;
  } cases[] = {
      {"plate", holedPlate(), plateInfo()},
      {"gear", gear.build(gear.schema().defaults(), PrintProfile::standard()).toMesh(), plateInfo()},
      // Two bodies: the lid is drawn beside its box.
      {"box and lid", lid.build(lid.schema().defaults(), PrintProfile::standard()).toMesh(), plateInfo()},
  };
  for (const auto& c : cases) {
    const TechnicalDrawing::ImageAndPdf both = TechnicalDrawing::imageAndPdf(c.mesh, c.info, 6);
    const RgbaImage image = TechnicalDrawing::image(c.mesh, c.info, 6);
    EXPECT_EQ(both.image.width, image.width) << c.name;
    EXPECT_EQ(both.image.height, image.height) << c.name;
    EXPECT_TRUE(both.image.rgba == image.rgba) << c.name;
    const std::string pdf = TechnicalDrawing::pdf(c.mesh, c.info);
    EXPECT_NE(pdf.find("/CreationDate"), std::string::npos) << c.name;
    EXPECT_EQ(undated(both.pdf), undated(pdf)) << c.name;
  }
}

TEST(TechnicalDrawingTests, OddMeshesGiveASheetOrAClearError) {
  const Mesh plate = holedPlate();
  Mesh pointsOnly;
  pointsOnly.vertices = {{0, 0, 0}, {10, 5, 2}};
  Mesh flat;
  flat.vertices = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
  flat.triangles = {{0, 1, 2}};
  Mesh withNaN = plate;
  withNaN.vertices[0][0] = std::numeric_limits<float>::quiet_NaN();
  Mesh outOfRange = plate;
  outOfRange.triangles.push_back({0, 1, 1'000'000});
  Mesh huge = plate;
  for (auto& v : huge.vertices) {
    v = {v[0] * 1e6f, v[1] * 1e6f, v[2] * 1e6f};
  }
  const struct {
    const char* name;
    Mesh mesh;
  } cases[] = {{"points only", pointsOnly},
               {"flat", flat},
               {"NaN vertex", withNaN},
               {"bad index", outOfRange},
               {"60 km wide", huge}};
  const DrawingInfo info = plateInfo();
  for (const auto& c : cases) {
    try {
      EXPECT_EQ(TechnicalDrawing::pdf(c.mesh, info).rfind("%PDF-", 0), 0u) << c.name;
      EXPECT_EQ(TechnicalDrawing::image(c.mesh, info, 2).width, 594) << c.name;
    } catch (const ExportError& error) {
      EXPECT_TRUE(error.drawingFailure()) << c.name;
    }
  }
}

// The drawing info the application makes for a template's values.
DrawingInfo infoFor(const TemplateDescriptor& descriptor, const ParameterValues& values) {
  DrawingInfo info;
  info.title = descriptor.localizedName().string();
  info.material = "PLA";
  info.generator = "Zelto";
  for (const auto& [key, literal] : descriptor.schema().literals(values)) {
    info.parameters.push_back({key, literal.asNumber() ? std::to_string(*literal.asNumber()) : ""});
  }
  info.dimensions = descriptor.dimensions(values, PrintProfile::standard());
  if (const std::optional<Millimeters> plane = descriptor.sectionPlane(values, PrintProfile::standard())) {
    info.sectionPlane = plane->value;
  }
  return info;
}

// Every template's default part was seen through both entry points when the drawing was written;
// this sample keeps the families whose sheets differ most (a container with spans, a lid printed
// beside its box, a plate of many holes, a gear, a bracket with fillets and holes) so that the
// suite stays quick under the sanitizers.
class TemplateDrawingTests : public ::testing::TestWithParam<const char*> {};

TEST_P(TemplateDrawingTests, TheDefaultPartGoesOnPaper) {
  const std::optional<TemplateDescriptor> descriptor = TemplateRegistry::descriptor(TemplateID(GetParam()));
  ASSERT_TRUE(descriptor);
  const ParameterValues values = descriptor->schema().defaults();
  const Mesh mesh = descriptor->build(values, PrintProfile::standard()).toMesh();
  const DrawingInfo info = infoFor(*descriptor, values);
  const std::string pdf = TechnicalDrawing::pdf(mesh, info);
  const RgbaImage image = TechnicalDrawing::image(mesh, info, 6);
  EXPECT_EQ(image.width, 1782);
  EXPECT_EQ(image.height, 1260);
  if (!testing::hasPdfTools()) {
    GTEST_SKIP() << "poppler-utils or qpdf is not installed";
  }
  const testing::PdfReport report = testing::inspectPdf(pdf);
  EXPECT_TRUE(report.checksClean()) << report.check;
  EXPECT_NE(report.text.find("Coupe A-A"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, TemplateDrawingTests,
                         ::testing::Values("gridfinity.bin", "box.lid", "plate.perforated", "mech.gear",
                                           "fixing.bracket"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           for (const char c : std::string(info.param)) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

}  // namespace technicalDrawingTests
}  // namespace zelto
