#pragma once

#include <optional>
#include <vector>

#include "ZeltoTemplates/Model/RgbaImage.hpp"

namespace zelto {

// A point in the detectors' frame: 0 to 1 across the image, origin at the bottom left, y upwards.
struct NormalisedPoint {
  float x = 0;
  float y = 0;

  friend bool operator==(const NormalisedPoint&, const NormalisedPoint&) = default;
};

// A quadrilateral found in an image, its corners named in the normalised frame.
struct RectangleObservation {
  NormalisedPoint bottomLeft;
  NormalisedPoint bottomRight;
  NormalisedPoint topRight;
  NormalisedPoint topLeft;
  float confidence = 0;  // 0 to 1

  friend bool operator==(const RectangleObservation&, const RectangleObservation&) = default;
};

// Which quadrilaterals count as rectangles.
struct RectangleRequest {
  // Shorter side divided by longer side.
  float minimumAspectRatio = 0;
  float maximumAspectRatio = 1;
  // How far each corner may stray from a right angle.
  float quadratureToleranceDegrees = 0;
  // The longer side, as a share of the image's shorter side.
  float minimumSize = 0;
  float minimumConfidence = 0;
  int maximumObservations = 1;

  friend bool operator==(const RectangleRequest&, const RectangleRequest&) = default;
};

struct ContourRequest {
  // Grey levels are spread by this factor about mid-grey before the image is split into object
  // and ground.
  float contrastAdjustment = 1;
  // Dark objects on a light ground, or light objects on a dark ground.
  bool detectsDarkOnLight = true;
  // The image is reduced so that its longer side is at most this many pixels.
  int maximumImageDimension = 512;

  friend bool operator==(const ContourRequest&, const ContourRequest&) = default;
};

using NormalisedContour = std::vector<NormalisedPoint>;

// The image analysis the photo measurer stands on. Both requests answer nothing when they fail
// (an unreadable image among others); an empty list means the request ran and found nothing.
// Implementations hold no state between calls and may be called from any thread.
class PhotoDetectors {
 public:
  virtual ~PhotoDetectors() = default;

  // Rectangles that honour the request, most confident first, at most `maximumObservations`.
  virtual std::optional<std::vector<RectangleObservation>> rectangles(const RgbaImage& image,
                                                                      const RectangleRequest& request) const = 0;
  // The outer contours of the objects, without the contours nested in them.
  virtual std::optional<std::vector<NormalisedContour>> contours(const RgbaImage& image,
                                                                 const ContourRequest& request) const = 0;
};

}  // namespace zelto
