#include "ZeltoExport/Drawings/PartMeasures.hpp"

#include <algorithm>
#include <cmath>

#include "ZeltoExport/Drawings/MaterialProbe.hpp"

namespace zelto {

namespace {

using Axis = FunctionalDimension::Axis;
using Contour = std::vector<PlanePoint>;

// Offsets that keep probing lines off the vertices and edges of typical parts.
constexpr double offsetY = 0.0137;
constexpr double offsetX = 0.0113;
constexpr double offsetZ = 0.0071;
constexpr double offFace = 0.01;
// Treatments larger than this are features of the part, not of its edges.
constexpr double largestTreatment = 20;
// The half-height inset of a quarter circle, against its full inset: 1 - √3 / 2.
constexpr double filletRatio = 0.1339745962155614;
constexpr double chamferRatio = 0.5;
constexpr double ratioTolerance = 0.06;
constexpr double lineFractions[] = {0.25, 0.75, 0.5, 0.4, 0.6};

double roundedTo(double value, double step) { return std::round(value / step) * step; }

std::optional<double> lastEnd(const std::vector<PartMeasures::Span>& spans) {
  return spans.empty() ? std::nullopt : std::optional<double>(spans.back().end);
}

double signedArea(const Contour& contour) {
  double sum = 0;
  for (std::size_t i = 0; i < contour.size(); ++i) {
    const PlanePoint& p = contour[i];
    const PlanePoint& q = contour[(i + 1) % contour.size()];
    sum += p.x * q.y - p.y * q.x;
  }
  return sum / 2;
}

struct Extremes {
  PlanePoint upperRight;
  PlanePoint lowerLeft;
};

Extremes extremesOf(const Contour& contour) {
  if (contour.empty()) {
    return {};
  }
  Extremes e{contour.front(), contour.front()};
  for (const PlanePoint& p : contour) {
    e.upperRight = {std::max(e.upperRight.x, p.x), std::max(e.upperRight.y, p.y)};
    e.lowerLeft = {std::min(e.lowerLeft.x, p.x), std::min(e.lowerLeft.y, p.y)};
  }
  return e;
}

double determinant3(const std::array<double, 3>& a, const std::array<double, 3>& b, const std::array<double, 3>& c) {
  return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
}

// The radius of the circle x² + y² + Dx + Ey + F = 0 fitted by least squares; nothing for fewer
// than 3 points, a singular fit or an imaginary circle.
std::optional<double> fittedRadius(const Contour& points) {
  if (points.size() < 3) {
    return std::nullopt;
  }
  std::array<std::array<double, 3>, 3> m{};
  std::array<double, 3> rhs{};
  for (const PlanePoint& p : points) {
    const std::array<double, 3> row = {p.x, p.y, 1};
    const double r2 = p.x * p.x + p.y * p.y;
    for (std::size_t i = 0; i < 3; ++i) {
      for (std::size_t j = 0; j < 3; ++j) {
        m[i][j] += row[i] * row[j];
      }
      rhs[i] -= r2 * row[i];
    }
  }
  const double d = determinant3(m[0], m[1], m[2]);
  if (!(std::abs(d) > 1e-12)) {
    return std::nullopt;
  }
  std::array<double, 3> solution{};
  for (std::size_t column = 0; column < 3; ++column) {
    auto replaced = m;
    for (std::size_t row = 0; row < 3; ++row) {
      replaced[row][column] = rhs[row];
    }
    solution[column] = determinant3(replaced[0], replaced[1], replaced[2]) / d;
  }
  const auto [dCoefficient, eCoefficient, fCoefficient] = solution;
  const double r2 = (dCoefficient * dCoefficient + eCoefficient * eCoefficient) / 4 - fCoefficient;
  return r2 > 0 ? std::optional<double>(std::sqrt(r2)) : std::nullopt;
}

// The rounding (or bevel) that replaces the contour's upper-right corner, if any.
std::optional<PartMeasures::Corner> roundedCorner(const Contour& contour) {
  const auto [c, low] = extremesOf(contour);
  std::optional<double> hx;
  std::optional<double> gy;
  for (const PlanePoint& p : contour) {
    if (std::abs(p.y - c.y) < 0.001) {
      hx = std::max(hx.value_or(p.x), p.x);
    }
    if (std::abs(p.x - c.x) < 0.001) {
      gy = std::max(gy.value_or(p.y), p.y);
    }
  }
  if (!hx || !gy) {
    return std::nullopt;
  }
  const double dx = c.x - *hx;
  const double dy = c.y - *gy;
  if (!(dx > 0.05 && std::abs(dx - dy) < 0.1 && dx < std::min(c.x - low.x, c.y - low.y) / 2 - 0.05)) {
    return std::nullopt;
  }
  Contour arc;
  for (const PlanePoint& p : contour) {
    if (p.x > *hx + 1e-6 && p.y > *gy + 1e-6) {
      arc.push_back(p);
    }
  }
  arc.push_back({*hx, c.y});
  arc.push_back({c.x, *gy});
  const double radius = fittedRadius(arc).value_or((dx + dy) / 2);
  return PartMeasures::Corner{roundedTo(radius, 0.05), c};
}

void measureCorners(const std::vector<std::vector<Point2D>>& contours, PartMeasures& measures) {
  std::vector<std::pair<Contour, double>> kept;
  for (const auto& contour : contours) {
    if (contour.size() <= 2) {
      continue;
    }
    Contour points;
    points.reserve(contour.size());
    for (const Point2D& p : contour) {
      points.push_back({p.x.value, p.y.value});
    }
    const double area = signedArea(points);
    kept.emplace_back(std::move(points), area);
  }
  const std::pair<Contour, double>* outer = nullptr;
  for (const auto& entry : kept) {
    if (entry.second > 0 && (outer == nullptr || entry.second > outer->second)) {
      outer = &entry;
    }
  }
  if (outer == nullptr) {
    return;
  }
  measures.outerCorner = roundedCorner(outer->first);
  const PlanePoint c = extremesOf(outer->first).upperRight;
  const Contour* inner = nullptr;
  double nearest = 0;
  for (const auto& [points, area] : kept) {
    const double distance = length(extremesOf(points).upperRight - c);
    if (area < 0 && (inner == nullptr || distance < nearest)) {
      inner = &points;
      nearest = distance;
    }
  }
  if (inner != nullptr) {
    measures.innerCorner = roundedCorner(*inner);
  }
}

// Probes of the part's right face along x at one y.
class RightFace {
 public:
  RightFace(const MaterialProbe& probe, double y) : probe_(probe), y_(y) {}

  std::optional<double> endAt(double z) const { return lastEnd(probe_.spans(Axis::x, {y_, z})); }

  // The bevel or rounding between the face, whose full-width x is `o`, and the horizontal face at
  // `faceZ`, measured towards `inward` (+1 up from the bottom, -1 down from the top).
  std::optional<PartMeasures::EdgeTreatment> treatment(double o, double faceZ, double inward, double halfHeight) const {
    const auto at = [&](double offset) { return endAt(faceZ + inward * offset); };
    const std::optional<double> q = at(offFace);
    if (!q || o - *q <= 0.05) {
      return std::nullopt;
    }
    double reach = std::min(halfHeight, largestTreatment);
    const std::optional<double> full = at(reach);
    if (!full || o - *full >= 0.005) {
      return std::nullopt;
    }
    double low = offFace;
    for (int round = 0; round < 30; ++round) {
      const double middle = (low + reach) / 2;
      const std::optional<double> end = at(middle);
      if (end && o - *end > 0.002) {
        low = middle;
      } else {
        reach = middle;
      }
    }
    const std::optional<double> half = at(reach / 2);
    if (!half) {
      return std::nullopt;
    }
    const double inset = (o - *q) * reach / std::max(reach - offFace, 1e-6);
    const double ratio = (o - *half) / inset;
    const bool atBottom = inward > 0;
    if (std::abs(ratio - chamferRatio) < ratioTolerance) {
      return PartMeasures::EdgeTreatment{PartMeasures::EdgeTreatment::Kind::chamfer, roundedTo(inset, 0.05),
                                         roundedTo(reach, 0.05), atBottom};
    }
    if (std::abs(ratio - filletRatio) < ratioTolerance) {
      const double size = roundedTo(reach, 0.05);
      return PartMeasures::EdgeTreatment{PartMeasures::EdgeTreatment::Kind::fillet, size, size, atBottom};
    }
    return std::nullopt;
  }

 private:
  const MaterialProbe& probe_;
  double y_;
};

// The first of the probing lines across the part that meets at least two spans.
template <class Probe>
std::optional<std::pair<double, std::vector<PartMeasures::Span>>> firstDividedLine(double low, double high,
                                                                                   double offset, Probe probe) {
  for (const double f : lineFractions) {
    const double at = low + f * (high - low) + offset;
    std::vector<PartMeasures::Span> spans = probe(at);
    if (spans.size() >= 2) {
      return std::make_pair(at, std::move(spans));
    }
  }
  return std::nullopt;
}

// Open containers: walls along a line across, a floor under the first gap, and no lid over it.
void measureContainer(const MaterialProbe& probe, const BoundingBox& box, double cutHeight, PartMeasures& measures) {
  const double z = cutHeight + offsetZ;
  const auto line = firstDividedLine(box.min.y.value, box.max.y.value, offsetY, [&](double y) {
    return probe.spans(Axis::x, {y, z});
  });
  if (!line) {
    return;
  }
  const auto& [lineY, spansX] = *line;
  const double a = spansX[0].end;
  const double b = spansX[1].start;
  std::vector<PartMeasures::Span> under;
  for (const double g : {0.25, 0.5, 0.75}) {
    const std::vector<PartMeasures::Span> spans = probe.spans(Axis::z, {a + (b - a) * g, lineY});
    if (spans.size() != 1) {
      return;
    }
    under.push_back(spans.front());
  }
  const double z0 = box.min.z.value;
  double thinnest = under.front().end - under.front().start;
  double thickest = thinnest;
  bool onBottom = true;
  for (const PartMeasures::Span& span : under) {
    thinnest = std::min(thinnest, span.end - span.start);
    thickest = std::max(thickest, span.end - span.start);
    onBottom = onBottom && std::abs(span.start - z0) <= 0.01;
  }
  if (onBottom && thickest - thinnest < 0.05) {
    measures.floor = thinnest;
  }
  measures.lineY = lineY;
  measures.spansX = spansX;
  if (const auto across = firstDividedLine(box.min.x.value, box.max.x.value, offsetX, [&](double x) {
        return probe.spans(Axis::y, {x, z});
      })) {
    measures.spansY = across->second;
  }
  measures.isContainer = true;
}

std::vector<double> roundedUnique(const std::vector<double>& values) {
  std::vector<double> result;
  for (const double value : values) {
    const double rounded = roundedTo(value, 0.1);
    if (std::find(result.begin(), result.end(), rounded) == result.end()) {
      result.push_back(rounded);
    }
  }
  std::sort(result.begin(), result.end());
  return result;
}

double width(const PartMeasures::Span& span) { return span.end - span.start; }

}  // namespace

PartMeasures PartMeasures::measure(const Mesh& mesh, const std::vector<std::vector<Point2D>>& contours,
                                   double cutHeight) {
  PartMeasures measures;
  const std::optional<BoundingBox> box = mesh.boundingBox();
  if (!box) {
    return measures;
  }
  measureCorners(contours, measures);
  const MaterialProbe probe(mesh);
  const double y = (box->min.y.value + box->max.y.value) / 2 + offsetY;
  const RightFace face(probe, y);
  if (const std::optional<double> o = face.endAt(cutHeight + offsetZ)) {
    const double z0 = box->min.z.value;
    const double z1 = box->max.z.value;
    const double halfHeight = (z1 - z0) / 2;
    measures.bottomEdge = face.treatment(*o, z0, 1, halfHeight);
    measures.topEdge = face.treatment(*o, z1, -1, halfHeight);
  }
  measureContainer(probe, *box, cutHeight, measures);
  return measures;
}

std::vector<PartMeasures::Span> PartMeasures::materialSpans(Axis axis, const std::vector<Triangle>& triangles,
                                                            PlanePoint point) {
  return MaterialProbe(triangles).spans(axis, point);
}

std::vector<double> PartMeasures::wallThicknesses() const {
  std::vector<double> widths;
  for (const std::vector<Span>* spans : {&spansX, &spansY}) {
    if (!spans->empty()) {
      widths.push_back(width(spans->front()));
      widths.push_back(width(spans->back()));
    }
  }
  return roundedUnique(widths);
}

std::vector<double> PartMeasures::dividerThicknesses() const {
  std::vector<double> widths;
  for (const std::vector<Span>* spans : {&spansX, &spansY}) {
    for (std::size_t i = 1; i + 1 < spans->size(); ++i) {
      widths.push_back(width((*spans)[i]));
    }
  }
  return roundedUnique(widths);
}

}  // namespace zelto
