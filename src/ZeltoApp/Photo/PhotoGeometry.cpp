#include "ZeltoApp/Photo/PhotoGeometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace zelto {

namespace photoGeometry {

PhotoPoint minus(PhotoPoint a, PhotoPoint b) { return {a.x - b.x, a.y - b.y}; }
double cross(PhotoPoint a, PhotoPoint b) { return a.x * b.y - a.y * b.x; }
double dot(PhotoPoint a, PhotoPoint b) { return a.x * b.x + a.y * b.y; }
double distance(PhotoPoint a, PhotoPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The points of the contour along the middle of the side from `start` to `end`, close to it.
PhotoPolygon sidePoints(std::span<const PhotoPoint> contour, PhotoPoint start, PhotoPoint end) {
  const double length = distance(start, end);
  const PhotoPoint along{(end.x - start.x) / length, (end.y - start.y) / length};
  const PhotoPoint across{-along.y, along.x};
  PhotoPolygon result;
  for (const PhotoPoint& point : contour) {
    const PhotoPoint offset = minus(point, start);
    const double position = dot(along, offset);
    if (position > 0.2 * length && position < 0.8 * length && std::abs(dot(across, offset)) < 0.08 * length) {
      result.push_back(point);
    }
  }
  return result;
}

// The contour that traces the card: area and centre closest to the quadrilateral's, if close enough.
const PhotoPolygon* matchingContour(const CardCorners& corners, std::span<const PhotoPolygon> contours) {
  const PhotoPoint centre = meanPoint(corners);
  const double area = std::abs(signedArea(corners));
  const PhotoPolygon* best = nullptr;
  double bestScore = 0;
  for (const PhotoPolygon& contour : contours) {
    if (contour.size() <= 15) {
      continue;
    }
    const double score =
        std::abs(std::abs(signedArea(contour)) - area) / area + distance(meanPoint(contour), centre) / std::sqrt(area);
    if (best == nullptr || score < bestScore) {
      best = &contour;
      bestScore = score;
    }
  }
  return best != nullptr && bestScore < 0.15 ? best : nullptr;
}

PhotoPoint rotatedBack(PhotoPoint point, double cosine, double sine) {
  return {point.x * cosine + point.y * sine, -point.x * sine + point.y * cosine};
}

// Per-axis smallest and largest values, skipping values that are not numbers.
struct Extent {
  PhotoPoint min{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  PhotoPoint max{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};

  void add(PhotoPoint point) {
    min = {std::fmin(min.x, point.x), std::fmin(min.y, point.y)};
    max = {std::fmax(max.x, point.x), std::fmax(max.y, point.y)};
  }
};

}  // namespace photoGeometry

PhotoPoint meanPoint(std::span<const PhotoPoint> points) {
  PhotoPoint sum;
  for (const PhotoPoint& point : points) {
    sum.x += point.x;
    sum.y += point.y;
  }
  const auto count = static_cast<double>(points.size());
  return {sum.x / count, sum.y / count};
}

FittedLine fittedLine(std::span<const PhotoPoint> points) {
  const PhotoPoint centre = meanPoint(points);
  double sxx = 0;
  double syy = 0;
  double sxy = 0;
  for (const PhotoPoint& point : points) {
    const PhotoPoint d{point.x - centre.x, point.y - centre.y};
    sxx += d.x * d.x;
    syy += d.y * d.y;
    sxy += d.x * d.y;
  }
  const double theta = 0.5 * std::atan2(2 * sxy, sxx - syy);
  return {centre, {std::cos(theta), std::sin(theta)}};
}

double signedArea(std::span<const PhotoPoint> points) {
  if (points.size() < 3) {
    return 0;
  }
  double sum = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const PhotoPoint& a = points[i];
    const PhotoPoint& b = points[(i + 1) % points.size()];
    sum += a.x * b.y - a.y * b.x;
  }
  return 0.5 * sum;
}

CardCorners refinedCardCorners(const CardCorners& corners, std::span<const PhotoPolygon> contours) {
  using namespace photoGeometry;
  const PhotoPolygon* contour = matchingContour(corners, contours);
  if (contour == nullptr) {
    return corners;
  }
  std::array<FittedLine, 4> lines;
  for (std::size_t side = 0; side < 4; ++side) {
    const PhotoPolygon points = sidePoints(*contour, corners[side], corners[(side + 1) % 4]);
    if (points.size() < 4) {
      return corners;
    }
    lines[side] = fittedLine(points);
  }
  const double reach = 0.05 * distance(corners[0], corners[1]);
  CardCorners refined;
  for (std::size_t k = 0; k < 4; ++k) {
    const FittedLine& first = lines[(k + 3) % 4];
    const FittedLine& second = lines[k];
    const double denominator = cross(first.direction, second.direction);
    if (!(std::abs(denominator) > 1e-9)) {
      return corners;
    }
    const double t = cross(minus(second.point, first.point), second.direction) / denominator;
    refined[k] = {first.point.x + first.direction.x * t, first.point.y + first.direction.y * t};
    if (!(distance(refined[k], corners[k]) < reach)) {
      return corners;
    }
  }
  return refined;
}

std::optional<std::array<double, 8>> solveLinearSystem(std::array<std::array<double, 9>, 8> rows) {
  constexpr std::size_t size = 8;
  for (std::size_t i = 0; i < size; ++i) {
    std::size_t pivotRow = i;
    for (std::size_t row = i + 1; row < size; ++row) {
      if (std::abs(rows[row][i]) > std::abs(rows[pivotRow][i])) {
        pivotRow = row;
      }
    }
    std::swap(rows[i], rows[pivotRow]);
    const double pivot = rows[i][i];
    if (!(std::abs(pivot) > 1e-12)) {
      return std::nullopt;
    }
    for (std::size_t column = i; column <= size; ++column) {
      rows[i][column] /= pivot;
    }
    for (std::size_t row = 0; row < size; ++row) {
      const double factor = rows[row][i];
      if (row == i || factor == 0) {
        continue;
      }
      for (std::size_t column = i; column <= size; ++column) {
        rows[row][column] -= factor * rows[i][column];
      }
    }
  }
  std::array<double, 8> solution;
  for (std::size_t j = 0; j < size; ++j) {
    solution[j] = rows[j][size];
  }
  return solution;
}

std::optional<CardMap> CardMap::fromCorners(const CardCorners& pixelCorners) {
  using photoGeometry::distance;
  const bool landscape = distance(pixelCorners[0], pixelCorners[1]) >= distance(pixelCorners[1], pixelCorners[2]);
  const CardSize size = landscape ? CardSize{cardLongSide, cardShortSide} : CardSize{cardShortSide, cardLongSide};
  const std::array<PhotoPoint, 4> targets{PhotoPoint{0, 0}, PhotoPoint{size.length, 0},
                                          PhotoPoint{size.length, size.height}, PhotoPoint{0, size.height}};
  std::array<std::array<double, 9>, 8> rows;
  for (std::size_t i = 0; i < 4; ++i) {
    const auto [x, y] = pixelCorners[i];
    const auto [X, Y] = targets[i];
    rows[2 * i] = {x, y, 1, 0, 0, 0, -x * X, -y * X, X};
    rows[2 * i + 1] = {0, 0, 0, x, y, 1, -x * Y, -y * Y, Y};
  }
  const std::optional<std::array<double, 8>> solution = solveLinearSystem(rows);
  if (!solution) {
    return std::nullopt;
  }
  return CardMap(*solution, size, pixelCorners[0]);
}

CardMap::CardMap(std::array<double, 8> coefficients, CardSize size, PhotoPoint cardCorner)
    : h_(coefficients), size_(size), cardDenominatorPositive_(denominator(cardCorner) > 0) {}

PhotoPoint CardMap::operator()(PhotoPoint pixel) const {
  const double d = denominator(pixel);
  return {(h_[0] * pixel.x + h_[1] * pixel.y + h_[2]) / d, (h_[3] * pixel.x + h_[4] * pixel.y + h_[5]) / d};
}

bool CardMap::isInFront(PhotoPoint pixel) const {
  const double d = denominator(pixel);
  return cardDenominatorPositive_ ? d > 0 : d < 0;
}

PhotoPolygon douglasPeucker(std::span<const PhotoPoint> points, double tolerance) {
  if (points.size() < 3) {
    return PhotoPolygon(points.begin(), points.end());
  }
  // Each stretch either keeps only its ends or splits at its farthest point; the kept points are
  // the ends of every stretch, in their original order.
  std::vector<bool> kept(points.size(), false);
  kept.front() = true;
  kept.back() = true;
  std::vector<std::pair<std::size_t, std::size_t>> stretches{{0, points.size() - 1}};
  while (!stretches.empty()) {
    const auto [first, last] = stretches.back();
    stretches.pop_back();
    if (last - first < 2) {
      continue;
    }
    const PhotoPoint a = points[first];
    const PhotoPoint b = points[last];
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    double farthest = 0;
    std::size_t split = first;
    for (std::size_t i = first + 1; i < last; ++i) {
      const PhotoPoint p = points[i];
      const double d = chord != 0 ? std::abs((b.x - a.x) * (a.y - p.y) - (b.y - a.y) * (a.x - p.x)) / chord
                                  : std::hypot(p.x - a.x, p.y - a.y);
      if (d > farthest) {
        farthest = d;
        split = i;
      }
    }
    if (tolerance < farthest) {
      kept[split] = true;
      stretches.emplace_back(first, split);
      stretches.emplace_back(split, last);
    }
  }
  PhotoPolygon result;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (kept[i]) {
      result.push_back(points[i]);
    }
  }
  return result;
}

PhotoPolygon closedDouglasPeucker(std::span<const PhotoPoint> points, double tolerance) {
  if (points.empty()) {
    return {};
  }
  std::size_t farthestIndex = 0;
  double farthest = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double d = photoGeometry::distance(points[i], points[0]);
    if (d > farthest) {
      farthest = d;
      farthestIndex = i;
    }
  }
  PhotoPolygon result = douglasPeucker(points.first(farthestIndex + 1), tolerance);
  PhotoPolygon back(points.begin() + static_cast<std::ptrdiff_t>(farthestIndex), points.end());
  back.push_back(points[0]);
  const PhotoPolygon second = douglasPeucker(back, tolerance);
  if (second.size() > 2) {
    result.insert(result.end(), second.begin() + 1, second.end() - 1);
  }
  return result;
}

PhotoPolygon simplified(std::span<const PhotoPoint> points, double tolerance) {
  if (points.size() < 4) {
    return PhotoPolygon(points.begin(), points.end());
  }
  PhotoPolygon result = closedDouglasPeucker(points, tolerance);
  if (result.size() < 3) {
    return PhotoPolygon(points.begin(), points.end());
  }
  return result;
}

PhotoPolygon convexHull(std::span<const PhotoPoint> points) {
  PhotoPolygon sorted(points.begin(), points.end());
  std::sort(sorted.begin(), sorted.end(),
            [](const PhotoPoint& a, const PhotoPoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (sorted.size() <= 2) {
    return sorted;
  }
  const auto chain = [](auto begin, auto end) {
    PhotoPolygon result;
    for (auto it = begin; it != end; ++it) {
      const PhotoPoint p = *it;
      while (result.size() >= 2) {
        const PhotoPoint& last = result[result.size() - 1];
        const PhotoPoint& before = result[result.size() - 2];
        if (photoGeometry::cross(photoGeometry::minus(last, before), photoGeometry::minus(p, before)) > 0) {
          break;
        }
        result.pop_back();
      }
      result.push_back(p);
    }
    result.pop_back();
    return result;
  };
  PhotoPolygon hull = chain(sorted.begin(), sorted.end());
  const PhotoPolygon upper = chain(sorted.rbegin(), sorted.rend());
  hull.insert(hull.end(), upper.begin(), upper.end());
  return hull;
}

MinimumAreaRectangle minimumAreaRectangle(std::span<const PhotoPoint> points) {
  const PhotoPolygon hull = convexHull(points);
  std::optional<MinimumAreaRectangle> best;
  double bestArea = 0;
  for (std::size_t i = 0; i < hull.size(); ++i) {
    const PhotoPoint edge = photoGeometry::minus(hull[(i + 1) % hull.size()], hull[i]);
    if (edge.x == 0 && edge.y == 0) {
      continue;
    }
    const double theta = std::atan2(edge.y, edge.x);
    const double cosine = std::cos(theta);
    const double sine = std::sin(theta);
    photoGeometry::Extent extent;
    for (const PhotoPoint& point : hull) {
      extent.add(photoGeometry::rotatedBack(point, cosine, sine));
    }
    const double ex = extent.max.x - extent.min.x;
    const double ey = extent.max.y - extent.min.y;
    if (!best || ex * ey < bestArea) {
      best = MinimumAreaRectangle{ex, ey, theta};
      bestArea = ex * ey;
    }
  }
  MinimumAreaRectangle result = best.value_or(MinimumAreaRectangle{});
  if (result.length < result.width) {
    std::swap(result.length, result.width);
    result.angle += std::numbers::pi / 2;
  }
  return result;
}

PhotoPolygon aligned(std::span<const PhotoPoint> points, double angle) {
  const double cosine = std::cos(angle);
  const double sine = std::sin(angle);
  PhotoPolygon result;
  result.reserve(points.size());
  photoGeometry::Extent extent;
  for (const PhotoPoint& point : points) {
    result.push_back(photoGeometry::rotatedBack(point, cosine, sine));
    extent.add(result.back());
  }
  const PhotoPoint centre{(extent.min.x + extent.max.x) / 2, (extent.min.y + extent.max.y) / 2};
  for (PhotoPoint& point : result) {
    point = photoGeometry::minus(point, centre);
  }
  return result;
}

}  // namespace zelto
