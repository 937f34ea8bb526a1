#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace zelto {

// A point of a photo's pixel frame or of the card's millimetre frame.
struct PhotoPoint {
  double x = 0;
  double y = 0;

  friend bool operator==(const PhotoPoint&, const PhotoPoint&) = default;
};

using PhotoPolygon = std::vector<PhotoPoint>;

// A card's four corners: bottom-left, bottom-right, top-right, top-left.
using CardCorners = std::array<PhotoPoint, 4>;

// A bank card's sides in millimetres.
inline constexpr double cardLongSide = 85.6;
inline constexpr double cardShortSide = 53.98;

// The card's sides as it lies in the photo: `length` along its bottom edge.
struct CardSize {
  double length = cardLongSide;
  double height = cardShortSide;

  friend bool operator==(const CardSize&, const CardSize&) = default;
};

// The mean of the points, which must not be empty.
PhotoPoint meanPoint(std::span<const PhotoPoint> points);

// A line through `point` along the unit vector `direction`.
struct FittedLine {
  PhotoPoint point;
  PhotoPoint direction;
};

// The total least-squares line through the points, which must not be empty: the principal axis of
// their scatter.
FittedLine fittedLine(std::span<const PhotoPoint> points);

// Half the cyclic sum of x_i·y_{i+1} − y_i·x_{i+1}: positive counter-clockwise, 0 below 3 points.
double signedArea(std::span<const PhotoPoint> points);

// The card's corners moved onto lines fitted through the middle of its sides, as traced by the
// contour that best matches the card. The detected corners come back unchanged when no contour
// matches, a side has too few points, two sides are nearly parallel or a corner would move too far.
CardCorners refinedCardCorners(const CardCorners& corners, std::span<const PhotoPolygon> contours);

// Gauss–Jordan elimination with partial pivoting of 8 equations in 8 unknowns, each row ending with
// its right-hand side. Nothing when a pivot is 1e-12 or smaller: the system defines no single map.
std::optional<std::array<double, 8>> solveLinearSystem(std::array<std::array<double, 9>, 8> rows);

// The projective map from the photo's pixel frame to the card's millimetre frame, whose origin is
// the card's bottom-left corner.
class CardMap {
 public:
  // Nothing when the corners cannot define a map (three of them on one line, for instance).
  static std::optional<CardMap> fromCorners(const CardCorners& pixelCorners);

  PhotoPoint operator()(PhotoPoint pixel) const;
  // Whether the pixel lies on the card's side of the horizon of the card's plane: beyond it, or on
  // it, the map has no meaning for things lying on that plane.
  bool isInFront(PhotoPoint pixel) const;
  const CardSize& cardSize() const { return size_; }
  const std::array<double, 8>& coefficients() const { return h_; }

 private:
  CardMap(std::array<double, 8> coefficients, CardSize size, PhotoPoint cardCorner);
  double denominator(PhotoPoint pixel) const { return h_[6] * pixel.x + h_[7] * pixel.y + 1; }

  std::array<double, 8> h_;
  CardSize size_;
  bool cardDenominatorPositive_ = true;
};

// Douglas–Peucker simplification of an open polyline: the end points are kept, and every point
// farther than `tolerance` from the chord of its stretch splits it. Iterative, so that contours of
// any length fit in a worker thread's stack.
PhotoPolygon douglasPeucker(std::span<const PhotoPoint> points, double tolerance);

// The closed outline cut at point 0 and at the point farthest from it, each half simplified. May
// keep fewer than 3 points.
PhotoPolygon closedDouglasPeucker(std::span<const PhotoPoint> points, double tolerance);

// The simplified closed outline; the outline itself when it has fewer than 4 points or when its
// simplification would keep fewer than 3.
PhotoPolygon simplified(std::span<const PhotoPoint> points, double tolerance);

// Counter-clockwise convex hull by the monotone chain; collinear points are dropped.
PhotoPolygon convexHull(std::span<const PhotoPoint> points);

// The smallest rectangle around the points: its sides (length ≥ width) and the direction of its
// long side in radians.
struct MinimumAreaRectangle {
  double length = 0;
  double width = 0;
  double angle = 0;

  friend bool operator==(const MinimumAreaRectangle&, const MinimumAreaRectangle&) = default;
};

MinimumAreaRectangle minimumAreaRectangle(std::span<const PhotoPoint> points);

// The points turned by −angle and centred on their bounding box.
PhotoPolygon aligned(std::span<const PhotoPoint> points, double angle);

}  // namespace zelto
