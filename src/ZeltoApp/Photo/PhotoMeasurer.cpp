#include "ZeltoApp/Photo/PhotoMeasurer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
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
  PhotoPoint centre;
  for (const PhotoPoint& point : points) {
    centre.x += point.x;
    centre.y += point.y;
  }
  centre.x /= static_cast<double>(points.size());
  centre.y /= static_cast<double>(points.size());
  const bool onCard =
      centre.x >= -3 && centre.x <= cardSize.length + 3 && centre.y >= -3 && centre.y <= cardSize.height + 3;
  return onCard && area <= 1.2 * cardSize.length * cardSize.height;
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

  const std::optional<CardMap> map = CardMap::fromCorners(refinedCardCorners(card->pixel, pixelContours));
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
