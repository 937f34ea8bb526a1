#include "ZeltoTemplates/Storage/GridfinityBin.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/LoftSection.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Building/Counts.hpp"
#include "ZeltoTemplates/Storage/GridfinityGrid.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Severity = ValidationIssue::Severity;
using Grid = GridfinityGrid;

constexpr ClosedRange<std::int64_t> binUnits{1, 8};
constexpr ClosedRange<std::int64_t> heightUnitsRange{2, 12};
constexpr ClosedRange<std::int64_t> binCompartments{1, 12};

// The lip's inset at its base: the wall thickens towards it from `chamferBase` at 45°.
constexpr double lipBaseInset = Grid::lipProfile[0].inset;
// Half the 35.6 mm bottom face of a foot.
constexpr double footBottomHalf = (Grid::footSide - 2 * Grid::footProfile[0].inset) / 2;
// 13 - 6.5 / 2: the lines through the inner edges of a cell's nominal magnet holes.
constexpr double magnetInnerEdge = Grid::magnetOffset - Grid::magnetDiameter / 2;
constexpr double windowCornerRadius = 2;

// The counts drive loops and allocations: outside the form's ranges they are refused before any.
// The index k in first...last whose value origin + step × k lies nearest to `target`, the lower
// one on a tie; nothing when the span is empty. The values are evenly spaced, so only the ends
// and the two neighbours of the real solution can win, whatever the count.
std::optional<std::int64_t> nearestIndex(double origin, double step, std::int64_t first, std::int64_t last,
                                         double target) {
  if (last < first) {
    return std::nullopt;
  }
  std::vector<std::int64_t> candidates = {first, last};
  const double solution = std::floor((target - origin) / step);
  if (std::isfinite(solution)) {
    // Clamped as doubles, so the conversion is always defined.
    const double below = std::clamp(solution, static_cast<double>(first), static_cast<double>(last));
    const double above = std::clamp(solution + 1, static_cast<double>(first), static_cast<double>(last));
    candidates.push_back(static_cast<std::int64_t>(below));
    candidates.push_back(static_cast<std::int64_t>(above));
  }
  std::sort(candidates.begin(), candidates.end());
  std::int64_t best = candidates.front();
  double bestDistance = std::abs(origin + step * static_cast<double>(best) - target);
  for (const std::int64_t k : candidates) {
    const double distance = std::abs(origin + step * static_cast<double>(k) - target);
    if (distance < bestDistance) {
      best = k;
      bestDistance = distance;
    }
  }
  return best;
}

FunctionalDimension dimension(Vector3D from, Vector3D to, Axis axis, std::vector<View> views, std::int64_t count,
                              std::optional<std::string> parameter,
                              std::optional<FunctionalDimension::Symbol> symbol = std::nullopt) {
  return FunctionalDimension(from, to, axis, std::move(views), count, false, std::move(parameter), false, false, false,
                             symbol, std::nullopt);
}

}  // namespace

double GridfinityBin::Metrics::top() const { return lipBase + Grid::lipHeight; }

ParameterSchema GridfinityBin::schema() {
  const char* gridSection = "Dimensions Gridfinity";
  const char* compartmentSection = "Compartiments";
  const char* wallSection = "Parois";
  const char* optionSection = "Options";
  return ParameterSchema({
      ParameterField("unitsX", "Cases en largeur", "Nombre de cases de 42 mm selon la largeur.",
                     Kind::integer(binUnits, 2), gridSection),
      ParameterField("unitsY", "Cases en profondeur", "Nombre de cases de 42 mm selon la profondeur.",
                     Kind::integer(binUnits, 1), gridSection),
      ParameterField("unitsZ", "Unités de hauteur", "Hauteur en unités de 7 mm, rebord d'empilement en plus.",
                     Kind::integer(heightUnitsRange, 3), gridSection),
      ParameterField("compartmentsX", "Compartiments en largeur",
                     "Nombre de compartiments côte à côte selon la largeur.", Kind::integer(binCompartments, 1),
                     compartmentSection),
      ParameterField("compartmentsY", "Compartiments en profondeur",
                     "Nombre de rangées de compartiments selon la profondeur.", Kind::integer(binCompartments, 1),
                     compartmentSection),
      ParameterField("dividerThickness", "Épaisseur des cloisons", "Épaisseur des cloisons entre compartiments.",
                     Kind::length({0.8, 3}, 0.1, 1.2), compartmentSection),
      ParameterField("wallThickness", "Épaisseur de paroi", "Épaisseur des parois extérieures.",
                     Kind::length({0.8, 2.6}, 0.1, 1.2), wallSection),
      ParameterField("floorThickness", "Épaisseur du fond", "Épaisseur du fond au-dessus des pieds.",
                     Kind::length({0.6, 3}, 0.1, 1.2), wallSection),
      ParameterField("scoop", "Encoche de préhension",
                     "Arrondi au pied de la paroi avant pour attraper les petites pièces.", Kind::toggle(false),
                     optionSection),
      ParameterField("scoopRadius", "Rayon de l'encoche", "Rayon de l'arrondi de préhension.",
                     Kind::length({3, 30}, 0.5, 8), optionSection, ParameterField::Visibility::enabled("scoop")),
      ParameterField("labelTab", "Porte-étiquette", "Rebord incliné à 45° contre la paroi arrière, pour une étiquette.",
                     Kind::toggle(false), optionSection),
      ParameterField("labelTabDepth", "Profondeur de l'étiquette", "Profondeur du rebord porte-étiquette.",
                     Kind::length({5, 30}, 0.5, 12), optionSection, ParameterField::Visibility::enabled("labelTab")),
      ParameterField("magnetHoles", "Trous d'aimants", "Quatre logements par case pour aimants de 6 × 2 mm.",
                     Kind::toggle(false), optionSection),
      ParameterField("openFloor", "Fond ajouré",
                     "Une fenêtre au centre de chaque case, qui épargne les trous d'aimants.", Kind::toggle(false),
                     optionSection),
  });
}

std::vector<GridfinityBin::Parameters> GridfinityBin::examples() {
  const auto example = [](std::int64_t unitsX, std::int64_t unitsY, std::int64_t unitsZ, std::int64_t compartmentsX,
                          std::int64_t compartmentsY, bool scoop, bool labelTab, bool magnetHoles, bool openFloor) {
    return Parameters{unitsX, unitsY,   unitsZ, compartmentsX, compartmentsY, 1.2, 1.2, 1.2, scoop,
                      8,      labelTab, 12,     magnetHoles,   openFloor};
  };
  return {
      example(2, 1, 3, 1, 1, false, false, false, false),
      example(2, 3, 6, 1, 3, true, true, true, false),
      example(1, 1, 2, 1, 1, false, false, true, true),
      example(3, 2, 4, 3, 2, true, false, false, false),
  };
}

GridfinityBin::Metrics GridfinityBin::metrics(const Parameters& parameters) {
  Metrics m{};
  m.outerWidth = static_cast<double>(parameters.unitsX) * Grid::pitch - Grid::outlineClearance;
  m.outerDepth = static_cast<double>(parameters.unitsY) * Grid::pitch - Grid::outlineClearance;
  m.floorTop = parameters.floorThickness.value + Grid::footHeight;
  m.lipBase = Grid::heightUnit * static_cast<double>(parameters.unitsZ);
  m.chamferBase = m.lipBase - (lipBaseInset - parameters.wallThickness.value);
  m.innerWidth = m.outerWidth - 2 * parameters.wallThickness.value;
  m.innerDepth = m.outerDepth - 2 * parameters.wallThickness.value;
  m.dividerHeight = (m.lipBase - 1) - m.floorTop;
  const double t = parameters.dividerThickness.value;
  m.compartmentWidth = (m.innerWidth - (static_cast<double>(parameters.compartmentsX) - 1) * t) /
                       static_cast<double>(parameters.compartmentsX);
  m.compartmentDepth = (m.innerDepth - (static_cast<double>(parameters.compartmentsY) - 1) * t) /
                       static_cast<double>(parameters.compartmentsY);
  return m;
}

std::vector<Point2D> GridfinityBin::cellCentres(const Parameters& parameters) {
  // Beyond the form's range the list would only grow without bound; such values never build.
  if (!binUnits.contains(parameters.unitsX) || !binUnits.contains(parameters.unitsY)) {
    return {};
  }
  return Grid::cellCentres(parameters.unitsX, parameters.unitsY);
}

std::vector<ValidationIssue> GridfinityBin::Parameters::validationIssues(const PrintProfile& profile) const {
  const Metrics m = metrics(*this);
  const Millimeters m2 = profile.minimumWall();
  const Millimeters m3 = profile.recommendedWall();
  std::vector<ValidationIssue> issues;
  if (wallThickness < m2) {
    issues.emplace_back("wallThickness", "Paroi plus fine que deux lignes de buse.", Severity::blocking);
  } else if (wallThickness < m3) {
    issues.emplace_back("wallThickness", "Paroi plus fine que trois lignes de buse : fragile.", Severity::warning);
  }
  // As doubles: the product of two counts never overflows.
  if (dividerThickness < m2 && static_cast<double>(compartmentsX) * static_cast<double>(compartmentsY) >= 2) {
    issues.emplace_back("dividerThickness", "Cloison plus fine que deux lignes de buse.", Severity::blocking);
  }
  const double t = dividerThickness.value;
  if (m.compartmentWidth < 2 * t) {
    issues.emplace_back("compartmentsX", "Trop de compartiments pour la largeur.", Severity::blocking);
  }
  if (m.compartmentDepth < 2 * t) {
    issues.emplace_back("compartmentsY", "Trop de compartiments pour la profondeur.", Severity::blocking);
  }
  const double room = std::min(m.compartmentDepth, m.dividerHeight);
  if (scoop && scoopRadius.value > room) {
    issues.emplace_back("scoopRadius", "Encoche plus grande que le compartiment.", Severity::blocking);
  }
  if (labelTab && labelTabDepth.value > room) {
    issues.emplace_back("labelTabDepth", "Porte-étiquette plus profond que le compartiment.", Severity::blocking);
  }
  // The floor windows' sides lie a recommended wall inside the nominal holes' inner edges.
  const double magnetRoom =
      openFloor ? std::min(Grid::magnetSideRoom, Grid::magnetDiameter / 2 + m3.value) : Grid::magnetSideRoom;
  if (magnetHoles && Grid::magnetHolesLeaveNoWall(profile, magnetRoom)) {
    issues.emplace_back("magnetHoles", "Pied percé par le trou d'aimant compensé.", Severity::blocking);
  }
  return issues;
}

LocalizedText GridfinityBin::shortDescription(const Parameters& parameters) {
  return LocalizedText(
      "Bac Gridfinity %lld×%lld×%lld",
      {std::to_string(parameters.unitsX), std::to_string(parameters.unitsY), std::to_string(parameters.unitsZ)});
}

std::optional<Millimeters> GridfinityBin::sectionPlane(const Parameters& parameters, const PrintProfile&) {
  const std::vector<Point2D> cells = cellCentres(parameters);
  if (cells.empty()) {
    return std::nullopt;
  }
  const Metrics m = metrics(parameters);
  const double x0 = cells.front().x.value;
  const double t = parameters.dividerThickness.value;
  const double pitch = m.compartmentWidth + t;
  if (parameters.magnetHoles) {
    // Dividers across X stand at x_j = pitch × j - innerWidth / 2 - t / 2, j = 1 ... columns - 1.
    const double firstDivider = -m.innerWidth / 2 - t / 2;
    const std::int64_t lastDivider = parameters.compartmentsX > 0 ? parameters.compartmentsX - 1 : 0;
    const auto touchesDivider = [&](double position) {
      const std::optional<std::int64_t> j = nearestIndex(firstDivider, pitch, 1, lastDivider, position);
      return j && std::abs(firstDivider + pitch * static_cast<double>(*j) - position) <= t / 2 + 0.5;
    };
    for (const double magnetColumn : {x0 - Grid::magnetOffset, x0 + Grid::magnetOffset}) {
      if (!touchesDivider(magnetColumn)) {
        return Millimeters(magnetColumn);
      }
    }
  }
  if (parameters.compartmentsX < 2) {
    return Millimeters(x0);
  }
  const double firstCentre = m.compartmentWidth / 2 - m.innerWidth / 2;
  const std::optional<std::int64_t> k = nearestIndex(firstCentre, pitch, 0, parameters.compartmentsX - 1, x0);
  return Millimeters(firstCentre + pitch * static_cast<double>(*k));
}

std::vector<FunctionalDimension> GridfinityBin::dimensions(const Parameters& parameters, const PrintProfile& profile) {
  const std::vector<Point2D> cells = cellCentres(parameters);
  if (cells.empty()) {
    return {};
  }
  const Metrics m = metrics(parameters);
  const double x0 = cells.front().x.value;
  const double y0 = cells.front().y.value;
  const double xs = sectionPlane(parameters, profile).value_or(Millimeters(x0)).value;
  const double midWall = m.floorTop + (m.chamferBase - m.floorTop) / 2;
  const double magnetDiameter = Grid::magnetDiameter + profile.holeCompensation.value;
  const double magnetFront = y0 - Grid::magnetOffset - magnetDiameter / 2;
  const double quarterDepth = -m.innerDepth / 4;
  const double t = parameters.dividerThickness.value;
  const double wall = parameters.wallThickness.value;

  std::vector<FunctionalDimension> dimensions;
  if (parameters.unitsX > 1) {
    dimensions.push_back(dimension({x0 - footBottomHalf, y0, 0}, {x0 + Grid::pitch - footBottomHalf, y0, 0}, Axis::x,
                                   {View::front}, parameters.unitsX - 1, std::nullopt));
  }
  if (parameters.unitsY > 1) {
    dimensions.push_back(dimension({xs, y0 - footBottomHalf, 0}, {xs, y0 + Grid::pitch - footBottomHalf, 0}, Axis::y,
                                   {View::sectionB}, parameters.unitsY - 1, std::nullopt));
  }
  dimensions.push_back(dimension({x0 - footBottomHalf, y0, 0}, {-m.outerWidth / 2, y0, Grid::footHeight}, Axis::z,
                                 {View::front}, 1, std::nullopt));
  dimensions.push_back(dimension({xs, y0 - footBottomHalf, 0}, {xs, m.outerDepth / 2 - wall, m.floorTop}, Axis::z,
                                 {View::sectionB}, 1, "floorThickness"));
  dimensions.push_back(dimension({xs, y0 - footBottomHalf, 0}, {xs, m.outerDepth / 2 - lipBaseInset, m.lipBase},
                                 Axis::z, {View::sectionB}, 1, "unitsZ"));
  dimensions.push_back(dimension({m.outerWidth / 2 - wall, quarterDepth, midWall},
                                 {m.outerWidth / 2, quarterDepth, midWall}, Axis::x, {View::sectionA, View::sectionB},
                                 1, "wallThickness"));
  if (parameters.compartmentsX > 1) {
    const double firstDivider = -m.innerWidth / 2 + m.compartmentWidth;
    dimensions.push_back(dimension({-m.innerWidth / 2, quarterDepth, midWall}, {firstDivider, quarterDepth, midWall},
                                   Axis::x, {View::sectionA}, parameters.compartmentsX, "compartmentsX"));
    dimensions.push_back(dimension({firstDivider, quarterDepth, midWall}, {firstDivider + t, quarterDepth, midWall},
                                   Axis::x, {View::sectionA}, 1, "dividerThickness"));
  }
  if (parameters.magnetHoles && !profile.polyholes) {
    dimensions.push_back(dimension({xs, magnetFront, 0}, {xs, magnetFront + magnetDiameter, 0}, Axis::y,
                                   {View::sectionB}, 1, "magnetHoles", FunctionalDimension::Symbol::diameter));
    dimensions.push_back(dimension({xs, magnetFront, 0}, {xs, magnetFront, Grid::magnetDepth}, Axis::z,
                                   {View::sectionB}, 1, "magnetHoles"));
    dimensions.push_back(dimension({xs, magnetFront, 0}, {xs, magnetFront + 2 * Grid::magnetOffset, 0}, Axis::y,
                                   {View::sectionB}, 1, "magnetHoles"));
  }
  if (parameters.scoop) {
    const double r = parameters.scoopRadius.value;
    // From the fillet's centre at 45° towards the corner it rounds.
    constexpr double diagonal = 0.7071067811865476;
    dimensions.push_back(dimension({xs, r - m.innerDepth / 2, m.floorTop + r},
                                   {xs, r - m.innerDepth / 2 - diagonal * r, m.floorTop + r - diagonal * r}, Axis::y,
                                   {View::sectionB}, 1, "scoopRadius", FunctionalDimension::Symbol::radius));
  }
  if (parameters.compartmentsY > 1) {
    const double xc = -m.innerWidth / 2 + m.compartmentWidth / 2;
    const double firstDivider = -m.innerDepth / 2 + m.compartmentDepth;
    dimensions.push_back(dimension({xc, -m.innerDepth / 2, midWall}, {xc, firstDivider, midWall}, Axis::y,
                                   {View::sectionA, View::sectionB}, parameters.compartmentsY, "compartmentsY"));
    if (parameters.compartmentsX == 1) {
      dimensions.push_back(dimension({xc, firstDivider, midWall}, {xc, firstDivider + t, midWall}, Axis::y,
                                     {View::sectionA, View::sectionB}, 1, "dividerThickness"));
    }
  }
  return dimensions;
}

std::vector<Solid> GridfinityBin::dividers(const Parameters& parameters, const Metrics& m) {
  const double t = parameters.dividerThickness.value;
  const double wall = parameters.wallThickness.value;
  // Centres of the dividers across X (running along Y) and along X (running across Y).
  std::vector<double> across;
  for (std::int64_t j = 1; j < parameters.compartmentsX; ++j) {
    across.push_back((m.compartmentWidth + t) * static_cast<double>(j) - m.innerWidth / 2 - t / 2);
  }
  std::vector<double> along;
  for (std::int64_t i = 1; i < parameters.compartmentsY; ++i) {
    along.push_back((m.compartmentDepth + t) * static_cast<double>(i) - m.innerDepth / 2 - t / 2);
  }
  // Each one stands on the floor and runs half a wall into the outer walls at both ends. It starts
  // a quarter of the floor down, inside the floor: a bottom on the floor's top would touch it face
  // on face, which the Booleans settle only slowly (half the floor down is where the scoop starts).
  const double right = (m.innerWidth + wall) / 2;
  const double back = (m.innerDepth + wall) / 2;
  const double sunk = parameters.floorThickness.value / 4;
  const double base = m.floorTop - sunk;
  const double height = m.dividerHeight + sunk;
  if (across.empty() || along.empty()) {
    // Parallel walls that never meet.
    std::vector<Solid> walls;
    for (const double x : across) {
      walls.push_back(Solid::box(t, 2 * back, height).translated(x, 0, base));
    }
    for (const double y : along) {
      walls.push_back(Solid::box(2 * right, t, height).translated(0, y, base));
    }
    return walls;
  }
  // Crossing walls make one grid, drawn as one outline and extruded: uniting many crossing boxes
  // is needless work and, beyond a few crossings, more than the Booleans resolve reliably.
  const double h = t / 2;
  Profile2D::Contour outline;
  const auto to = [&](double x, double y) { outline.push_back({x, y}); };
  // Counter-clockwise, with a tooth at every divider's end: the front, the right side, the back,
  // the left side.
  for (const double x : across) {
    to(x - h, along.front() - h), to(x - h, -back), to(x + h, -back), to(x + h, along.front() - h);
  }
  for (std::size_t i = 0; i < along.size(); ++i) {
    if (i > 0) {
      to(across.back() + h, along[i] - h);
    }
    to(right, along[i] - h), to(right, along[i] + h), to(across.back() + h, along[i] + h);
  }
  outline.pop_back();  // where the back begins
  for (std::size_t k = across.size(); k-- > 0;) {
    to(across[k] + h, along.back() + h), to(across[k] + h, back), to(across[k] - h, back);
    to(across[k] - h, along.back() + h);
  }
  for (std::size_t i = along.size(); i-- > 0;) {
    if (i + 1 < along.size()) {
      to(across.front() - h, along[i] + h);
    }
    to(-right, along[i] + h), to(-right, along[i] - h), to(across.front() - h, along[i] - h);
  }
  outline.pop_back();  // the first point
  // The compartments closed on all four sides are holes.
  std::vector<Profile2D::Contour> contours = {outline};
  for (std::size_t k = 0; k + 1 < across.size(); ++k) {
    for (std::size_t i = 0; i + 1 < along.size(); ++i) {
      const double x0 = across[k] + h;
      const double x1 = across[k + 1] - h;
      const double y0 = along[i] + h;
      const double y1 = along[i + 1] - h;
      contours.push_back({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
    }
  }
  return {Solid::plate(Profile2D(std::move(contours)), height).translated(0, 0, base)};
}

// The fillet and the ledge are built out to the outline and cut to the body less half a wall, so
// that they run into the walls and end inside them instead of meeting their faces flush: flush
// faces differ by rounding and leave slivers that no Boolean resolves cleanly, and touching faces
// are slow to settle. Inside the cavity they are exactly the quarter round and the 45° ledge; the
// parts in the walls merge with the walls. The cut also keeps them within the rounded outline,
// which the cavity's square corners leave with walls under about 1.1 mm.

Solid GridfinityBin::scoopFillet(const Parameters& parameters, const Metrics& m, const Solid& body) {
  const double r = parameters.scoopRadius.value;
  const double front = m.outerDepth / 2;
  const double floor = m.floorTop - parameters.floorThickness.value / 2;  // within the floor
  const Solid bar = Solid::box(m.outerWidth, r + front - m.innerDepth / 2, m.floorTop + r - floor)
                        .translated(0, (r - m.innerDepth / 2 - front) / 2, floor)
                        .intersection(body);
  const double length = m.outerWidth + 2;
  const Solid round = Solid::cylinder(r, length, Tessellation::standard)
                          .rotated(0, 90, 0)
                          .translated(-length / 2, r - m.innerDepth / 2, m.floorTop + r);
  return bar.subtracting(round);
}

Solid GridfinityBin::labelLedge(const Parameters& parameters, const Metrics& m, const Solid& body,
                                const PrintProfile& profile) {
  const double a = m.outerWidth / 2;
  const double b = m.innerDepth / 2;
  const double back = m.outerDepth / 2;
  const double c = m.lipBase - 1;
  const double d = parameters.labelTabDepth.value;
  const double nose = c - profile.minimumWall().value;
  // The front face from c down to the nose, then the underside's 45° plane through (b - d, nose)
  // and (b, nose - d), carried on to the outline.
  const double bottom = nose - d - (back - b);
  return Solid::hull(std::vector<Vector3D>{{-a, back, c},
                                           {-a, b - d, c},
                                           {-a, b - d, nose},
                                           {-a, back, bottom},
                                           {a, back, c},
                                           {a, b - d, c},
                                           {a, b - d, nose},
                                           {a, back, bottom}})
      .intersection(body);
}

Solid GridfinityBin::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  requireCount(parameters.unitsX, binUnits, "unitsX");
  requireCount(parameters.unitsY, binUnits, "unitsY");
  requireCount(parameters.unitsZ, heightUnitsRange, "unitsZ");
  requireCount(parameters.compartmentsX, binCompartments, "compartmentsX");
  requireCount(parameters.compartmentsY, binCompartments, "compartmentsY");

  const Metrics m = metrics(parameters);
  const double top = m.top();
  const double wall = parameters.wallThickness.value;
  const Profile2D outline =
      Profile2D::roundedRectangle(m.outerWidth, m.outerDepth, Grid::cornerRadius, Tessellation::standard);
  const std::vector<Point2D> cells = cellCentres(parameters);

  const Solid foot = gridfinityFoot();
  std::vector<Solid> feet;
  feet.reserve(cells.size());
  for (const Point2D& cell : cells) {
    feet.push_back(foot.translated(cell.x, cell.y, Millimeters::zero));
  }
  const Solid allFeet = Solid::union_(feet);

  const Solid body = Solid::extrude(outline, top - Grid::footHeight).translated(0, 0, Grid::footHeight);

  // Straight walls up to chamferBase, thickening at 45° to the lip's base, then the lip's inner face
  // up to a sharp edge on the outline; the last section clears the top.
  const auto inset = [&](double by) { return by == 0 ? outline : outline.offset(Millimeters(-by)); };
  std::vector<LoftSection> sections = {{inset(wall), m.floorTop}};
  // At the thickest wall the chamfer has no height: its base would repeat the lip's base.
  if (m.chamferBase != m.lipBase) {
    sections.push_back({inset(wall), m.chamferBase});
  }
  for (const Grid::Inset& lip : Grid::lipProfile) {
    sections.push_back({inset(lip.inset), m.lipBase + lip.z});
  }
  sections.push_back({inset(-1), top + 1});
  const Solid cavity = Solid::loft(sections);

  std::vector<Solid> additions = dividers(parameters, m);
  if (parameters.scoop || parameters.labelTab) {
    const Solid withinWalls = Solid::extrude(outline.offset(Millimeters(-wall / 2)), top - Grid::footHeight)
                                  .translated(0, 0, Grid::footHeight);
    if (parameters.scoop) {
      additions.push_back(scoopFillet(parameters, m, withinWalls));
    }
    if (parameters.labelTab) {
      additions.push_back(labelLedge(parameters, m, withinWalls, profile));
    }
  }

  std::vector<Solid> cutters;
  if (parameters.magnetHoles) {
    cutters = Grid::magnetHoles(cells, profile);
  }
  if (parameters.openFloor) {
    const double side = 2 * (magnetInnerEdge - profile.recommendedWall().value);
    const Solid window = Solid::extrude(
        Profile2D::roundedRectangle(side, side, windowCornerRadius, Tessellation::standard), m.floorTop + 2);
    for (const Point2D& cell : cells) {
      cutters.push_back(window.translated(cell.x, cell.y, Millimeters(-1)));
    }
  }

  const Solid shell = Solid::union_(std::vector<Solid>{allFeet, body}).subtracting(cavity);
  additions.insert(additions.begin(), shell);
  return Solid::union_(additions).subtracting(cutters);
}

}  // namespace zelto
