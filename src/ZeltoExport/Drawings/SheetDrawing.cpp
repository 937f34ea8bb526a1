#include "ZeltoExport/Drawings/SheetDrawing.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ZeltoExport/Drawings/DimensionFigures.hpp"
#include "ZeltoExport/Drawings/DimensionLabels.hpp"
#include "ZeltoExport/Drawings/DimensionPlacement.hpp"
#include "ZeltoExport/Drawings/DraftingStandard.hpp"
#include "ZeltoExport/Drawings/DrawingPrimitives.hpp"
#include "ZeltoExport/Drawings/RecordingCanvas.hpp"
#include "ZeltoExport/Drawings/TitleBlock.hpp"

namespace zelto::TechnicalDrawing {
namespace {

namespace Standard = DraftingStandard;
using Kind = SheetView::Kind;

constexpr double thin = Standard::LineGroup::a4().thin();
constexpr double thick = Standard::LineGroup::a4().thick;
constexpr double arrowLength = Standard::Dimensioning::arrowLength;
constexpr double calloutHeight = Standard::Dimensioning::textHeight;
constexpr double letterHeight = Standard::Lettering::designation;
constexpr double captionHeight = Standard::Lettering::title;
constexpr double subtitleHeight = Standard::Lettering::note;
// A cutting-plane line runs past the part by its thick end and 1 more.
constexpr double cuttingOverrun = Standard::Section::thickEndLength + 1;
// The shortest drawn radius leader: it runs through the centre of a small arc.
constexpr double shortestRadiusLeader = 8;
constexpr int calledOutHoles = 4;

SpacePoint spacePoint(const Vector3D& v) { return {v.x.value, v.y.value, v.z.value}; }

// A chain line with thick ends, from `from` to `to`.
void drawCuttingLine(DrawingCanvas& canvas, PlanePoint from, PlanePoint to, double minimumLineWidth) {
  strokeLine(canvas, from, to, strokedWidth(thin, minimumLineWidth), chainPattern());
  const PlanePoint along = (1.0 / length(to - from)) * (to - from);
  const double end = Standard::Section::thickEndLength;
  const double width = strokedWidth(thick, minimumLineWidth);
  strokeLine(canvas, from, from + end * along, width);
  strokeLine(canvas, to, to - end * along, width);
}

// A shaft of the section arrow from `start` along `direction` with its arrowhead at the far end.
PlanePoint drawSectionArrow(DrawingCanvas& canvas, PlanePoint start, PlanePoint direction, double minimumLineWidth) {
  const PlanePoint tip = start + Standard::Section::arrowLength * direction;
  strokeLine(canvas, start, tip, strokedWidth(thin, minimumLineWidth));
  drawArrowhead(canvas, tip, direction, arrowLength);
  return tip;
}

void drawCuttingPlaneA(const Sheet& sheet, DrawingCanvas& canvas, double minimumLineWidth) {
  const BoundingBox& box = sheet.box;
  const double y = sheetPoint({0, 0, sheet.cutHeight}, Kind::front, sheet.views, sheet.scale).y;
  const double x0 = sheetPoint(spacePoint(box.min), Kind::front, sheet.views, sheet.scale).x;
  const double x1 = sheetPoint(spacePoint(box.max), Kind::front, sheet.views, sheet.scale).x;
  const double low = std::min(x0, x1);
  const double high = std::max(x0, x1);
  drawCuttingLine(canvas, {low - cuttingOverrun, y}, {high + cuttingOverrun, y}, minimumLineWidth);
  const double middle = cuttingOverrun - Standard::Section::thickEndLength / 2;
  for (const double x : {low - middle, high + middle}) {
    drawSectionArrow(canvas, {x, y}, {0, -1}, minimumLineWidth);
    const double width = canvas.textWidth("A", false, letterHeight);
    canvas.showText("A", false, letterHeight, {x - width / 2, y + 1.5}, 0);
  }
}

void drawCuttingPlaneB(const Sheet& sheet, DrawingCanvas& canvas, double minimumLineWidth) {
  const BoundingBox& box = sheet.box;
  const double x = sheetPoint({sheet.planeX, 0, 0}, Kind::top, sheet.views, sheet.scale).x;
  const double y0 = sheetPoint(spacePoint(box.min), Kind::top, sheet.views, sheet.scale).y;
  const double y1 = sheetPoint(spacePoint(box.max), Kind::top, sheet.views, sheet.scale).y;
  const double low = std::min(y0, y1);
  const double high = std::max(y0, y1);
  drawCuttingLine(canvas, {x, low - cuttingOverrun}, {x, high + cuttingOverrun}, minimumLineWidth);
  const double middle = cuttingOverrun - Standard::Section::thickEndLength / 2;
  for (const double y : {low - middle, high + middle}) {
    const PlanePoint tip = drawSectionArrow(canvas, {x, y}, {1, 0}, minimumLineWidth);
    canvas.showText("B", false, letterHeight, {tip.x + 1, y - 1.5}, 0);
  }
}

void drawSpan(const PartMeasures::Span& span, double lineY, DrawingCanvas& canvas, const ViewMap& views,
              double minimumLineWidth, double scale, std::string_view locale) {
  const PlanePoint a = sectionPoint({span.start, lineY}, views, scale);
  const PlanePoint b = sectionPoint({span.end, lineY}, views, scale);
  strokeLine(canvas, {a.x - 5, a.y}, {b.x + 5, a.y}, strokedWidth(thin, minimumLineWidth));
  drawArrowhead(canvas, a, {1, 0}, arrowLength);
  drawArrowhead(canvas, b, {-1, 0}, arrowLength);
  canvas.showText(numberText(span.end - span.start, 0, 1, locale), false, calloutHeight, {b.x + 1, b.y + 1}, 0);
}

void drawEdgeCallouts(const Sheet& sheet, DrawingCanvas& canvas, double minimumLineWidth, std::string_view locale) {
  const BoundingBox& box = sheet.box;
  const double width = strokedWidth(thin, minimumLineWidth);
  for (const std::optional<PartMeasures::EdgeTreatment>& edge : {sheet.measures.bottomEdge, sheet.measures.topEdge}) {
    if (!edge) {
      continue;
    }
    const double z = edge->atBottom ? box.min.z.value + edge->height / 2 : box.max.z.value - edge->height / 2;
    const PlanePoint anchor =
        sheetPoint({box.max.x.value - edge->inset / 2, box.min.y.value, z}, Kind::front, sheet.views, sheet.scale);
    const PlanePoint leader{-3, edge->atBottom ? -4.5 : 4.5};
    const PlanePoint end = anchor + leader;
    strokeLine(canvas, anchor, end, width);
    strokeLine(canvas, end, end - PlanePoint{2, 0}, width);
    drawArrowhead(canvas, anchor, -1.0 * leader, arrowLength);
    const std::string label = edgeTreatmentLabel(edge->kind, edge->inset, edge->height, locale);
    const double labelWidth = canvas.textWidth(label, false, calloutHeight);
    canvas.showText(label, false, calloutHeight, {end.x - 2.5 - labelWidth, end.y - 1.75}, 0);
  }
}

// How a radius callout is drawn: its leader's length beyond the usual one, and the side its
// shoulder and label go to.
struct RadiusLayout {
  double extraLeader = 0;
  bool flipped = false;
};

struct RadiusGeometry {
  PlanePoint arc;
  PlanePoint end;
  PlanePoint shoulder;
  PlanePoint labelOrigin;
  PlanePoint direction;
};

std::optional<RadiusGeometry> radiusGeometry(const Sheet& sheet, const RadiusCallout& callout, double labelWidth,
                                             RadiusLayout layout) {
  if (!sheet.views.contains(callout.view)) {
    return std::nullopt;
  }
  const PlanePoint a = viewPoint(callout.arc, callout.view, sheet.views, sheet.scale);
  const PlanePoint c = viewPoint(callout.center, callout.view, sheet.views, sheet.scale);
  const PlanePoint v = c - a;
  const double m = length(v);
  if (!(m > 0)) {
    return std::nullopt;
  }
  const PlanePoint end = a + ((std::max(m, shortestRadiusLeader) + layout.extraLeader) / m) * v;
  const bool toRight = (v.x >= 0) != layout.flipped;
  const PlanePoint shoulder = end + PlanePoint{toRight ? 2.0 : -2.0, 0};
  const double baseline = shoulder.y - calloutHeight / 3;
  const double x = toRight ? shoulder.x + 0.5 : shoulder.x - 0.5 - labelWidth;
  return RadiusGeometry{a, end, shoulder, {x, baseline}, v};
}

void drawRadiusCallouts(const Sheet& sheet, DrawingCanvas& canvas, double minimumLineWidth,
                        const std::vector<RadiusLayout>& layouts) {
  const double width = strokedWidth(thin, minimumLineWidth);
  for (std::size_t i = 0; i < sheet.callouts.size(); ++i) {
    const RadiusCallout& callout = sheet.callouts[i];
    const double labelWidth = canvas.textWidth(callout.label, false, calloutHeight);
    const std::optional<RadiusGeometry> g =
        radiusGeometry(sheet, callout, labelWidth, i < layouts.size() ? layouts[i] : RadiusLayout{});
    if (!g) {
      continue;
    }
    strokeLine(canvas, g->arc, g->end, width);
    drawArrowhead(canvas, g->arc, -1.0 * g->direction, arrowLength);
    strokeLine(canvas, g->end, g->shoulder, width);
    canvas.showText(callout.label, false, calloutHeight, g->labelOrigin, 0);
  }
}

void drawCaptions(const Sheet& sheet, DrawingCanvas& canvas, std::string_view locale) {
  for (const Kind kind : {Kind::sectionA, Kind::sectionB, Kind::part2}) {
    const auto found = sheet.views.find(kind);
    if (found == sheet.views.end()) {
      continue;
    }
    const SheetView& view = found->second;
    const ViewCaption caption = viewCaption(kind, sheet.cutHeight - sheet.box.min.z.value, locale);
    const auto margin = sheet.margins.find(kind);
    const double top = margin == sheet.margins.end() ? 10.0 : margin->second.top;
    const double baseline = view.origin.y + sheet.scale * view.size.y + top - 10 + 2;
    canvas.showText(caption.title, true, captionHeight, {view.origin.x, baseline}, 0);
    if (!caption.subtitle) {
      continue;
    }
    const double titleWidth = canvas.textWidth(caption.title, true, captionHeight);
    const double subtitleWidth = canvas.textWidth(*caption.subtitle, false, subtitleHeight);
    if (titleWidth + 2 + subtitleWidth <= sheet.scale * view.size.x + 20) {
      canvas.showText(*caption.subtitle, false, subtitleHeight, {view.origin.x + titleWidth + 2, baseline}, 0);
    } else {
      canvas.showText(*caption.subtitle, false, subtitleHeight, {view.origin.x, baseline - 4.5}, 0);
    }
  }
}

void drawHoleCallouts(const Sheet& sheet, DrawingCanvas& canvas, double minimumLineWidth, std::string_view locale) {
  const auto found = sheet.views.find(Kind::sectionA);
  if (found == sheet.views.end()) {
    return;
  }
  const SheetView& view = found->second;
  const Vector3D extent = sheet.box.size();
  const double partWidth = extent.x.value;
  const double partDepth = extent.y.value;
  const double reach = sheet.arrangement == SheetLayout::Arrangement::sectionBeside ? std::max(partWidth, partDepth)
                                                                                    : std::max(partWidth, 0.0);
  const auto margin = sheet.margins.find(Kind::sectionA);
  const double rightMargin = margin == sheet.margins.end() ? 0.0 : margin->second.right;
  const double column = view.origin.x + sheet.scale * reach + rightMargin + 4;
  const double width = strokedWidth(thin, minimumLineWidth);
  for (std::size_t i = 0; i < sheet.holes.size() && i < calledOutHoles; ++i) {
    const Hole& hole = sheet.holes[i];
    const PlanePoint row{column, view.origin.y + partDepth * sheet.scale - 4 - 6 * static_cast<double>(i)};
    if (!hole.centers.empty()) {
      const PlanePoint f = sectionPoint(hole.centers.front(), sheet.views, sheet.scale);
      const double r = sheet.scale * hole.diameter / 2;
      const double distance = length(row - f);
      if (distance > r + 1) {
        const PlanePoint facing = f + (r / distance) * (row - f);
        strokeLine(canvas, facing, row, width);
        drawArrowhead(canvas, facing, f - row, arrowLength);
      }
    }
    std::string text = "Ø " + numberText(hole.diameter, 0, 1, locale);
    if (hole.centers.size() >= 2) {
      text = std::to_string(hole.centers.size()) + " × " + text;
    }
    canvas.showText(text, false, calloutHeight, {row.x + 0.5, row.y + 1}, 0);
    strokeLine(canvas, row, {row.x + canvas.textWidth(text, false, calloutHeight) + 1, row.y}, width);
  }
}

void drawHoleCenters(const Sheet& sheet, DrawingCanvas& canvas, double minimumLineWidth, bool inSection) {
  for (const Hole& hole : sheet.holes) {
    const double radius = sheet.scale * hole.diameter / 2;
    for (const PlanePoint& c : hole.centers) {
      const PlanePoint at = inSection
                                ? sectionPoint(c, sheet.views, sheet.scale)
                                : sheetPoint({c.x, c.y, sheet.box.max.z.value}, Kind::top, sheet.views, sheet.scale);
      drawCenterMark(canvas, at, radius, minimumLineWidth);
    }
  }
}

// ---- Keeping texts apart

// The area a line of text covers: along its baseline its typographic width, across it the capitals'
// height above the baseline and a descender's depth below.
constexpr double descenderDepth = 0.3;
// Texts moved to clear others keep at least this gap.
constexpr double textClearance = 0.3;
// The title block's column starts here and runs to the frame's right edge.
constexpr double titleBlockLeft = 202;
// Where figures may go: the frame left of the title block.
constexpr SheetRect figureArea{Standard::Sheet::margin, Standard::Sheet::margin,
                               titleBlockLeft - Standard::Sheet::margin,
                               Standard::Sheet::height - 2 * Standard::Sheet::margin};
constexpr SheetRect titleBlockArea{titleBlockLeft, Standard::Sheet::margin,
                                   Standard::Sheet::width - Standard::Sheet::margin - titleBlockLeft,
                                   Standard::Sheet::height - 2 * Standard::Sheet::margin};

SheetRect textArea(PlanePoint origin, double width, double height, int quarterTurns) {
  const double below = descenderDepth * height;
  if (quarterTurns == 1) {
    return {origin.x - height, origin.y, height + below, width};
  }
  return {origin.x, origin.y - below, width, height + below};
}

bool meet(const SheetRect& a, const SheetRect& b) {
  return a.x < b.x + b.width + textClearance && b.x < a.x + a.width + textClearance &&
         a.y < b.y + b.height + textClearance && b.y < a.y + a.height + textClearance;
}

bool within(const SheetRect& inner, const SheetRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

bool isFree(const SheetRect& area, const std::vector<SheetRect>& occupied) {
  return within(area, figureArea) &&
         std::none_of(occupied.begin(), occupied.end(), [&](const SheetRect& other) { return meet(area, other); });
}

// The areas of the texts that keep their places: cutting-plane letters, captions, measure, edge and
// hole callouts, and the whole title block.
std::vector<SheetRect> fixedTextAreas(const Sheet& sheet, const TextMeasurer& measure, std::string_view locale) {
  RecordingCanvas probe(measure);
  drawCuttingPlaneA(sheet, probe, 0);
  drawCuttingPlaneB(sheet, probe, 0);
  drawMeasureCallouts(sheet.measures, probe, !sheet.hasDeclaredDimensions, sheet.views, 0, sheet.scale, locale);
  drawEdgeCallouts(sheet, probe, 0, locale);
  drawCaptions(sheet, probe, locale);
  drawHoleCallouts(sheet, probe, 0, locale);
  std::vector<SheetRect> areas = {titleBlockArea};
  for (const RecordingCanvas::Mark& mark : probe.marks()) {
    if (mark.kind == RecordingCanvas::MarkKind::text && !mark.text.empty()) {
      areas.push_back(
          textArea(mark.origin, measure(mark.text, mark.bold, mark.height), mark.height, mark.quarterTurns));
    }
  }
  return areas;
}

// Whether the segment from `a` to `b` passes through the rectangle (clipped parametrically).
bool crosses(PlanePoint a, PlanePoint b, const SheetRect& r) {
  double t0 = 0;
  double t1 = 1;
  const PlanePoint d = b - a;
  const double p[] = {-d.x, d.x, -d.y, d.y};
  const double q[] = {a.x - r.x, r.x + r.width - a.x, a.y - r.y, r.y + r.height - a.y};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) {
        return false;
      }
    } else if (p[k] < 0) {
      t0 = std::max(t0, q[k] / p[k]);
    } else {
      t1 = std::min(t1, q[k] / p[k]);
    }
  }
  return t0 < t1;
}

// Radius callouts whose label would cover another text get a longer leader or turn their shoulder
// the other way; the first layout that is free wins, the usual one when none is. Each chosen
// label's area joins `occupied`.
std::vector<RadiusLayout> radiusLayouts(const Sheet& sheet, const TextMeasurer& measure,
                                        std::vector<SheetRect>& occupied) {
  constexpr RadiusLayout tried[] = {{0, false}, {0, true},   {4, false}, {4, true},   {8, false},
                                    {8, true},  {12, false}, {12, true}, {16, false}, {16, true}};
  std::vector<RadiusLayout> layouts;
  for (const RadiusCallout& callout : sheet.callouts) {
    const double width = measure(callout.label, false, calloutHeight);
    // Best a layout whose leader crosses no text either, else one whose label is at least clear.
    const auto firstFree = [&](bool leaderClear) -> std::optional<std::pair<RadiusLayout, SheetRect>> {
      for (const RadiusLayout& layout : tried) {
        const std::optional<RadiusGeometry> g = radiusGeometry(sheet, callout, width, layout);
        if (!g) {
          return std::nullopt;
        }
        const SheetRect area = textArea(g->labelOrigin, width, calloutHeight, 0);
        const bool leaderFree = std::none_of(occupied.begin(), occupied.end(), [&](const SheetRect& other) {
          return crosses(g->arc, g->end, other) || crosses(g->end, g->shoulder, other);
        });
        if (isFree(area, occupied) && (leaderFree || !leaderClear)) {
          return std::pair{layout, area};
        }
      }
      return std::nullopt;
    };
    RadiusLayout chosen;
    std::optional<SheetRect> chosenArea;
    std::optional<std::pair<RadiusLayout, SheetRect>> free = firstFree(true);
    if (!free) {
      free = firstFree(false);
    }
    if (free) {
      chosen = free->first;
      chosenArea = free->second;
    } else if (const std::optional<RadiusGeometry> g = radiusGeometry(sheet, callout, width, {})) {
      chosenArea = textArea(g->labelOrigin, width, calloutHeight, 0);
    }
    layouts.push_back(chosen);
    if (chosenArea) {
      occupied.push_back(*chosenArea);
    }
  }
  return layouts;
}

// The placement moved `rows` rows further out from its view.
Placement outwards(Placement p, int rows) {
  const double offset = Standard::Dimensioning::lineSpacing * rows;
  const double sign = p.side == SheetSide::top || p.side == SheetSide::right ? 1.0 : -1.0;
  p.line += sign * offset;
  (p.horizontal ? p.lineFrame.y : p.lineFrame.x) += sign * offset;
  return p;
}

// The sheet areas of the views' contents, which moved dimension lines must not cross.
std::vector<SheetRect> viewAreas(const Sheet& sheet) {
  std::vector<SheetRect> areas;
  for (const auto& [kind, view] : sheet.views) {
    areas.push_back({view.origin.x, view.origin.y, sheet.scale * view.size.x, sheet.scale * view.size.y});
  }
  return areas;
}

// Figures that would cover another text, or leave the drawing area, move: along their dimension
// line to just beyond either end, then with their line one or two rows further out, where the
// line crosses no view. The first free place wins; figures stay put when none is.
std::vector<Placement> clearedFigures(std::vector<Placement> placed, std::vector<SheetRect> occupied,
                                      const std::vector<SheetRect>& views, const TextMeasurer& measure) {
  namespace D = Standard::Dimensioning;
  const auto areaOf = [&](const Placement& p, double width) {
    const double start = p.labelCentre - width / 2;
    return p.horizontal ? textArea({start, p.line + D::textOffset}, width, D::textHeight, 0)
                        : textArea({p.line - D::textOffset, start}, width, D::textHeight, 1);
  };
  std::vector<double> widths;
  std::vector<SheetRect> figures;
  for (const Placement& p : placed) {
    widths.push_back(measure(p.label, false, D::textHeight));
    figures.push_back(areaOf(p, widths.back()));
  }
  for (std::size_t i = 0; i < placed.size(); ++i) {
    std::vector<SheetRect> others = occupied;
    for (std::size_t j = 0; j < placed.size(); ++j) {
      if (j != i) {
        others.push_back(figures[j]);
      }
    }
    if (isFree(figures[i], others)) {
      continue;
    }
    const Placement& p = placed[i];
    const double w = widths[i];
    const double a = p.horizontal ? p.from.x : p.from.y;
    const double b = p.horizontal ? p.to.x : p.to.y;
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    const double beyond = DimensionFigures::shortRunOut + DimensionFigures::outsideLabelGap + w / 2;
    const auto tryPlace = [&](const Placement& moved) {
      const SheetRect area = areaOf(moved, w);
      const bool lineClear =
          within(moved.lineFrame, figureArea) && std::none_of(views.begin(), views.end(), [&](const SheetRect& view) {
            return meet(moved.lineFrame, view) || meet(area, view);
          });
      if (!isFree(area, others) || (moved.line != p.line && !lineClear)) {
        return false;
      }
      placed[i] = moved;
      figures[i] = area;
      return true;
    };
    bool done = false;
    for (int rows = 0; rows <= 2 && !done; ++rows) {
      const Placement out = outwards(p, rows);
      done = (rows > 0 && tryPlace(out)) || tryPlace(withLabelCentre(out, high + beyond, w)) ||
             tryPlace(withLabelCentre(out, low - beyond, w));
    }
  }
  return placed;
}

std::vector<std::vector<PlanePoint>> mappedContours(const std::vector<std::vector<PlanePoint>>& contours, Kind kind,
                                                    const ViewMap& views, double scale) {
  std::vector<std::vector<PlanePoint>> mapped;
  for (const std::vector<PlanePoint>& contour : contours) {
    if (contour.size() <= 2) {
      continue;
    }
    std::vector<PlanePoint>& points = mapped.emplace_back();
    for (const PlanePoint& p : contour) {
      points.push_back(viewPoint(p, kind, views, scale));
    }
  }
  return mapped;
}

// The sheet's border, with the mitred corners of a drawn rectangle.
void drawFrame(DrawingCanvas& canvas, double minimumLineWidth) {
  const double margin = Standard::Sheet::margin;
  const double right = Standard::Sheet::width - margin;
  const double top = Standard::Sheet::height - margin;
  canvas.save();
  canvas.setLineWidth(strokedWidth(Standard::Sheet::frameLineWidth, minimumLineWidth));
  canvas.setDash({}, 0);
  canvas.moveTo({margin, margin});
  canvas.lineTo({right, margin});
  canvas.lineTo({right, top});
  canvas.lineTo({margin, top});
  canvas.closePath();
  canvas.stroke();
  canvas.restore();
}

}  // namespace

PlanePoint viewPoint(PlanePoint point, SheetView::Kind kind, const ViewMap& views, double scale) {
  const auto found = views.find(kind);
  if (found == views.end()) {
    return {};
  }
  return found->second.origin + scale * (point - found->second.low);
}

PlanePoint sheetPoint(SpacePoint point, SheetView::Kind kind, const ViewMap& views, double scale) {
  const auto found = views.find(kind);
  if (found == views.end()) {
    return {};
  }
  const ProjectionFrame& frame = found->second.frame;
  return viewPoint({dot(point, frame.right), dot(point, frame.up)}, kind, views, scale);
}

PlanePoint sectionPoint(PlanePoint point, const ViewMap& views, double scale) {
  return viewPoint(point, Kind::sectionA, views, scale);
}

void drawViewEdges(const ProjectedView& edges, SheetView::Kind kind, bool drawsHidden, const ViewMap& views,
                   DrawingCanvas& canvas, double scale, double minimumLineWidth) {
  if (!views.contains(kind)) {
    return;
  }
  const auto stroke = [&](const std::vector<ProjectedPolyline>& lines, double width, const std::vector<double>& dash) {
    for (const ProjectedPolyline& line : lines) {
      std::vector<PlanePoint> points;
      points.reserve(line.points.size());
      for (const PlanePoint& p : line.points) {
        points.push_back(viewPoint(p, kind, views, scale));
      }
      strokePolyline(canvas, points, line.isClosed, strokedWidth(width, minimumLineWidth), dash);
    }
  };
  if (drawsHidden) {
    stroke(edges.hidden, thin, dashedPattern());
  }
  stroke(edges.visible, thick, {});
}

void drawMeasureCallouts(const PartMeasures& measures, DrawingCanvas& canvas, bool drawsSpans, const ViewMap& views,
                         double minimumLineWidth, double scale, std::string_view locale) {
  const double width = strokedWidth(thin, minimumLineWidth);
  const auto arcPoint = [&](const PartMeasures::Corner& corner) {
    const double offset = corner.radius / std::numbers::sqrt2 - corner.radius;
    return sectionPoint(corner.corner + PlanePoint{offset, offset}, views, scale);
  };
  if (measures.outerCorner) {
    const PlanePoint p = arcPoint(*measures.outerCorner);
    const PlanePoint end = p + PlanePoint{4, 4};
    strokeLine(canvas, p, end, width);
    strokeLine(canvas, end, end + PlanePoint{2, 0}, width);
    drawArrowhead(canvas, p, {-1, -1}, arrowLength);
    canvas.showText(radiusLabel(measures.outerCorner->radius, locale), false, calloutHeight,
                    {p.x + 6.5, p.y + 4 - calloutHeight / 3}, 0);
  }
  if (measures.innerCorner) {
    const PlanePoint p = arcPoint(*measures.innerCorner);
    strokeLine(canvas, p, p - PlanePoint{4, 4}, width);
    drawArrowhead(canvas, p, {1, 1}, arrowLength);
    const std::string label = radiusLabel(measures.innerCorner->radius, locale);
    const double labelWidth = canvas.textWidth(label, false, calloutHeight);
    canvas.showText(label, false, calloutHeight, {p.x - 4.5 - labelWidth, p.y - 7.5}, 0);
  }
  if (drawsSpans && measures.isContainer && !measures.spansX.empty()) {
    drawSpan(measures.spansX.back(), measures.lineY, canvas, views, minimumLineWidth, scale, locale);
    if (measures.spansX.size() >= 3) {
      drawSpan(measures.spansX[1], measures.lineY, canvas, views, minimumLineWidth, scale, locale);
    }
  }
}

void drawComposedSheet(const Sheet& sheet, const DrawingInfo& info, DrawingCanvas& canvas, double minimumLineWidth,
                       std::string_view locale) {
  const double scale = sheet.scale;
  drawFrame(canvas, minimumLineWidth);
  drawHoleCenters(sheet, canvas, minimumLineWidth, false);
  drawViewEdges(sheet.frontEdges, Kind::front, true, sheet.views, canvas, scale, minimumLineWidth);
  drawViewEdges(sheet.topEdges, Kind::top, true, sheet.views, canvas, scale, minimumLineWidth);
  if (sheet.part2Edges) {
    drawViewEdges(*sheet.part2Edges, Kind::part2, true, sheet.views, canvas, scale, minimumLineWidth);
  }
  if (sheet.views.contains(Kind::sectionB)) {
    drawSection(mappedContours(sheet.sectionB.contours, Kind::sectionB, sheet.views, scale), canvas, minimumLineWidth);
    drawViewEdges({sheet.sectionB.edges, {}}, Kind::sectionB, false, sheet.views, canvas, scale, minimumLineWidth);
  }
  drawCuttingPlaneA(sheet, canvas, minimumLineWidth);
  drawCuttingPlaneB(sheet, canvas, minimumLineWidth);
  if (sheet.views.contains(Kind::sectionA)) {
    std::vector<std::vector<PlanePoint>> contours;
    for (const Profile2D::Contour& contour : sheet.section.contours) {
      std::vector<PlanePoint>& points = contours.emplace_back();
      for (const Point2D& p : contour) {
        points.push_back({p.x.value, p.y.value});
      }
    }
    drawSection(mappedContours(contours, Kind::sectionA, sheet.views, scale), canvas, minimumLineWidth);
  }
  drawMeasureCallouts(sheet.measures, canvas, !sheet.hasDeclaredDimensions, sheet.views, minimumLineWidth, scale,
                      locale);
  drawEdgeCallouts(sheet, canvas, minimumLineWidth, locale);
  const TextMeasurer measure = [&canvas](std::string_view text, bool bold, double height) {
    return canvas.textWidth(text, bold, height);
  };
  std::vector<SheetRect> occupied = fixedTextAreas(sheet, measure, locale);
  const std::vector<RadiusLayout> radii = radiusLayouts(sheet, measure, occupied);
  const std::vector<Placement> placed = clearedFigures(
      placements(sheet.dimensions, sheet.rows, sheet.views, scale, measure), occupied, viewAreas(sheet), measure);
  for (const Placement& p : placed) {
    drawDimension(p.horizontal, p.label, p.labelAtLow, canvas, p.from, p.to, p.line, minimumLineWidth, p.labelCentre);
  }
  drawRadiusCallouts(sheet, canvas, minimumLineWidth, radii);
  drawCaptions(sheet, canvas, locale);
  drawHoleCenters(sheet, canvas, minimumLineWidth, true);
  drawHoleCallouts(sheet, canvas, minimumLineWidth, locale);
  const Vector3D extent = sheet.box.size();
  drawTitleBlock(canvas, info,
                 {sheet.holes, sheet.otherParts, sheet.measures, scale, extent.x.value, extent.y.value, extent.z.value,
                  sheet.mesh.signedVolume().value},
                 minimumLineWidth, locale);
}

void drawSheet(const Mesh& mesh, const DrawingInfo& info, DrawingCanvas& canvas, double minimumLineWidth,
               std::string_view locale) {
  const TextMeasurer measure = [&canvas](std::string_view text, bool bold, double height) {
    return canvas.textWidth(text, bold, height);
  };
  const Sheet sheet(mesh, info, measure, locale);
  drawComposedSheet(sheet, info, canvas, minimumLineWidth, locale);
}

}  // namespace zelto::TechnicalDrawing
