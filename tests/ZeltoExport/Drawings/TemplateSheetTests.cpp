// Every template's default sheet as a reader sees it: each text (title block, captions,
// cutting-plane letters, dimension figures, callouts) inside the frame and clear of every other,
// and every dimension the template declares shown, as a dimension or a radius callout.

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

// A shown linear dimension as the model sees it: part, axis and extent along the axis, in
// hundredths of a millimetre.
struct Extent {
  int part = 0;
  FunctionalDimension::Axis axis = FunctionalDimension::Axis::x;
  long low = 0;
  long high = 0;
  friend bool operator==(const Extent&, const Extent&) = default;
};

long hundredths(double value) { return std::lround(value * 100); }

Extent extentOf(const ViewDimension& shown) {
  using Axis = FunctionalDimension::Axis;
  using Kind = SheetView::Kind;
  const bool horizontal = shown.side == SheetSide::top || shown.side == SheetSide::bottom;
  const double a = horizontal ? shown.a.x : shown.a.y;
  const double b = horizontal ? shown.b.x : shown.b.y;
  // Section B-B looks along x: its horizontal axis is −y, its vertical one z.
  const bool reversed = shown.view == Kind::sectionB && horizontal;
  const double low = reversed ? -std::max(a, b) : std::min(a, b);
  const double high = reversed ? -std::min(a, b) : std::max(a, b);
  Axis axis = Axis::z;
  if (horizontal) {
    axis = shown.view == Kind::sectionB ? Axis::y : Axis::x;
  } else if (shown.view == Kind::top || shown.view == Kind::sectionA) {
    axis = Axis::y;
  }
  return {shown.view == Kind::part2 ? 1 : 0, axis, hundredths(low), hundredths(high)};
}

double along(const Vector3D& point, FunctionalDimension::Axis axis) {
  switch (axis) {
    case FunctionalDimension::Axis::x:
      return point.x.value;
    case FunctionalDimension::Axis::y:
      return point.y.value;
    case FunctionalDimension::Axis::z:
      break;
  }
  return point.z.value;
}

// Within a part's box grown as the composition grows it: 0.05, or ½ % of its largest side when more.
bool inside(const Vector3D& point, const BoundingBox& box) {
  const Vector3D size = box.size();
  const double grown = std::max(0.05, 0.005 * std::max({size.x.value, size.y.value, size.z.value}));
  return point.x.value >= box.min.x.value - grown && point.x.value <= box.max.x.value + grown &&
         point.y.value >= box.min.y.value - grown && point.y.value <= box.max.y.value + grown &&
         point.z.value >= box.min.z.value - grown && point.z.value <= box.max.z.value + grown;
}

TEST_P(TemplateSheetTests, EveryDeclaredDimensionIsShown) {
  const ParameterValues values = descriptor.schema().defaults();
  const Mesh mesh = descriptor.build(values, PrintProfile::standard()).toMesh();
  const DrawingInfo info = infoFor(descriptor, values);
  const Sheet sheet(mesh, info, fontTextWidth, locale);
  std::vector<Extent> shown;
  for (const ViewDimension& dimension : sheet.dimensions) {
    shown.push_back(extentOf(dimension));
  }
  const std::vector<Mesh> bodies = mesh.bodies();
  const std::optional<BoundingBox> second = bodies.size() > 1 ? bodies[1].boundingBox() : std::nullopt;
  for (const FunctionalDimension& declared : info.dimensions) {
    const std::string label = dimensionLabel(declared, locale);
    const bool onMain = inside(declared.from, sheet.box) && inside(declared.to, sheet.box);
    if (!onMain && !(second && inside(declared.from, *second) && inside(declared.to, *second))) {
      ADD_FAILURE() << label << " lies on no part";
      continue;
    }
    if (declared.symbol == FunctionalDimension::Symbol::radius) {
      EXPECT_TRUE(std::any_of(sheet.callouts.begin(), sheet.callouts.end(), [&](const RadiusCallout& callout) {
        return callout.label == label;
      })) << label;
      continue;
    }
    const double a = along(declared.from, declared.axis);
    const double b = along(declared.to, declared.axis);
    const Extent extent{onMain ? 0 : 1, declared.axis, hundredths(std::min(a, b)), hundredths(std::max(a, b))};
    EXPECT_NE(std::find(shown.begin(), shown.end(), extent), shown.end()) << label;
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, TemplateSheetTests, testing::registeredPositions(), testing::positionName);

}  // namespace templateSheetTests
}  // namespace zelto
