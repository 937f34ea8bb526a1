#include "ZeltoApp/Photo/PhotoMeasurer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>

namespace zelto {

namespace photoMeasurer {

// The card's short side over its long side, as the rectangle detector's settings hold it.
constexpr float cardRatio = static_cast<float>(cardShortSide / cardLongSide);

PhotoPoint pixelPoint(NormalisedPoint point, double width, double height) {
  return {static_cast<double>(point.x) * width, static_cast<double>(point.y) * height};
}

// Top-left origin, y downwards, as the photo is drawn on screen.
PhotoPoint screenPoint(NormalisedPoint point) {
  return {static_cast<double>(point.x), 1.0 - static_cast<double>(point.y)};
}

struct FoundCard {
  std::array<NormalisedPoint, 4> normalised;
  CardCorners pixel;
};

// How much an observation looks like a bank card: its confidence, less the error of its proportions.
double cardScore(const RectangleObservation& observation, double width, double height) {
  const PhotoPoint bottomLeft = pixelPoint(observation.bottomLeft, width, height);
  const PhotoPoint bottomRight = pixelPoint(observation.bottomRight, width, height);
  const PhotoPoint topRight = pixelPoint(observation.topRight, width, height);
  const double s1 = std::hypot(bottomRight.x - bottomLeft.x, bottomRight.y - bottomLeft.y);
  const double s2 = std::hypot(topRight.x - bottomRight.x, topRight.y - bottomRight.y);
  const double q = std::min(s1, s2) / std::max(s1, s2);
  return static_cast<double>(observation.confidence) - 4 * std::abs(q - static_cast<double>(cardRatio));
}

std::optional<FoundCard> findCard(const RgbaImage& image, const PhotoDetectors& detectors, double width,
                                  double height) {
  const std::optional<std::vector<RectangleObservation>> observations =
      detectors.rectangles(image, PhotoMeasurer::cardRequest());
  if (!observations) {
    return std::nullopt;
  }
  const RectangleObservation* best = nullptr;
  double bestScore = 0;
  for (const RectangleObservation& observation : *observations) {
    const double score = cardScore(observation, width, height);
    // A quadrilateral without sides scores nothing and is no card.
    if (std::isnan(score)) {
      continue;
    }
    if (best == nullptr || score > bestScore) {
      best = &observation;
      bestScore = score;
    }
  }
  if (best == nullptr) {
    return std::nullopt;
  }
  FoundCard card;
  card.normalised = {best->bottomLeft, best->bottomRight, best->topRight, best->topLeft};
  for (std::size_t i = 0; i < 4; ++i) {
    card.pixel[i] = pixelPoint(card.normalised[i], width, height);
  }
  return card;
}

// Dark objects on a light ground first, then light objects on a dark ground; a pass that fails
// adds nothing.
std::vector<NormalisedContour> pooledContours(const RgbaImage& image, const PhotoDetectors& detectors) {
  std::vector<NormalisedContour> pool;
  for (const bool darkOnLight : {true, false}) {
    std::optional<std::vector<NormalisedContour>> contours =
        detectors.contours(image, PhotoMeasurer::contourRequest(darkOnLight, image.width, image.height));
    if (contours) {
      std::move(contours->begin(), contours->end(), std::back_inserter(pool));
    }
  }
  return pool;
}

// Contours that reach the photo's edge are cut off by it and cannot be measured.
bool touchesBorder(const NormalisedContour& contour) {
  return std::any_of(contour.begin(), contour.end(), [](NormalisedPoint point) {
    return point.x < 0.004f || point.x > 0.996f || point.y < 0.004f || point.y > 0.996f;
  });
}

struct ChosenObject {
  std::size_t index = 0;
  PhotoPolygon millimetres;
  double area = 0;
};

// The largest contour that is neither cut by the border, nor a speck, nor the card.
std::optional<ChosenObject> chosenObject(std::span<const NormalisedContour> contours,
                                         std::span<const PhotoPolygon> pixelContours, const CardMap& map) {
  std::optional<ChosenObject> best;
  for (std::size_t i = 0; i < contours.size(); ++i) {
    if (touchesBorder(contours[i])) {
      continue;
    }
    // A contour reaching the horizon of the card's plane, or beyond it, is no object lying beside
    // the card: mapped, it would turn inside out or run to infinity.
    const PhotoPolygon& pixels = pixelContours[i];
    if (!std::all_of(pixels.begin(), pixels.end(), [&](const PhotoPoint& pixel) { return map.isInFront(pixel); })) {
      continue;
    }
    PhotoPolygon millimetres;
    millimetres.reserve(pixels.size());
    for (const PhotoPoint& pixel : pixels) {
      millimetres.push_back(map(pixel));
    }
    const double area = std::abs(signedArea(millimetres));
    if (!(area >= PhotoMeasurer::minimumObjectArea) || !std::isfinite(area)) {
      continue;
    }
    if (PhotoMeasurer::isCardLike(millimetres, area, map.cardSize())) {
      continue;
    }
    if (!best || area > best->area) {
      best = ChosenObject{i, std::move(millimetres), area};
    }
  }
  return best;
}

// How far across a side its edge is looked for, and the step of the grey profile read across it,
// in pixels.
constexpr double edgeSearchReach = 5;
constexpr double profileStep = 0.25;
constexpr int profileHalfLength = static_cast<int>(edgeSearchReach / profileStep);

// The luminance of the image at a point of the pixel frame (y upwards, pixel centres at halves),
// bilinear between pixel centres; nothing outside the image.
std::optional<double> greyAt(const RgbaImage& image, PhotoPoint point) {
  const double column = point.x - 0.5;
  const double row = static_cast<double>(image.height) - point.y - 0.5;
  if (!(column >= 0 && row >= 0 && column <= image.width - 1 && row <= image.height - 1)) {
    return std::nullopt;
  }
  // Images of at least 2 × 2 pixels: the four neighbours exist.
  const int c0 = std::min(static_cast<int>(column), image.width - 2);
  const int r0 = std::min(static_cast<int>(row), image.height - 2);
  const int c1 = c0 + 1;
  const int r1 = r0 + 1;
  const double fx = column - c0;
  const double fy = row - r0;
  const auto grey = [&](int c, int r) {
    const std::uint8_t* pixel =
        image.rgba.data() + (static_cast<std::size_t>(r) * static_cast<std::size_t>(image.width) + c) * 4;
    return 0.299 * pixel[0] + 0.587 * pixel[1] + 0.114 * pixel[2];
  };
  return (1 - fy) * ((1 - fx) * grey(c0, r0) + fx * grey(c1, r0)) + fy * ((1 - fx) * grey(c0, r1) + fx * grey(c1, r1));
}

// Where across the line (signed offset along `across`) the grey levels change fastest near
// `point`: the centroid of the profile's slope about its steepest place, and the sign of that slope
// (1 where the grey rises along `across`). Nothing without a clear edge within reach.
struct EdgeCrossing {
  double offset = 0;
  int polarity = 0;
};

std::optional<EdgeCrossing> edgeCrossing(const RgbaImage& image, PhotoPoint point, PhotoPoint along,
                                         PhotoPoint across) {
  constexpr int count = 2 * profileHalfLength + 1;
  std::array<double, count> profile{};
  for (int j = 0; j < count; ++j) {
    const double offset = (j - profileHalfLength) * profileStep;
    double sum = 0;
    // Three readings along the edge, a pixel apart, soften the grain.
    for (const double shift : {-1.0, 0.0, 1.0}) {
      const std::optional<double> grey =
          greyAt(image, {point.x + across.x * offset + along.x * shift, point.y + across.y * offset + along.y * shift});
      if (!grey) {
        return std::nullopt;
      }
      sum += *grey;
    }
    profile[static_cast<std::size_t>(j)] = sum / 3;
  }
  // The slope over one pixel, centred on each reading.
  constexpr int half = static_cast<int>(0.5 / profileStep);
  std::array<double, count> slope{};
  int steepest = -1;
  for (int j = half; j < count - half; ++j) {
    const auto at = static_cast<std::size_t>(j);
    slope[at] = profile[at + half] - profile[at - half];
    if (steepest < 0 || std::abs(slope[at]) > std::abs(slope[static_cast<std::size_t>(steepest)])) {
      steepest = j;
    }
  }
  if (steepest < 0) {
    return std::nullopt;
  }
  const double peak = slope[static_cast<std::size_t>(steepest)];
  // A change of a few grey levels over a pixel is grain, not the card's edge.
  if (!(std::abs(peak) >= 12)) {
    return std::nullopt;
  }
  const int polarity = peak > 0 ? 1 : -1;
  // The centroid over 1.5 pixels either side, moved to where it lands and taken again.
  constexpr int window = static_cast<int>(1.5 / profileStep);
  double centre = steepest;
  for (int pass = 0; pass < 3; ++pass) {
    const int middle = static_cast<int>(std::lround(centre));
    double weights = 0;
    double moments = 0;
    for (int j = std::max(half, middle - window); j <= std::min(count - half - 1, middle + window); ++j) {
      const double weight = std::max(0.0, polarity * slope[static_cast<std::size_t>(j)]);
      weights += weight;
      moments += weight * j;
    }
    if (!(weights > 0)) {
      return std::nullopt;
    }
    centre = moments / weights;
  }
  // An edge at the end of the reach may lie beyond it.
  if (centre < half + window || centre > count - half - 1 - window) {
    return std::nullopt;
  }
  return EdgeCrossing{(centre - profileHalfLength) * profileStep, polarity};
}

// The line of one side's edge, through the crossings found across the middle of the side; the
// crossings farther from a first fit than three times their typical distance are left out.
std::optional<FittedLine> sideEdge(const RgbaImage& image, PhotoPoint start, PhotoPoint end) {
  const double length = std::hypot(end.x - start.x, end.y - start.y);
  // A side shorter than a few pixels has no middle to read; one longer than the image is no side of
  // it (and would make the walk along it endless).
  if (!(length > 10 && length < 2.0 * (image.width + image.height))) {
    return std::nullopt;
  }
  const PhotoPoint along{(end.x - start.x) / length, (end.y - start.y) / length};
  const PhotoPoint across{-along.y, along.x};
  std::vector<PhotoPoint> points;
  std::vector<int> polarities;
  for (double position = 0.2 * length; position < 0.8 * length; position += 1) {
    const PhotoPoint point{start.x + along.x * position, start.y + along.y * position};
    if (const std::optional<EdgeCrossing> crossing = edgeCrossing(image, point, along, across)) {
      points.push_back({point.x + across.x * crossing->offset, point.y + across.y * crossing->offset});
      polarities.push_back(crossing->polarity);
    }
  }
  // The card's edge is one change, light to dark or dark to light, along the whole side.
  const long rising = std::count(polarities.begin(), polarities.end(), 1);
  const int polarity = 2 * rising >= static_cast<long>(polarities.size()) ? 1 : -1;
  std::vector<PhotoPoint> kept;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (polarities[i] == polarity) {
      kept.push_back(points[i]);
    }
  }
  // Half the readings at least must find the edge.
  if (static_cast<double>(kept.size()) < 0.3 * length) {
    return std::nullopt;
  }
  FittedLine line = fittedLine(kept);
  std::vector<double> distances;
  distances.reserve(kept.size());
  for (const PhotoPoint& point : kept) {
    distances.push_back(
        std::abs((point.x - line.point.x) * line.direction.y - (point.y - line.point.y) * line.direction.x));
  }
  std::vector<double> sorted = distances;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
  const double limit = std::max(0.05, 3 * 1.4826 * sorted[sorted.size() / 2]);
  std::vector<PhotoPoint> inliers;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (distances[i] <= limit) {
      inliers.push_back(kept[i]);
    }
  }
  if (static_cast<double>(inliers.size()) < 0.3 * length) {
    return std::nullopt;
  }
  return fittedLine(inliers);
}

}  // namespace photoMeasurer

const char* PhotoMeasureError::what() const noexcept {
  switch (case_) {
    case Case::noCard:
      return "noCard";
    case Case::noObject:
      return "noObject";
  }
  return "PhotoMeasureError";
}

RectangleRequest PhotoMeasurer::cardRequest() {
  using photoMeasurer::cardRatio;
  return {.minimumAspectRatio = 0.85f * cardRatio,
          .maximumAspectRatio = 1.15f * cardRatio,
          .quadratureToleranceDegrees = 25,
          .minimumSize = 0.05f,
          .minimumConfidence = 0.5f,
          .maximumObservations = 8};
}

ContourRequest PhotoMeasurer::contourRequest(bool darkOnLight, int width, int height) {
  return {.contrastAdjustment = 1.5f,
          .detectsDarkOnLight = darkOnLight,
          .maximumImageDimension = std::min(2048, std::max(width, height))};
}

bool PhotoMeasurer::isCardLike(std::span<const PhotoPoint> points, double area, const CardSize& cardSize) {
  if (points.empty()) {
    return false;
  }
  const PhotoPoint centre = meanPoint(points);
  const bool onCard =
      centre.x >= -3 && centre.x <= cardSize.length + 3 && centre.y >= -3 && centre.y <= cardSize.height + 3;
  return onCard && area <= 1.2 * cardSize.length * cardSize.height;
}

CardCorners PhotoMeasurer::edgeFittedCorners(const RgbaImage& image, const CardCorners& corners) {
  using namespace photoMeasurer;
  if (image.width < 2 || image.height < 2 ||
      image.rgba.size() != 4 * static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
    return corners;
  }
  std::array<FittedLine, 4> lines;
  for (std::size_t side = 0; side < 4; ++side) {
    const std::optional<FittedLine> line = sideEdge(image, corners[side], corners[(side + 1) % 4]);
    if (!line) {
      return corners;
    }
    lines[side] = *line;
  }
  CardCorners fitted;
  for (std::size_t k = 0; k < 4; ++k) {
    const FittedLine& first = lines[(k + 3) % 4];
    const FittedLine& second = lines[k];
    const double denominator = first.direction.x * second.direction.y - first.direction.y * second.direction.x;
    if (!(std::abs(denominator) > 1e-9)) {
      return corners;
    }
    const PhotoPoint between{second.point.x - first.point.x, second.point.y - first.point.y};
    const double t = (between.x * second.direction.y - between.y * second.direction.x) / denominator;
    fitted[k] = {first.point.x + first.direction.x * t, first.point.y + first.direction.y * t};
    // Each edge was looked for within the reach of its side: a corner farther off met another line.
    if (!(std::hypot(fitted[k].x - corners[k].x, fitted[k].y - corners[k].y) < 2 * edgeSearchReach)) {
      return corners;
    }
  }
  return fitted;
}

std::optional<PhotoPolygon> PhotoMeasurer::outlineWithinLimit(std::span<const PhotoPoint> contour, double tolerance) {
  for (int attempt = 0; attempt < maximumSimplificationTries; ++attempt, tolerance *= 1.5) {
    PhotoPolygon outline = closedDouglasPeucker(contour, tolerance);
    if (contour.size() < 4 || outline.size() < 3) {
      // Simplification keeps the contour whole from here on: larger tolerances cannot help.
      if (contour.size() <= maximumOutlinePoints) {
        return PhotoPolygon(contour.begin(), contour.end());
      }
      return std::nullopt;
    }
    if (outline.size() <= maximumOutlinePoints) {
      return outline;
    }
  }
  return std::nullopt;
}

PhotoMeasurement PhotoMeasurer::measure(const RgbaImage& image, const PhotoDetectors& detectors) const {
  using namespace photoMeasurer;
  const auto width = static_cast<double>(image.width);
  const auto height = static_cast<double>(image.height);
  const std::optional<FoundCard> card = findCard(image, detectors, width, height);
  if (!card) {
    throw PhotoMeasureError(PhotoMeasureError::Case::noCard);
  }

  const std::vector<NormalisedContour> contours = pooledContours(image, detectors);
  std::vector<PhotoPolygon> pixelContours;
  pixelContours.reserve(contours.size());
  for (const NormalisedContour& contour : contours) {
    PhotoPolygon& pixels = pixelContours.emplace_back();
    pixels.reserve(contour.size());
    for (const NormalisedPoint point : contour) {
      pixels.push_back(pixelPoint(point, width, height));
    }
  }

  const std::optional<CardMap> map =
      CardMap::fromCorners(edgeFittedCorners(image, refinedCardCorners(card->pixel, pixelContours)));
  if (!map) {
    throw PhotoMeasureError(PhotoMeasureError::Case::noCard);
  }
  const std::optional<ChosenObject> object = chosenObject(contours, pixelContours, *map);
  if (!object) {
    throw PhotoMeasureError(PhotoMeasureError::Case::noObject);
  }
  const std::optional<PhotoPolygon> simplifiedOutline = outlineWithinLimit(object->millimetres, simplification_);
  if (!simplifiedOutline) {
    throw PhotoMeasureError(PhotoMeasureError::Case::noObject);
  }

  const MinimumAreaRectangle rectangle = minimumAreaRectangle(object->millimetres);
  PhotoMeasurement measurement;
  measurement.outline = aligned(*simplifiedOutline, rectangle.angle);
  if (signedArea(measurement.outline) < 0) {
    std::reverse(measurement.outline.begin(), measurement.outline.end());
  }
  measurement.length = rectangle.length;
  measurement.width = rectangle.width;
  measurement.area = std::abs(signedArea(measurement.outline));
  for (const NormalisedPoint corner : card->normalised) {
    measurement.cardInImage.push_back(screenPoint(corner));
  }
  const NormalisedContour& chosen = contours[object->index];
  measurement.outlineInImage.reserve(chosen.size());
  for (const NormalisedPoint point : chosen) {
    measurement.outlineInImage.push_back(screenPoint(point));
  }
  return measurement;
}

}  // namespace zelto
