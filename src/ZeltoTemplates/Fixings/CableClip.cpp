#include "ZeltoTemplates/Fixings/CableClip.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoTemplates/Building/Counts.hpp"
#include "ZeltoTemplates/Building/FacetedSolid.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"
#include "ZeltoTemplates/Building/ScrewSizeOptions.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;

ParameterSchema CableClip::schema() {
  return ParameterSchema({
      ParameterField("cableDiameter", "Diamètre du câble", "Diamètre extérieur d'un câble.",
                     Kind::length({2, 30}, 0.5, 6), "Câbles"),
      ParameterField("cableCount", "Nombre de câbles", "Câbles côte à côte, un arceau chacun.",
                     Kind::integer({1, mostCables}, 1), "Câbles"),
      ParameterField("thickness", "Épaisseur", "Épaisseur des arceaux et de la patte.", Kind::length({1.2, 5}, 0.2, 2),
                     "Dimensions"),
      ParameterField("width", "Largeur", "Largeur de la bande, le long du câble.", Kind::length({6, 30}, 1, 10),
                     "Dimensions"),
      ParameterField("screwSize", "Vis", "Diamètre de la vis de fixation.", Kind::choice(screwSizeOptions(), "M3"),
                     "Fixation"),
  });
}

std::vector<CableClip::Parameters> CableClip::examples() {
  return {
      {6, 1, 2, 10, MetricSize::m3},
      {4, 4, 1.6, 8, MetricSize::m3},
      {12, 1, 3, 15, MetricSize::m4},
  };
}

Millimeters CableClip::Parameters::holeDiameter() const {
  return ReferenceTables::clearanceHole(screwSize, ClearanceSeries::medium);
}

std::vector<ValidationIssue> CableClip::Parameters::validationIssues(const PrintProfile& profile) const {
  // Two nozzle lines on each side of the hole, across the band.
  if (width < holeDiameter() + 2 * profile.minimumWall()) {
    return {{"width", "Serre-câble trop étroit pour le trou de vis.", ValidationIssue::Severity::blocking}};
  }
  if (holeLeavesNoWallBetweenFlats(width, holeDiameter(), profile)) {
    return {{"width", "Serre-câble percé par le trou compensé.", ValidationIssue::Severity::blocking}};
  }
  return {};
}

LocalizedText CableClip::shortDescription(const Parameters& parameters) {
  return LocalizedText("Serre-câble %lld × Ø %@ mm",
                       {std::to_string(parameters.cableCount), formattedNumber(parameters.cableDiameter.value)});
}

namespace {

// The clip's measures in its mounting frame: x across the cables, y along them, z up from the
// mounting face.
struct ClipMeasures {
  double r;      // a channel's radius
  double t;      // thickness
  double w;      // band width
  double tab;    // the screw tab's length, from x = -tab to 0
  double pitch;  // from one arch's axis to the next
  std::int64_t arches;

  double axis(std::int64_t i) const { return r + t + static_cast<double>(i) * pitch; }
};

// The clip as Booleans make it: the tab, each arch on its base and the foot, less the channels and
// the screw hole. For a thickness above the channel's radius, where the foot rises into the last
// arch's outer curve and the drawn section does not hold.
Solid clipByBooleans(const ClipMeasures& m, Millimeters hole, const PrintProfile& profile) {
  const Millimeters r(m.r);
  const Millimeters t(m.t);
  const Millimeters w(m.w);
  const Millimeters tab(m.tab);
  const Degrees none(0.0);
  std::vector<Solid> body = {Solid::box(tab, w, t).translated(-tab / 2, 0, 0)};
  std::vector<Solid> channels;
  // Cylinders along +y, from y = 0.
  const Solid arch = Solid::cylinder(r + t, w, Tessellation::standard).rotated(Degrees(-90.0), none, none);
  const Solid channel = Solid::cylinder(r, w + 2, Tessellation::standard).rotated(Degrees(-90.0), none, none);
  // Keeps the arch above the mounting face; wider and longer than the arch so that only its
  // floor cuts.
  const Solid aboveFace = Solid::box(2 * (r + t) + 2, w + 2, 2 * r + t + 2);
  for (std::int64_t i = 0; i < m.arches; ++i) {
    const Millimeters x(m.axis(i));
    body.push_back(Solid::box(2 * (r + t), w, r).translated(x, 0, 0));
    body.push_back(arch.translated(x, -w / 2, r).intersection(aboveFace.translated(x, 0, 0)));
    channels.push_back(channel.translated(x, -w / 2 - 1, r));
    // Opens the channel through the mounting face.
    channels.push_back(Solid::box(2 * r, w + 2, r + 0.01).translated(x, 0, -0.01));
  }
  // Under the last arch's outer leg, reaching t beyond it.
  body.push_back(Solid::box(2 * t, w, t).translated(m.axis(m.arches - 1) + r + t, 0, 0));
  return Solid::union_(body).subtracting(channels).subtracting(
      compensatedHole(hole, t + 2, profile).translated(-tab / 2, 0, 0));
}

Point2D clipPoint(double x, double z) { return {Millimeters(x), Millimeters(z)}; }

// The vertices of the upper half of the cylinder of `radius` on the axis (x, z) = (`axis`, `height`),
// from angle 0 (on the right) to 180°: those of the standard tessellation, the quarter turns exact.
std::vector<Point2D> clipUpperArc(double axis, double height, double radius) {
  const std::int64_t n = Tessellation::standard.segmentsForRadius(Millimeters(radius));
  std::vector<Point2D> arc;
  for (std::int64_t j = 0; 2 * j <= n; ++j) {
    if (j == 0) {
      arc.push_back(clipPoint(axis + radius, height));
    } else if (4 * j == n) {
      arc.push_back(clipPoint(axis, height + radius));
    } else if (2 * j == n) {
      arc.push_back(clipPoint(axis - radius, height));
    } else {
      const double theta = 2 * std::numbers::pi * static_cast<double>(j) / static_cast<double>(n);
      arc.push_back(clipPoint(axis + radius * std::cos(theta), height + radius * std::sin(theta)));
    }
  }
  return arc;
}

// The clip's section across the cables, counter-clockwise: the tab, the arches on their shared legs
// with the channels open through the mounting face, the foot. Neighbouring arches' outer curves
// meet above their shared leg, halfway between their axes.
Profile2D::Contour clipSection(const ClipMeasures& m) {
  const double r = m.r;
  const double t = m.t;
  const double last = m.axis(m.arches - 1);
  Profile2D::Contour section = {clipPoint(-m.tab, 0), clipPoint(0, 0)};
  for (std::int64_t i = 0; i < m.arches; ++i) {
    const double x = m.axis(i);
    section.push_back(clipPoint(x - r, 0));
    const std::vector<Point2D> inner = clipUpperArc(x, r, r);
    section.insert(section.end(), inner.rbegin(), inner.rend());
    section.push_back(clipPoint(x + r, 0));
  }
  section.push_back(clipPoint(last + r + 2 * t, 0));
  section.push_back(clipPoint(last + r + 2 * t, t));
  section.push_back(clipPoint(last + r + t, t));
  for (std::int64_t i = m.arches - 1; i >= 0; --i) {
    const double x = m.axis(i);
    const double right = i + 1 < m.arches ? x + m.pitch / 2 : std::numeric_limits<double>::infinity();
    const double left = i > 0 ? x - m.pitch / 2 : -std::numeric_limits<double>::infinity();
    const std::vector<Point2D> outer = clipUpperArc(x, r, r + t);
    for (std::size_t j = 0; j < outer.size(); ++j) {
      const double u = outer[j].x.value;
      if (u < right && u > left) {
        section.push_back(outer[j]);
      } else if (u <= left && j > 0 && outer[j - 1].x.value > left) {
        // The valley with the arch on the left, where both curves cross the line between them.
        const Point2D& a = outer[j - 1];
        const double f = (left - a.x.value) / (u - a.x.value);
        section.push_back(clipPoint(left, a.y.value + (outer[j].y - a.y).value * f));
      }
    }
  }
  section.push_back(clipPoint(0, t));
  section.push_back(clipPoint(-m.tab, t));
  // A thickness equal to the radius puts the legs' tops on the tab's and the foot's.
  section.erase(std::unique(section.begin(), section.end()), section.end());
  return section;
}

// The clip drawn face by face: its section at both ends of the band and swept along it, the tab's
// faces carrying the screw hole. No Boolean.
Solid drawnClip(const ClipMeasures& m, const Profile2D& hole) {
  const FacetedSolid::Frame across{{1, 0, 0}, {0, 0, 1}};  // (x, z), depth -y
  const FacetedSolid::Frame& flat = FacetedSolid::horizontal;
  const Profile2D::Contour section = clipSection(m);
  const Profile2D screwHole = FacetedSolid::reversed(hole.translated(Millimeters(-m.tab / 2), Millimeters(0)));
  const double half = m.w / 2;
  FacetedSolid clip;
  clip.addFace(across, Profile2D(section), -half, false);
  clip.addFace(across, Profile2D(section), half, true);
  // The tab's bottom and top are the first edge and the last of the section.
  for (std::size_t i = 1; i + 2 < section.size(); ++i) {
    clip.addWall(across, section[i], section[i + 1], -half, half);
  }
  clip.addWall(across, section.back(), section.front(), -half, half);
  const Profile2D::Contour tab = {clipPoint(-m.tab, -half), clipPoint(0, -half), clipPoint(0, half),
                                  clipPoint(-m.tab, half)};
  const Profile2D tabFace = FacetedSolid::joined({Profile2D(tab), screwHole});
  clip.addFace(flat, tabFace, 0, false);
  clip.addFace(flat, tabFace, m.t, true);
  clip.addWalls(flat, screwHole, 0, m.t);
  return clip.solid();
}

}  // namespace

Solid CableClip::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  // The form offers 1...6; any other count would ask for no arch or an unbounded row.
  requireCount(parameters.cableCount, {1, mostCables}, "cableCount");
  // Built on the mounting face z = 0: x across the cables, y along them.
  const Millimeters d = parameters.cableDiameter;
  const Millimeters t = parameters.thickness;
  const Millimeters w = parameters.width;
  const Millimeters hole = parameters.holeDiameter();
  const ClipMeasures m{(d / 2).value, t.value, w.value, (4 * t + hole).value, (d + t).value, parameters.cableCount};
  const double reach = holeReach(hole, profile).value;
  const bool drawable = m.r > 0 && m.t > 0 && m.t <= m.r && m.w > 0 && reach < m.tab / 2 && reach < m.w / 2;
  const Solid clip = drawable ? drawnClip(m, roundHoleSection(hole, profile)) : clipByBooleans(m, hole, profile);
  // Upright on one edge of the band: the mounting frame's y becomes z.
  const Degrees none(0.0);
  return clip.rotated(Degrees(90.0), none, none).translated(0, 0, w / 2);
}

}  // namespace zelto
