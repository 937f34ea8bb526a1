#pragma once

#include <exception>
#include <optional>
#include <span>
#include <vector>

#include "ZeltoApp/Photo/PhotoDetectors.hpp"
#include "ZeltoApp/Photo/PhotoGeometry.hpp"
#include "ZeltoTemplates/Model/RgbaImage.hpp"

namespace zelto {

// An object measured in a photo against a bank card.
struct PhotoMeasurement {
  // Millimetres, simplified, its long side along x, centred on its bounding box,
  // counter-clockwise, at most 256 points.
  PhotoPolygon outline;
  // The sides of the smallest rectangle around the object's contour.
  double length = 0;
  double width = 0;
  // Enclosed by `outline`, mm².
  double area = 0;
  // For drawing over the photo: 0 to 1 across it, origin at the top left, y downwards. The card's
  // corners as detected, bottom-left, bottom-right, top-right, top-left.
  std::vector<PhotoPoint> cardInImage;
  // Every point of the object's contour before simplification.
  std::vector<PhotoPoint> outlineInImage;

  friend bool operator==(const PhotoMeasurement&, const PhotoMeasurement&) = default;
};

class PhotoMeasureError : public std::exception {
 public:
  enum class Case {
    noCard,    // no bank card was found in the photo
    noObject,  // the card was found, but nothing beside it can be measured
  };

  explicit PhotoMeasureError(Case errorCase) noexcept : case_(errorCase) {}
  Case errorCase() const noexcept { return case_; }
  // The case's name, for diagnostics; never shown to a user.
  const char* what() const noexcept override;
  friend bool operator==(const PhotoMeasureError& a, const PhotoMeasureError& b) { return a.case_ == b.case_; }

 private:
  Case case_;
};

// Turns a photo of a flat object lying beside a bank card into the object's outline in
// millimetres, corrected for perspective through the card's corners. Holds no state between calls:
// one measurer may serve several threads at once.
class PhotoMeasurer {
 public:
  // The most points an outline may keep: what an outline step of a recipe accepts.
  static constexpr std::size_t maximumOutlinePoints = 256;
  // The simplification tolerance grows until the outline fits; a contour that no tolerance
  // simplifies enough is given up after this many tries.
  static constexpr int maximumSimplificationTries = 64;
  // Objects smaller than this (mm²) are specks, not objects.
  static constexpr double minimumObjectArea = 25;

  // `simplification`: the tolerance the outline is first simplified with, in millimetres.
  explicit PhotoMeasurer(double simplification) : simplification_(simplification) {}

  double simplification() const { return simplification_; }

  // Throws PhotoMeasureError when the photo shows no card or no object beside it.
  PhotoMeasurement measure(const RgbaImage& image, const PhotoDetectors& detectors) const;

  // What the card is looked for with: its proportions within 15 %.
  static RectangleRequest cardRequest();
  // One of the two contour passes over an image of width × height pixels.
  static ContourRequest contourRequest(bool darkOnLight, int width, int height);

  // Whether a contour mapped into the card's frame is the card itself: centred on the card and no
  // larger than 1.2 cards.
  static bool isCardLike(std::span<const PhotoPoint> points, double area, const CardSize& cardSize);

  // The card's corners where lines through its four edges meet, each edge found to a fraction of a
  // pixel in the grey levels of `image` across the middle of its side, within a few pixels of the
  // given corners (pixel frame). The contours the corners come from lie on a coarser grid, and a
  // fraction of a pixel at a corner is a fraction of a millimetre a card's length away. The given
  // corners come back unchanged when a side shows no clear edge there.
  static CardCorners edgeFittedCorners(const RgbaImage& image, const CardCorners& corners);

  // The contour simplified from `tolerance` up, by half as much again each time, until it keeps at
  // most 256 points; nothing when no tolerance gets there.
  static std::optional<PhotoPolygon> outlineWithinLimit(std::span<const PhotoPoint> contour, double tolerance);

 private:
  double simplification_;
};

}  // namespace zelto
