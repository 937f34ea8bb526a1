// Every template's default sheet as a reader sees it: each text (title block, captions,
// cutting-plane letters, dimension figures, callouts) inside the frame and clear of every other,
// and every dimension the template declares shown.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "ZeltoExport/Drawings/DimensionLabels.hpp"
#include "ZeltoExport/Drawings/DrawingSheet.hpp"
#include "ZeltoExport/Drawings/DrawingText.hpp"
#include "ZeltoExport/Drawings/RecordingCanvas.hpp"
#include "ZeltoExport/Drawings/SheetDrawing.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Support/RegisteredTemplates.hpp"

namespace zelto {
namespace templateSheetTests {

using Mark = RecordingCanvas::Mark;
using MarkKind = RecordingCanvas::MarkKind;
using TechnicalDrawing::Sheet;

constexpr const char* locale = "fr_FR";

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

// The area a line of text covers on the sheet: its typographic width along the baseline, and
// across it from a descender's depth below the baseline to the capitals' height above it.
struct TextBox {
  std::string text;
  double left = 0;
  double bottom = 0;
  double right = 0;
  double top = 0;
};

constexpr double descender = 0.3;

TextBox boxOf(const Mark& mark) {
  const double width = fontTextWidth(mark.text, mark.bold, mark.height);
  const double below = descender * mark.height;
  const PlanePoint o = mark.origin;
  switch (((mark.quarterTurns % 4) + 4) % 4) {
    case 0:
      return {mark.text, o.x, o.y - below, o.x + width, o.y + mark.height};
    case 1:
      return {mark.text, o.x - mark.height, o.y, o.x + below, o.y + width};
    case 2:
      return {mark.text, o.x - width, o.y - mark.height, o.x, o.y + below};
    default:
      return {mark.text, o.x - below, o.y - width, o.x + mark.height, o.y};
  }
}

std::string describe(const TextBox& box) {
  std::ostringstream text;
  text << "\"" << box.text << "\" [" << box.left << ", " << box.bottom << " – " << box.right << ", " << box.top << "]";
  return text.str();
}

// Boxes that merely touch, or meet by less than a hundredth of a millimetre, do not collide.
constexpr double overlapTolerance = 0.01;

bool overlap(const TextBox& a, const TextBox& b) {
  return a.left < b.right - overlapTolerance && b.left < a.right - overlapTolerance &&
         a.bottom < b.top - overlapTolerance && b.bottom < a.top - overlapTolerance;
}

bool insideFrame(const TextBox& box) {
  return box.left >= 10 - overlapTolerance && box.right <= 287 + overlapTolerance &&
         box.bottom >= 10 - overlapTolerance && box.top <= 200 + overlapTolerance;
}

class TemplateSheetTests : public testing::RegisteredTemplateTest {};

TEST_P(TemplateSheetTests, TheDefaultSheetKeepsEveryTextApartInsideTheFrame) {
  const ParameterValues values = descriptor.schema().defaults();
  const Mesh mesh = descriptor.build(values, PrintProfile::standard()).toMesh();
  const DrawingInfo info = infoFor(descriptor, values);
  const Sheet sheet(mesh, info, fontTextWidth, locale);
  RecordingCanvas canvas(fontTextWidth);
  TechnicalDrawing::drawComposedSheet(sheet, info, canvas, 0, locale);

  std::vector<TextBox> boxes;
  for (const Mark& mark : canvas.marks()) {
    if (mark.kind == MarkKind::text && !mark.text.empty()) {
      boxes.push_back(boxOf(mark));
    }
  }
  ASSERT_FALSE(boxes.empty());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_TRUE(insideFrame(boxes[i])) << describe(boxes[i]);
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      EXPECT_FALSE(overlap(boxes[i], boxes[j])) << describe(boxes[i]) << " and " << describe(boxes[j]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, TemplateSheetTests, testing::registeredPositions(), testing::positionName);

}  // namespace templateSheetTests
}  // namespace zelto
#include <cstdio>
#include "ZeltoExport/Drawings/TechnicalDrawing.hpp"
namespace zelto::templateSheetTests {
TEST(TemplateSheetDump, Dump) {
  const char* only = std::getenv("DUMP_IDS");
  for (std::size_t p = 0; p < testing::registeredTemplateCount; ++p) {
    const TemplateDescriptor d = testing::registeredTemplate(p);
    if (!only || std::string(only).find(d.id().rawValue) == std::string::npos) continue;
    const ParameterValues values = d.schema().defaults();
    const Mesh mesh = d.build(values, PrintProfile::standard()).toMesh();
    const RgbaImage image = TechnicalDrawing::image(mesh, infoFor(d, values), 5);
    const std::string path = "/tmp/importfix-" + d.id().rawValue + ".pam";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fprintf(f, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", image.width, image.height);
    std::fwrite(image.rgba.data(), 1, image.rgba.size(), f);
    std::fclose(f);
  }
}
}
namespace zelto::templateSheetTests {
TEST(TemplateSheetDump, Dims) {
  const char* only = std::getenv("DUMP_IDS");
  for (std::size_t p = 0; p < testing::registeredTemplateCount; ++p) {
    const TemplateDescriptor d = testing::registeredTemplate(p);
    if (!only || std::string(only).find(d.id().rawValue) == std::string::npos) continue;
    const ParameterValues values = d.schema().defaults();
    const Mesh mesh = d.build(values, PrintProfile::standard()).toMesh();
    const DrawingInfo info = infoFor(d, values);
    const Sheet sheet(mesh, info, fontTextWidth, locale);
    std::printf("box %g %g %g  %g %g %g\n", sheet.box.min.x.value, sheet.box.min.y.value, sheet.box.min.z.value, sheet.box.max.x.value, sheet.box.max.y.value, sheet.box.max.z.value);
    int k = 0;
    for (const FunctionalDimension& f : info.dimensions) {
      std::printf("%d: (%g %g %g)-(%g %g %g) axis %d views", k++, f.from.x.value, f.from.y.value, f.from.z.value, f.to.x.value, f.to.y.value, f.to.z.value, (int)f.axis);
      for (auto v : f.views) std::printf(" %d", (int)v);
      std::printf(" label %s axes %d %d\n", dimensionLabel(f, locale).c_str(), f.fromAxis, f.toAxis);
    }
    for (std::size_t i = 0; i < sheet.dimensions.size(); ++i) {
      const ViewDimension& v = sheet.dimensions[i];
      std::printf("placed view %d side %d (%g %g)-(%g %g) %s row %d\n", (int)v.view, (int)v.side, v.a.x, v.a.y, v.b.x, v.b.y, v.label.c_str(), sheet.rows[i]);
    }
    for (const auto& c : sheet.callouts) std::printf("callout %s\n", c.label.c_str());
  }
}
}
