#include "ZeltoTemplates/Home/SpiralPortrait.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Building/Counts.hpp"
#include "ZeltoTemplates/Building/FeatureDimension.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"
#include "ZeltoTemplates/Model/TemplateError.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Severity = ValidationIssue::Severity;
using Contour = Profile2D::Contour;

using std::numbers::pi;
constexpr ClosedRange<std::int64_t> zoomRange{100, 400};
constexpr ClosedRange<std::int64_t> offsetRange{-100, 100};
// Shorter steps would only add triangles a nozzle cannot print.
constexpr double shortestStep = 0.5;
// Chords near the centre stay on the curve when no step turns further than this.
constexpr double widestStepAngle = pi / 16;
constexpr double thinnestBaselessLine = 1.2;
// The built outline strays at most this far from the sampled one: a twentieth of a nozzle's line,
// no more than slicers themselves drop when they simplify a path. Where the width holds steady
// one chord then spans several samples, which keeps a default portrait quick to rebuild and to
// draw.
constexpr double outlineTolerance = 0.02;
// The most samples one chord may span, so that checking a chord stays cheap.
constexpr std::size_t longestChord = 64;

struct Spiral {
  double spacing;
  double thetaMax;  // where the centreline ends, in radians from +x

  double radius(double theta) const { return spacing * (1 + theta / (2 * pi)); }
};

Spiral spiralOf(const SpiralPortrait::Parameters& parameters) {
  const double p = parameters.turnSpacing.value;
  const double outerRadius = parameters.diameter.value / 2 - p / 2;
  return {p, 2 * pi * (outerRadius / p - 1)};
}

SpiralPortrait::Framing framingOf(const SpiralPortrait::Parameters& parameters, const LuminanceGrid& image) {
  const double width = image.width();
  const double height = image.height();
  const double d = std::min(width, height) * 100 / static_cast<double>(parameters.zoom);
  return {width / 2 + static_cast<double>(parameters.offsetX) / 100 * (width - d) / 2,
          height / 2 - static_cast<double>(parameters.offsetY) / 100 * (height - d) / 2, d};
}

// The angles of the samples: every `step` mm of arc and never more than a sixteenth of a half
// turn apart, the last at the line's end; empty when they would exceed the sample limit.
std::vector<double> sampleAngles(const Spiral& spiral, double step) {
  const double b = spiral.spacing / (2 * pi);
  std::vector<double> angles{0};
  double theta = 0;
  while (true) {
    theta += std::min(step / std::hypot(spiral.radius(theta), b), widestStepAngle);
    if (theta >= spiral.thetaMax) {
      break;
    }
    if (static_cast<std::int64_t>(angles.size()) + 1 >= SpiralPortrait::maximumSamples) {
      return {};
    }
    angles.push_back(theta);
  }
  angles.push_back(spiral.thetaMax);
  return angles;
}

std::vector<double> sampleAngles(const Spiral& spiral) {
  // The angular cap alone needs this many samples; beyond the limit no step length helps.
  if (!(spiral.thetaMax > 0) || spiral.thetaMax / widestStepAngle + 2 > SpiralPortrait::maximumSamples) {
    throw GeometryError::invalidParameter("turnSpacing", "est trop petit pour le diamètre.");
  }
  const double p = spiral.spacing;
  const double outerRadius = spiral.radius(spiral.thetaMax);
  const double length = pi * (outerRadius * outerRadius - p * p) / p;
  double step = std::max(shortestStep, length / 16'000);
  // Each longer step shortens the count; the angular cap check above bounds the retries.
  for (std::vector<double> angles = sampleAngles(spiral, step);; angles = sampleAngles(spiral, step)) {
    if (!angles.empty()) {
      return angles;
    }
    step *= 1.05;
  }
}

}  // namespace

double SpiralPortrait::Parameters::lineBottom() const { return base ? baseThickness.value : 0; }

ParameterSchema SpiralPortrait::schema() {
  const char* portraitSection = "Portrait";
  const char* framingSection = "Cadrage";
  return ParameterSchema({
      ParameterField("diameter", "Diamètre", "Diamètre du disque.", Kind::length({40, 250}, 1, 120), portraitSection),
      ParameterField("turnSpacing", "Pas de la spirale", "Distance entre deux tours ; plus petit, plus de détails.",
                     Kind::length({1.2, 5}, 0.1, 2.5), portraitSection),
      ParameterField("lineHeight", "Hauteur du trait", "Hauteur de la spirale au-dessus du fond.",
                     Kind::length({0.4, 5}, 0.1, 1.2), portraitSection),
      ParameterField("base", "Fond", "Disque plein sous la spirale.", Kind::toggle(true), portraitSection),
      ParameterField("baseThickness", "Épaisseur du fond", "Épaisseur du disque sous la spirale.",
                     Kind::length({0.6, 5}, 0.1, 1.2), portraitSection, ParameterField::Visibility::enabled("base")),
      ParameterField("zoom", "Zoom", "Agrandissement de la photo, en pourcentage.", Kind::integer(zoomRange, 100),
                     framingSection),
      ParameterField("offsetX", "Décalage horizontal", "Déplace le cadre vers la droite, en pourcentage de la marge.",
                     Kind::integer(offsetRange, 0), framingSection),
      ParameterField("offsetY", "Décalage vertical", "Déplace le cadre vers le haut, en pourcentage de la marge.",
                     Kind::integer(offsetRange, 0), framingSection),
  });
}

std::vector<SpiralPortrait::Parameters> SpiralPortrait::examples() {
  return {
      {120, 2.5, 1.2, true, 1.2, 100, 0, 0},
      {80, 2, 1.6, false, 1.2, 150, 0, 20},
      {180, 3, 1, true, 1.6, 100, 0, 0},
  };
}

std::vector<ValidationIssue> SpiralPortrait::Parameters::validationIssues(const PrintProfile& profile) const {
  const double p = turnSpacing.value;
  const double layer = profile.layerHeight.value;
  std::vector<ValidationIssue> issues;
  if (p < 4 * profile.nozzleDiameter.value) {
    issues.push_back({"turnSpacing", "Spirale trop serrée pour la buse.", Severity::blocking});
  }
  if (diameter.value / (2 * p) - 1.5 < 8) {
    issues.push_back({"turnSpacing", "Moins de huit tours de spirale : portrait peu lisible.", Severity::warning});
  }
  if (lineHeight.value < 2 * layer) {
    issues.push_back({"lineHeight", "Trait plus bas que deux couches.", Severity::warning});
  }
  if (base && baseThickness.value < 2 * layer) {
    issues.push_back({"baseThickness", "Fond plus fin que deux couches.", Severity::warning});
  }
  if (!base && lineHeight.value < thinnestBaselessLine) {
    issues.push_back({"lineHeight", "Spirale sans fond de moins de 1,2 mm : fragile.", Severity::warning});
  }
  return issues;
}

LocalizedText SpiralPortrait::shortDescription(const Parameters& parameters) {
  return LocalizedText("Portrait en spirale Ø %@ mm", {formattedNumber(parameters.diameter.value)});
}

std::optional<Millimeters> SpiralPortrait::sectionPlane(const Parameters&, const PrintProfile&) {
  return Millimeters(0);
}

std::vector<FunctionalDimension> SpiralPortrait::dimensions(const Parameters& parameters, const PrintProfile&) {
  const double R = parameters.diameter.value / 2;
  const double b = parameters.lineBottom();
  // The first turn crosses the section plane x = 0 on +y a quarter turn after its start.
  const double firstCrossing = 1.25 * parameters.turnSpacing.value;
  std::vector<FunctionalDimension> dimensions{
      featureDimension({-R, 0, 0}, {R, 0, 0}, Axis::x, View::front, "diameter", FunctionalDimension::Symbol::diameter),
  };
  if (parameters.base) {
    dimensions.push_back(featureDimension({0, -R, 0}, {0, -R, b}, Axis::z, View::sectionB, "baseThickness"));
  }
  dimensions.push_back(featureDimension({0, firstCrossing, b}, {0, firstCrossing, b + parameters.lineHeight.value},
                                        Axis::z, View::sectionB, "lineHeight"));
  return dimensions;
}

LuminanceGrid SpiralPortrait::demoImage() {
  return LuminanceGrid::sampling(256, 256, [](double x, double y) {
    const auto inEllipse = [&](double cx, double cy, double rx, double ry) {
      const double u = (x - cx) / rx;
      const double v = (y - cy) / ry;
      return u * u + v * v <= 1;
    };
    const auto distance = [&](double cx, double cy) { return std::hypot(x - cx, y - cy); };
    if (distance(0.40, 0.47) <= 0.035 || distance(0.60, 0.47) <= 0.035) {
      return 0.10;  // eyes
    }
    if (std::abs(distance(0.5, 0.52) - 0.15) <= 0.018 && y >= 0.60) {
      return 0.20;  // mouth
    }
    if (inEllipse(0.5, 0.52, 0.24, 0.30)) {
      return 0.80;  // face
    }
    if (distance(0.5, 0.44) <= 0.31 && y <= 0.62) {
      return 0.15;  // hair
    }
    if (y >= 0.84 && inEllipse(0.5, 1.12, 0.46, 0.30)) {
      return 0.30;  // shoulders
    }
    return 0.92;
  });
}

std::optional<SpiralPortrait::Framing> SpiralPortrait::framing(const ParameterValues& values,
                                                               const LuminanceGrid& image) {
  Parameters parameters{};
  try {
    parameters = schema().completed(values).decode<Parameters>();
  } catch (const TemplateError&) {
    return std::nullopt;
  }
  if (!zoomRange.contains(parameters.zoom) || !offsetRange.contains(parameters.offsetX) ||
      !offsetRange.contains(parameters.offsetY)) {
    return std::nullopt;
  }
  return framingOf(parameters, image);
}

std::vector<SpiralPortrait::LineSample> SpiralPortrait::line(const Parameters& parameters, const LuminanceGrid& image,
                                                             const PrintProfile& profile) {
  requireCount(parameters.zoom, zoomRange, "zoom");
  requireCount(parameters.offsetX, offsetRange, "offsetX");
  requireCount(parameters.offsetY, offsetRange, "offsetY");
  const Spiral spiral = spiralOf(parameters);
  const std::vector<double> angles = sampleAngles(spiral);

  const Framing frame = framingOf(parameters, image);
  const double cellsPerMillimetre = frame.diameter / parameters.diameter.value;
  const auto luminanceAt = [&](double x, double y) {
    return image.luminance(frame.x + x * cellsPerMillimetre, frame.y - y * cellsPerMillimetre);
  };
  const double p = spiral.spacing;
  const double thinnest = profile.minimumWall().value;
  // Neighbouring turns always stay a nozzle width apart.
  const double widest = p - profile.nozzleDiameter.value;
  const double b = p / (2 * pi);

  std::vector<LineSample> samples;
  samples.reserve(angles.size());
  for (const double theta : angles) {
    const double r = spiral.radius(theta);
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const double x = r * c;
    const double y = r * s;
    const double speed = std::hypot(r, b);
    const double tx = (b * c - r * s) / speed;
    const double ty = (b * s + r * c) / speed;
    const double reach = p / 4;
    const double mean =
        (luminanceAt(x, y) + luminanceAt(x + reach * ty, y - reach * tx) + luminanceAt(x - reach * ty, y + reach * tx) +
         luminanceAt(x + reach * tx, y + reach * ty) + luminanceAt(x - reach * tx, y - reach * ty)) /
        5;
    samples.push_back({x, y, thinnest + (widest - thinnest) * (1 - mean)});
  }
  return samples;
}

namespace {

double distanceToSegment(const Point2D& point, const Point2D& from, const Point2D& to) {
  const double dx = to.x.value - from.x.value;
  const double dy = to.y.value - from.y.value;
  const double px = point.x.value - from.x.value;
  const double py = point.y.value - from.y.value;
  const double lengthSquared = dx * dx + dy * dy;
  const double t = lengthSquared > 0 ? std::clamp((px * dx + py * dy) / lengthSquared, 0.0, 1.0) : 0.0;
  return std::hypot(px - t * dx, py - t * dy);
}

// Whether the chord from `side[from]` to `side[to]` passes within the tolerance of every point
// between them.
bool chordHolds(const Contour& side, std::size_t from, std::size_t to) {
  for (std::size_t i = from + 1; i < to; ++i) {
    if (distanceToSegment(side[i], side[from], side[to]) > outlineTolerance) {
      return false;
    }
  }
  return true;
}

// One side of the line with the points dropped that a chord passes within the tolerance of; both
// ends stay.
Contour simplifiedSide(const Contour& side) {
  Contour kept;
  if (side.empty()) {
    return kept;
  }
  kept.push_back(side.front());
  std::size_t anchor = 0;
  while (anchor + 1 < side.size()) {
    std::size_t end = anchor + 1;
    while (end + 1 < side.size() && end + 1 - anchor <= longestChord && chordHolds(side, anchor, end + 1)) {
      ++end;
    }
    kept.push_back(side[end]);
    anchor = end;
  }
  return kept;
}

// The line's outline: its outer side from the inner end outwards, then its inner side back,
// counter-clockwise.
Contour outlineOf(const std::vector<SpiralPortrait::LineSample>& samples, double spacing) {
  const double b = spacing / (2 * pi);
  Contour outer;
  Contour inner;
  outer.reserve(samples.size());
  inner.reserve(samples.size());
  for (const SpiralPortrait::LineSample& sample : samples) {
    // The outward normal from the centreline's tangent at the sample's angle.
    const double r = std::hypot(sample.x, sample.y);
    const double c = sample.x / r;
    const double s = sample.y / r;
    const double speed = std::hypot(r, b);
    const double nx = (b * s + r * c) / speed;
    const double ny = -(b * c - r * s) / speed;
    const double half = sample.width / 2;
    outer.push_back({Millimeters(sample.x + half * nx), Millimeters(sample.y + half * ny)});
    inner.push_back({Millimeters(sample.x - half * nx), Millimeters(sample.y - half * ny)});
  }
  Contour outline = simplifiedSide(outer);
  const Contour innerKept = simplifiedSide(inner);
  outline.insert(outline.end(), innerKept.rbegin(), innerKept.rend());
  return outline;
}

using Triangles = std::vector<Solid::Triangle>;
using Vertices = std::vector<Solid::RingPoint>;

void addRing(Vertices& vertices, const Contour& contour, double z) {
  for (const Point2D& point : contour) {
    vertices.push_back({point.x.value, point.y.value, z});
  }
}

// The wall between a counter-clockwise ring of `count` vertices starting at `lower` and the same
// ring above it starting at `upper`, facing outwards.
void addWall(Triangles& triangles, std::uint32_t lower, std::uint32_t upper, std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t j = (i + 1) % count;
    triangles.push_back({lower + i, lower + j, upper + j});
    triangles.push_back({lower + i, upper + j, upper + i});
  }
}

// The disc with the line standing on it, built as one surface: the base's top face is the disc
// with the line's outline as a hole, so no Boolean has to find where the two meet. The vertices
// are shared by construction and kept in double precision, so nothing needs welding.
Solid lineOnBase(const Contour& outline, double radius, double baseThickness, double lineHeight) {
  const Contour disc = Profile2D::circle(Millimeters(radius), Tessellation::standard).normalizedWinding().contours[0];
  const auto m = static_cast<std::uint32_t>(disc.size());
  const auto n = static_cast<std::uint32_t>(outline.size());
  const double top = baseThickness + lineHeight;
  Vertices vertices;
  vertices.reserve(2 * (m + n));
  addRing(vertices, disc, 0);                 // 0 … m − 1
  addRing(vertices, disc, baseThickness);     // m … 2m − 1
  addRing(vertices, outline, baseThickness);  // 2m … 2m + n − 1
  addRing(vertices, outline, top);            // 2m + n … 2m + 2n − 1

  Triangles triangles;
  triangles.reserve(4 * (m + n));
  for (const Profile2D::Triangle& t : Profile2D(disc).triangulated()) {
    const auto corner = [&](int k) { return static_cast<std::uint32_t>(t[static_cast<std::size_t>(k)]); };
    triangles.push_back({corner(0), corner(2), corner(1)});  // the underside faces down
  }
  addWall(triangles, 0, m, m);
  const Contour hole(outline.rbegin(), outline.rend());
  for (const Profile2D::Triangle& t : Profile2D(std::vector<Contour>{disc, hole}).triangulated()) {
    Solid::Triangle face{};
    for (std::size_t k = 0; k < 3; ++k) {
      const auto index = static_cast<std::uint32_t>(t[k]);
      // The hole's points run backwards along the outline's ring.
      face[k] = index < m ? m + index : 2 * m + (n - 1 - (index - m));
    }
    triangles.push_back(face);
  }
  addWall(triangles, 2 * m, 2 * m + n, n);
  for (const Profile2D::Triangle& t : Profile2D(outline).triangulated()) {
    triangles.push_back({2 * m + n + static_cast<std::uint32_t>(t[0]), 2 * m + n + static_cast<std::uint32_t>(t[1]),
                         2 * m + n + static_cast<std::uint32_t>(t[2])});
  }
  return Solid::fromTriangles(vertices, triangles);
}

}  // namespace

Solid SpiralPortrait::makeSolid(const Parameters& parameters, const LuminanceGrid& image, const PrintProfile& profile) {
  const Contour outline = outlineOf(line(parameters, image, profile), parameters.turnSpacing.value);
  const double h = parameters.lineHeight.value;
  if (!parameters.base) {
    return Solid::extrude(Profile2D(outline), Millimeters(h));
  }
  return lineOnBase(outline, parameters.diameter.value / 2, parameters.baseThickness.value, h);
}

}  // namespace zelto
