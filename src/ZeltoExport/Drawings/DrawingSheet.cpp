#include "ZeltoExport/Drawings/DrawingSheet.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "ZeltoExport/Drawings/DimensionLabels.hpp"
#include "ZeltoExport/Drawings/DraftingStandard.hpp"
#include "ZeltoExport/Drawings/EdgeProjector.hpp"
#include "ZeltoExport/Drawings/ProjectionMesh.hpp"
#include "ZeltoExport/ExportError.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoTemplates/Model/LocalizedText.hpp"

namespace zelto::TechnicalDrawing {
namespace {

using Kind = SheetView::Kind;
using Arrangement = SheetLayout::Arrangement;
using Axis = FunctionalDimension::Axis;

// Dimensions whose ends lie this close outside a part's box still belong to it, or this fraction of
// the box's largest side when that is more: round features are drawn faceted, so the ends of a
// declared diameter lie outside the mesh's box by a chord's sag (0.06 on a knob of 30 across).
constexpr double boxSlack = 0.05;
constexpr double relativeBoxSlack = 0.005;
// Line work closer than this on the sheet is one line.
constexpr double sheetTolerance = 0.05;
constexpr double creaseAngle = 25;
constexpr SheetLayout::Region drawingArea{11, 11, 188, 188};
constexpr double viewGap = 16;
constexpr double holeReserveWidth = 22;
// The last resort places the views in an area this much larger on every side.
constexpr double unboundedGrowth = 1'000'000;
// A contour is round when every point lies this fraction of the mean radius from it, at most.
constexpr double roundness = 0.08;
// A middle B-B cut whose area exceeds the median of the candidates by more than this is moved.
constexpr double typicalAreaFactor = 1.2;

const ProjectionFrame sectionBFrame{{0, -1, 0}, {0, 0, 1}, {1, 0, 0}};

SpacePoint spacePoint(const Vector3D& v) { return {v.x.value, v.y.value, v.z.value}; }

PlanePoint project(const Vector3D& v, const ProjectionFrame& frame) {
  return {dot(spacePoint(v), frame.right), dot(spacePoint(v), frame.up)};
}

bool liesIn(const Vector3D& v, const BoundingBox& box) {
  const Vector3D size = box.size();
  const double slack = std::max(boxSlack, relativeBoxSlack * std::max({size.x.value, size.y.value, size.z.value}));
  return v.x.value >= box.min.x.value - slack && v.x.value <= box.max.x.value + slack &&
         v.y.value >= box.min.y.value - slack && v.y.value <= box.max.y.value + slack &&
         v.z.value >= box.min.z.value - slack && v.z.value <= box.max.z.value + slack;
}

bool liesIn(const FunctionalDimension& dimension, const BoundingBox& box) {
  return liesIn(dimension.from, box) && liesIn(dimension.to, box);
}

SheetView makeView(Kind kind, const ProjectionFrame& frame, const BoundingBox& box,
                   std::vector<ProjectedPolyline> anchors) {
  const PlanePoint a = project(box.min, frame);
  const PlanePoint b = project(box.max, frame);
  SheetView view;
  view.kind = kind;
  view.frame = frame;
  view.low = {std::min(a.x, b.x), std::min(a.y, b.y)};
  view.size = {std::abs(a.x - b.x), std::abs(a.y - b.y)};
  view.anchors = std::move(anchors);
  return view;
}

ProjectedPolyline closedLine(std::vector<PlanePoint> points) { return ProjectedPolyline{std::move(points), true}; }

std::vector<PlanePoint> planePoints(const Profile2D::Contour& contour) {
  std::vector<PlanePoint> points;
  points.reserve(contour.size());
  for (const Point2D& p : contour) {
    points.push_back({p.x.value, p.y.value});
  }
  return points;
}

ProjectedView projected(const Mesh& mesh, const ProjectionFrame& frame, double tolerance) {
  return EdgeProjector(ProjectionMesh(mesh), creaseAngle).project(frame, tolerance);
}

// A B-B plane and the cut of the turned solid there; no cut when it cannot be made.
struct TurnedCut {
  double x = 0;
  std::optional<Profile2D> cut;
};

// The cuts of the turned solid at the heights xs, in their order; none where a cut cannot be made.
std::vector<std::optional<Profile2D>> cutsOf(const Solid& turned, const std::vector<double>& xs) {
  std::vector<Millimeters> heights;
  heights.reserve(xs.size());
  for (const double x : xs) {
    heights.push_back(Millimeters(x));
  }
  try {
    return turned.sections(heights);
  } catch (const GeometryError&) {
    return std::vector<std::optional<Profile2D>>(xs.size());
  }
}

// The absolute area of a cut; 0 when it could not be made.
double cutArea(const std::optional<Profile2D>& cut) { return cut ? std::abs(cut->signedArea().value) : 0; }

TurnedCut planeXOfTurned(const Solid& turned, double from, double to) {
  const double c = (from + to) / 2;
  const double s = (to - from) / 8;
  const std::vector<double> candidates = {c, c - s, c + s, c - 2 * s, c + 2 * s, c - 3 * s, c + 3 * s};
  std::vector<std::optional<Profile2D>> cuts = cutsOf(turned, candidates);
  std::array<double, 7> areas{};
  std::vector<double> positive;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    areas[i] = cutArea(cuts[i]);
    if (areas[i] > 0) {
      positive.push_back(areas[i]);
    }
  }
  if (positive.empty()) {
    return {c, std::move(cuts[0])};
  }
  std::sort(positive.begin(), positive.end());
  const double median = positive[positive.size() / 2];
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (areas[i] > 0 && areas[i] <= typicalAreaFactor * median) {
      return {candidates[i], std::move(cuts[i])};
    }
  }
  return {c, std::move(cuts[0])};
}

// The contours of the B-B cut in the view's coordinates: horizontal −y, vertical z.
std::vector<std::vector<PlanePoint>> sectionBContours(const std::optional<Profile2D>& cut) {
  std::vector<std::vector<PlanePoint>> contours;
  if (!cut) {
    return contours;
  }
  for (const Profile2D::Contour& contour : cut->contours) {
    std::vector<PlanePoint> points;
    points.reserve(contour.size());
    for (const Point2D& p : contour) {
      points.push_back({-p.y.value, -p.x.value});
    }
    contours.push_back(std::move(points));
  }
  return contours;
}

// The visible edges of the part behind the B-B plane, seen from the plane.
std::vector<ProjectedPolyline> sectionBEdges(const Solid& solid, const BoundingBox& box, double planeX,
                                             double tolerance) {
  const double maxX = box.max.x.value;
  if (!(planeX < maxX)) {
    return {};
  }
  Mesh behind;
  try {
    const Solid keep =
        Solid::box(maxX - planeX + 1, box.max.y.value - box.min.y.value + 2, box.max.z.value - box.min.z.value + 2)
            .translated((maxX + planeX + 1) / 2, (box.min.y.value + box.max.y.value) / 2, box.min.z.value - 1);
    behind = solid.intersection(keep).toMesh();
  } catch (const GeometryError&) {
    return {};
  }
  if (behind.isEmpty()) {
    return {};
  }
  return projected(behind, sectionBFrame, tolerance).visible;
}

struct Placed {
  double scale = 0;
  Arrangement arrangement = Arrangement::sectionBeside;
  std::map<Kind, PlanePoint> origins;
};

// Steps through the scales, beside first, then below while that gives a larger scale.
template <typename MarginsFor>
Placed chooseScale(const SheetLayout::Sizes& sizes, double holeReserve, const MarginsFor& marginsFor) {
  const auto tryPlace = [&](double ratio, Arrangement arrangement, SheetLayout::Region region) {
    return SheetLayout::arrange(sizes, marginsFor(ratio), arrangement, ratio, region, viewGap, holeReserve);
  };
  std::optional<Placed> beside;
  for (const double ratio : sheetScales()) {
    if (auto origins = tryPlace(ratio, Arrangement::sectionBeside, drawingArea)) {
      beside = Placed{ratio, Arrangement::sectionBeside, std::move(*origins)};
      break;
    }
  }
  for (const double ratio : sheetScales()) {
    if (beside && ratio <= beside->scale) {
      break;
    }
    if (auto origins = tryPlace(ratio, Arrangement::sectionBelow, drawingArea)) {
      return Placed{ratio, Arrangement::sectionBelow, std::move(*origins)};
    }
  }
  if (beside) {
    return *beside;
  }
  const double smallest = sheetScales().back();
  const SheetLayout::Region everywhere{drawingArea.x - unboundedGrowth, drawingArea.y - unboundedGrowth,
                                       drawingArea.width + 2 * unboundedGrowth,
                                       drawingArea.height + 2 * unboundedGrowth};
  Placed last{smallest, Arrangement::sectionBeside, {}};
  if (auto origins = tryPlace(smallest, Arrangement::sectionBeside, everywhere)) {
    last.origins = std::move(*origins);
  }
  return last;
}

SheetLayout::Sizes sizesOf(const std::map<Kind, SheetView>& views) {
  SheetLayout::Sizes sizes;
  for (const auto& [kind, view] : views) {
    sizes[kind] = view.size;
  }
  return sizes;
}

struct Overall {
  Kind view;
  SheetSide side;
  Axis axis;
  int part;
  Vector3D from;
  Vector3D to;
};

void addOverall(DimensionCollector& collector, const Overall& overall, std::string_view locale) {
  const auto found = collector.views.find(overall.view);
  if (found == collector.views.end()) {
    return;
  }
  const SheetView& view = found->second;
  const SpacePoint axis = overall.axis == Axis::x   ? SpacePoint{1, 0, 0}
                          : overall.axis == Axis::y ? SpacePoint{0, 1, 0}
                                                    : SpacePoint{0, 0, 1};
  if (std::abs(dot(axis, view.frame.right)) <= 0.5 && std::abs(dot(axis, view.frame.up)) <= 0.5) {
    return;
  }
  const double from = dot(spacePoint(overall.from), axis);
  const double to = dot(spacePoint(overall.to), axis);
  const std::optional<DimensionCollector::Key> key = DimensionCollector::keyOf(overall.part, overall.axis, from, to);
  if (!key || collector.seen.contains(*key)) {
    return;
  }
  collector.seen.insert(*key);
  collector.placed.push_back(ViewDimension{overall.view,
                                           overall.side,
                                           project(overall.from, view.frame),
                                           project(overall.to, view.frame),
                                           numberText(std::abs(to - from), 0, 2, locale),
                                           false,
                                           {},
                                           false});
}

void addOverallDimensions(DimensionCollector& collector, const BoundingBox& box, int part, bool withDepth,
                          std::string_view locale) {
  const Vector3D& m = box.min;
  const Vector3D& M = box.max;
  const Kind front = part == 0 ? Kind::front : Kind::part2;
  addOverall(collector, {front, SheetSide::top, Axis::x, part, {m.x, m.y, M.z}, {M.x, m.y, M.z}}, locale);
  addOverall(collector, {front, SheetSide::left, Axis::z, part, {m.x, m.y, m.z}, {m.x, m.y, M.z}}, locale);
  if (withDepth) {
    addOverall(collector, {Kind::top, SheetSide::left, Axis::y, part, {m.x, m.y, M.z}, {m.x, M.y, M.z}}, locale);
  }
}

}  // namespace

std::string localized(const char* key, std::vector<std::string> arguments) {
  return LocalizedText::inDomain("ZeltoExport", key, std::move(arguments)).string();
}

const std::vector<double>& sheetScales() {
  static const std::vector<double> scales = [] {
    std::vector<double> ratios;
    for (const double ratio : DraftingStandard::Scale::ratios) {
      if (ratio <= 10) {
        ratios.push_back(ratio);
      }
    }
    return ratios;
  }();
  return scales;
}

std::pair<double, SheetLayout::Arrangement> estimatedScale(double width, double depth, double height) {
  const SheetLayout::Sizes sizes = {{Kind::front, {width, height}},
                                    {Kind::top, {width, depth}},
                                    {Kind::sectionA, {width, depth}},
                                    {Kind::sectionB, {depth, height}}};
  const Placed placed = chooseScale(sizes, holeReserveWidth, [](double) { return SheetLayout::MarginMap{}; });
  return {placed.scale, placed.arrangement};
}

std::vector<Hole> holes(const std::vector<Profile2D::Contour>& contours) {
  std::vector<Hole> found;
  for (const Profile2D::Contour& contour : contours) {
    if (contour.size() < 6) {
      continue;
    }
    const std::vector<PlanePoint> points = planePoints(contour);
    double twiceArea = 0;
    PlanePoint sum;
    for (std::size_t i = 0; i < points.size(); ++i) {
      twiceArea += cross(points[i], points[(i + 1) % points.size()]);
      sum = sum + points[i];
    }
    const double area = twiceArea / 2;
    if (!(area < 0)) {
      continue;
    }
    const PlanePoint center = (1.0 / static_cast<double>(points.size())) * sum;
    double meanRadius = 0;
    for (const PlanePoint& p : points) {
      meanRadius += length(p - center);
    }
    meanRadius /= static_cast<double>(points.size());
    const bool isRound = meanRadius > 0 && std::all_of(points.begin(), points.end(), [&](PlanePoint p) {
                           return std::abs(length(p - center) - meanRadius) <= roundness * meanRadius;
                         });
    if (!isRound) {
      continue;
    }
    const double diameter = std::round(20 * std::sqrt(area / -std::numbers::pi)) / 10;
    if (!std::isfinite(diameter)) {
      continue;
    }
    const auto group = std::find_if(found.begin(), found.end(), [&](const Hole& h) { return h.diameter == diameter; });
    if (group == found.end()) {
      found.push_back(Hole{diameter, {center}});
    } else {
      group->centers.push_back(center);
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const Hole& a, const Hole& b) { return a.diameter > b.diameter; });
  return found;
}

Solid turnedForSectionB(const Solid& solid) { return solid.rotated(0.0, -90.0, 0.0); }

double defaultPlaneX(const Solid& solid, double from, double to) {
  try {
    return planeXOfTurned(turnedForSectionB(solid), from, to).x;
  } catch (const GeometryError&) {
    return (from + to) / 2;
  }
}

ViewCaption viewCaption(SheetView::Kind kind, double aboveBed, std::string_view locale) {
  switch (kind) {
    case Kind::front:
    case Kind::top:
      return {};
    case Kind::sectionA:
      return {localized("Coupe A-A"), localized("à %@ mm du plateau", {numberText(aboveBed, 0, 1, locale)})};
    case Kind::sectionB:
      return {localized("Coupe B-B"), std::nullopt};
    case Kind::part2:
      return {localized("Pièce %lld", {"2"}), std::nullopt};
  }
  return {};
}

std::map<SheetView::Kind, ViewCaption> viewCaptions(const std::set<SheetView::Kind>& kinds, double cutHeight,
                                                    double floor, std::string_view locale) {
  std::map<SheetView::Kind, ViewCaption> captions;
  for (const Kind kind : kinds) {
    captions[kind] = viewCaption(kind, cutHeight - floor, locale);
  }
  return captions;
}

Sheet::Sheet(const Mesh& input, const DrawingInfo& info, const TextMeasurer& measure, std::string_view locale) {
  const std::vector<Mesh> bodies = input.bodies();
  mesh = bodies.empty() ? input : bodies.front();
  for (std::size_t i = 1; i < bodies.size(); ++i) {
    if (const std::optional<BoundingBox> other = bodies[i].boundingBox()) {
      const Vector3D size = other->size();
      otherParts.push_back({size.x.value, size.y.value, size.z.value});
    }
  }
  const std::optional<BoundingBox> mainBox = mesh.boundingBox();
  if (!mainBox) {
    throw ExportError::drawing(Failure::emptyMesh);
  }
  box = *mainBox;

  std::vector<const FunctionalDimension*> mainDimensions;
  std::vector<const FunctionalDimension*> secondDimensions;
  const std::optional<BoundingBox> secondBox =
      bodies.size() >= 2 ? bodies[1].boundingBox() : std::optional<BoundingBox>();
  for (const FunctionalDimension& dimension : info.dimensions) {
    if (liesIn(dimension, box)) {
      mainDimensions.push_back(&dimension);
    } else if (secondBox && liesIn(dimension, *secondBox)) {
      secondDimensions.push_back(&dimension);
    }
  }
  hasDeclaredDimensions = !mainDimensions.empty();
  const bool hasSecondPart = !secondDimensions.empty();

  const Vector3D extent = box.size();
  const double width = extent.x.value;
  const double depth = extent.y.value;
  const double height = extent.z.value;
  const double tolerance = sheetTolerance / estimatedScale(width, depth, height).first;

  std::optional<Solid> solid;
  try {
    solid.emplace(mesh);
  } catch (const GeometryError&) {
    solid.reset();
  }
  {
    const EdgeProjector projector(ProjectionMesh(mesh), creaseAngle);
    frontEdges = projector.project(ProjectionFrame::front(), tolerance);
    topEdges = projector.project(ProjectionFrame::top(), tolerance);
  }

  cutHeight = box.min.z.value + 0.5 * height;
  if (solid) {
    try {
      section = solid->section(cutHeight);
    } catch (const GeometryError&) {
      section = Profile2D();
    }
  }
  holes = TechnicalDrawing::holes(section.contours);
  measures = PartMeasures::measure(mesh, section.contours, cutHeight);

  const double minX = box.min.x.value;
  const double maxX = box.max.x.value;
  std::optional<Solid> turned;
  if (solid) {
    try {
      turned.emplace(turnedForSectionB(*solid));
    } catch (const GeometryError&) {
      turned.reset();
    }
  }
  std::optional<Profile2D> cutB;
  if (info.sectionPlane) {
    planeX = *info.sectionPlane;
    if (turned) {
      cutB = std::move(cutsOf(*turned, {planeX}).front());
    }
  } else if (turned) {
    TurnedCut chosen = planeXOfTurned(*turned, minX, maxX);
    planeX = chosen.x;
    cutB = std::move(chosen.cut);
  } else {
    planeX = minX + (maxX - minX) / 2;
  }
  sectionB.contours = sectionBContours(cutB);
  if (solid) {
    sectionB.edges = sectionBEdges(*solid, box, planeX, tolerance);
  }

  std::optional<BoundingBox> part2Box;
  if (hasSecondPart) {
    part2Box = secondBox;
    part2Edges = projected(bodies[1], ProjectionFrame::front(), tolerance);
  }

  views[Kind::front] = makeView(Kind::front, ProjectionFrame::front(), box, frontEdges.visible);
  views[Kind::top] = makeView(Kind::top, ProjectionFrame::top(), box, topEdges.visible);
  std::vector<ProjectedPolyline> sectionAnchors;
  for (const Profile2D::Contour& contour : section.contours) {
    sectionAnchors.push_back(closedLine(planePoints(contour)));
  }
  views[Kind::sectionA] = makeView(Kind::sectionA, ProjectionFrame::top(), box, std::move(sectionAnchors));
  std::vector<ProjectedPolyline> sectionBAnchors;
  for (const std::vector<PlanePoint>& contour : sectionB.contours) {
    sectionBAnchors.push_back(closedLine(contour));
  }
  sectionBAnchors.insert(sectionBAnchors.end(), sectionB.edges.begin(), sectionB.edges.end());
  views[Kind::sectionB] = makeView(Kind::sectionB, sectionBFrame, box, std::move(sectionBAnchors));
  if (part2Box) {
    views[Kind::part2] = makeView(Kind::part2, ProjectionFrame::front(), *part2Box, part2Edges->visible);
  }

  DimensionCollector collector;
  collector.views = views;
  addOverallDimensions(collector, box, 0, true, locale);
  if (part2Box) {
    addOverallDimensions(collector, *part2Box, 1, false, locale);
  }
  for (const FunctionalDimension* dimension : mainDimensions) {
    collector.add(*dimension, 0, locale);
  }
  for (const FunctionalDimension* dimension : secondDimensions) {
    collector.add(*dimension, 1, locale);
  }

  std::set<Kind> captionKinds = {Kind::sectionA, Kind::sectionB};
  if (part2Box) {
    captionKinds.insert(Kind::part2);
  }
  const std::map<Kind, ViewCaption> captions = viewCaptions(captionKinds, cutHeight, box.min.z.value, locale);
  const SheetLayout::Sizes sizes = sizesOf(views);
  const auto marginsFor = [&](double ratio) {
    return viewMargins(collector.placed, captionKinds, measures, captions, sizes, ratio, measure, locale).margins;
  };
  Placed placed = chooseScale(sizes, holes.empty() ? 0.0 : holeReserveWidth, marginsFor);
  scale = placed.scale;
  arrangement = placed.arrangement;

  StackedDimensions stacked =
      viewMargins(collector.placed, captionKinds, measures, captions, sizes, scale, measure, locale);
  dimensions = std::move(stacked.dimensions);
  rows = std::move(stacked.rows);
  margins = std::move(stacked.margins);
  for (auto& [kind, view] : views) {
    const auto origin = placed.origins.find(kind);
    view.origin = origin == placed.origins.end() ? PlanePoint{} : origin->second;
  }
  callouts = std::move(collector.callouts);
}

}  // namespace zelto::TechnicalDrawing
