#include "ZeltoApp/Photo/PhotoMeasurer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace zelto::photoMeasurerTests {

// The photo the scripted detectors pretend to look at: 1600 × 1200 pixels, a card lying square to
// the photo with its bottom-left corner at pixel (100, 100) and its long side 400 pixels.
constexpr int imageWidth = 1600;
constexpr int imageHeight = 1200;
constexpr double pixelsPerMillimetre = 400 / cardLongSide;

NormalisedPoint normalisedPixel(double x, double y) {
  return {static_cast<float>(x / imageWidth), static_cast<float>(y / imageHeight)};
}

// A point given in millimetres from the scene card's bottom-left corner.
NormalisedPoint onScene(double x, double y) {
  return normalisedPixel(100 + x * pixelsPerMillimetre, 100 + y * pixelsPerMillimetre);
}

// A counter-clockwise rectangle in the scene's millimetres, with `perSide` points along each side.
NormalisedContour sceneRectangle(double x, double y, double width, double height, int perSide = 1) {
  NormalisedContour contour;
  const std::vector<std::pair<double, double>> corners{
      {x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
  for (std::size_t side = 0; side < 4; ++side) {
    const auto [ax, ay] = corners[side];
    const auto [bx, by] = corners[(side + 1) % 4];
    for (int i = 0; i < perSide; ++i) {
      const double t = static_cast<double>(i) / perSide;
      contour.push_back(onScene(ax + (bx - ax) * t, ay + (by - ay) * t));
    }
  }
  return contour;
}

RectangleObservation card(double left, double bottom, double longSide, double ratio, float confidence) {
  const double shortSide = longSide * ratio;
  return {normalisedPixel(left, bottom), normalisedPixel(left + longSide, bottom),
          normalisedPixel(left + longSide, bottom + shortSide), normalisedPixel(left, bottom + shortSide), confidence};
}

RectangleObservation sceneCard() { return card(100, 100, 400, cardShortSide / cardLongSide, 0.9f); }

std::vector<PhotoPoint> onScreen(const NormalisedContour& contour) {
  std::vector<PhotoPoint> points;
  for (const NormalisedPoint& point : contour) {
    points.push_back({static_cast<double>(point.x), 1.0 - static_cast<double>(point.y)});
  }
  return points;
}

using Contours = std::vector<NormalisedContour>;
using Observations = std::vector<RectangleObservation>;

// Answers each request with what the test scripted, and records what it was asked.
class ScriptedDetectors final : public PhotoDetectors {
 public:
  std::optional<std::vector<RectangleObservation>> rectangleAnswer;
  std::optional<std::vector<NormalisedContour>> darkOnLight = Contours{};
  std::optional<std::vector<NormalisedContour>> lightOnDark = Contours{};
  mutable std::vector<RectangleRequest> rectangleRequests;
  mutable std::vector<ContourRequest> contourRequests;

  std::optional<std::vector<RectangleObservation>> rectangles(const RgbaImage&,
                                                              const RectangleRequest& request) const override {
    rectangleRequests.push_back(request);
    return rectangleAnswer;
  }
  std::optional<std::vector<NormalisedContour>> contours(const RgbaImage&,
                                                         const ContourRequest& request) const override {
    contourRequests.push_back(request);
    return request.detectsDarkOnLight ? darkOnLight : lightOnDark;
  }
};

RgbaImage sceneImage(int width = imageWidth, int height = imageHeight) { return RgbaImage{width, height, {}}; }

std::optional<PhotoMeasureError::Case> failure(const ScriptedDetectors& detectors,
                                               const RgbaImage& image = sceneImage()) {
  try {
    (void)PhotoMeasurer(0.3).measure(image, detectors);
  } catch (const PhotoMeasureError& error) {
    return error.errorCase();
  }
  return std::nullopt;
}

TEST(PhotoMeasurerTests, AsksForCardShapedRectanglesThenForDarkThenLightObjects) {
  ScriptedDetectors detectors;
  detectors.rectangleAnswer = Observations{sceneCard()};
  detectors.darkOnLight = Contours{sceneRectangle(120, 10, 40, 30)};
  (void)PhotoMeasurer(0.3).measure(sceneImage(3000, 2250), detectors);

  ASSERT_EQ(detectors.rectangleRequests.size(), 1u);
  const RectangleRequest& request = detectors.rectangleRequests[0];
  // Within 15 % of the card's proportions, as printed to seven digits.
  EXPECT_FLOAT_EQ(request.minimumAspectRatio, 0.5360164f);
  EXPECT_FLOAT_EQ(request.maximumAspectRatio, 0.7251986f);
  EXPECT_EQ(request.quadratureToleranceDegrees, 25);
  EXPECT_EQ(request.minimumSize, 0.05f);
  EXPECT_EQ(request.minimumConfidence, 0.5f);
  EXPECT_EQ(request.maximumObservations, 8);
  ASSERT_EQ(detectors.contourRequests.size(), 2u);
  EXPECT_EQ(detectors.contourRequests[0],
            (ContourRequest{.contrastAdjustment = 1.5f, .detectsDarkOnLight = true, .maximumImageDimension = 2048}));
  EXPECT_EQ(detectors.contourRequests[1],
            (ContourRequest{.contrastAdjustment = 1.5f, .detectsDarkOnLight = false, .maximumImageDimension = 2048}));
  EXPECT_EQ(PhotoMeasurer::contourRequest(true, 1200, 1600).maximumImageDimension, 1600);
}

TEST(PhotoMeasurerTests, TheCardIsTheObservationWithTheBestConfidenceLessItsProportionError) {
  const RectangleObservation wide = card(100, 100, 400, 0.70, 0.9f);       // scores 0.6224
  const RectangleObservation fitting = card(700, 700, 400, 0.63, 0.8f);    // scores 0.7976
  const RectangleObservation elsewhere = card(700, 100, 400, 0.70, 0.9f);  // scores as `wide`
  struct Case {
    std::string name;
    std::vector<RectangleObservation> observations;
    RectangleObservation expected;
  };
  const std::vector<Case> cases{
      {"proportions outweigh confidence", {wide, fitting}, fitting},
      {"order does not matter", {fitting, wide}, fitting},
      {"the first of equal scores", {wide, elsewhere}, wide},
      {"the first of equal scores, swapped", {elsewhere, wide}, elsewhere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDetectors detectors;
    detectors.rectangleAnswer = c.observations;
    // An object far from every candidate card.
    detectors.darkOnLight = Contours{NormalisedContour{normalisedPixel(1200, 200), normalisedPixel(1400, 200),
                                                       normalisedPixel(1400, 400), normalisedPixel(1200, 400)}};
    const PhotoMeasurement measurement = PhotoMeasurer(0.3).measure(sceneImage(), detectors);
    EXPECT_EQ(measurement.cardInImage,
              onScreen({c.expected.bottomLeft, c.expected.bottomRight, c.expected.topRight, c.expected.topLeft}));
  }
}

TEST(PhotoMeasurerTests, WithoutACardNothingElseIsLookedFor) {
  struct Case {
    std::string name;
    std::optional<std::vector<RectangleObservation>> answer;
  };
  const std::vector<Case> cases{
      {"the request fails", std::nullopt},
      {"no rectangle", std::vector<RectangleObservation>{}},
      {"a rectangle without sides",
       Observations{RectangleObservation{normalisedPixel(200, 150), normalisedPixel(200, 150),
                                         normalisedPixel(200, 150), normalisedPixel(200, 150), 0.9f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDetectors detectors;
    detectors.rectangleAnswer = c.answer;
    detectors.darkOnLight = Contours{sceneRectangle(120, 10, 40, 30)};
    EXPECT_EQ(failure(detectors), PhotoMeasureError::Case::noCard);
    if (c.answer && c.answer->empty()) {
      EXPECT_TRUE(detectors.contourRequests.empty());
    }
  }
  ScriptedDetectors failing;
  EXPECT_EQ(failure(failing), PhotoMeasureError::Case::noCard);
  EXPECT_TRUE(failing.contourRequests.empty());
}

TEST(PhotoMeasurerTests, TheObjectIsTheLargestContourClearOfTheBorderThatIsNeitherASpeckNorTheCard) {
  const NormalisedContour object = sceneRectangle(120, 10, 40, 30);  // 1200 mm²
  // Larger than the object, and reaching 0.4 % of the photo's width from its left edge.
  NormalisedContour nearBorder{{0.0039f, 0.5f}, {0.1f, 0.5f}, {0.1f, 0.8f}, {0.004f, 0.8f}};
  NormalisedContour atBorder{{0.004f, 0.5f}, {0.1f, 0.5f}, {0.1f, 0.8f}, {0.004f, 0.8f}};
  NormalisedContour nearTop{{0.3f, 0.5f}, {0.4f, 0.5f}, {0.4f, 0.9961f}, {0.3f, 0.9f}};
  // The card traced by the contour detector, and a 100 × 60 mm object lying over it.
  const NormalisedContour cardOutline = sceneRectangle(0, 0, cardLongSide, cardShortSide, 10);
  const NormalisedContour overCard = sceneRectangle(-7.2, -3.01, 100, 60);
  // Same area as `object` to the last bit: the repeated point adds an exact zero to its area.
  NormalisedContour objectAgain = object;
  objectAgain.insert(objectAgain.begin() + 1, objectAgain[1]);

  struct Case {
    std::string name;
    std::optional<std::vector<NormalisedContour>> darkOnLight;
    std::optional<std::vector<NormalisedContour>> lightOnDark;
    std::optional<NormalisedContour> expected;  // none: noObject
  };
  const std::vector<Case> cases{
      {"within 0.4 % of the border", Contours{nearBorder, object}, Contours{}, object},
      {"exactly at 0.4 % of the border", Contours{object, atBorder}, Contours{}, atBorder},
      {"within 0.4 % of the top", Contours{nearTop}, Contours{}, std::nullopt},
      {"the card's own contour", Contours{cardOutline, object}, Contours{}, object},
      {"6000 mm² over the card", Contours{object, overCard}, Contours{}, overCard},
      {"24.9 mm²", Contours{sceneRectangle(120, 10, 5, 4.98)}, Contours{}, std::nullopt},
      {"25.1 mm²", Contours{sceneRectangle(120, 10, 5, 5.02)}, Contours{}, sceneRectangle(120, 10, 5, 5.02)},
      {"equal areas: dark on light first", Contours{object}, Contours{objectAgain}, object},
      {"equal areas: the earlier", Contours{objectAgain, object}, Contours{}, objectAgain},
      {"larger in the second pass", Contours{object}, Contours{sceneRectangle(120, 10, 40, 31)},
       sceneRectangle(120, 10, 40, 31)},
      {"a failing first pass", std::nullopt, Contours{object}, object},
      {"both passes failing", std::nullopt, std::nullopt, std::nullopt},
      {"only the card", Contours{cardOutline}, Contours{}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDetectors detectors;
    detectors.rectangleAnswer = Observations{sceneCard()};
    detectors.darkOnLight = c.darkOnLight;
    detectors.lightOnDark = c.lightOnDark;
    if (!c.expected) {
      EXPECT_EQ(failure(detectors), PhotoMeasureError::Case::noObject);
      continue;
    }
    const PhotoMeasurement measurement = PhotoMeasurer(0.3).measure(sceneImage(), detectors);
    EXPECT_EQ(measurement.outlineInImage, onScreen(*c.expected));
  }
}

TEST(PhotoMeasurerTests, ContoursReachingTheHorizonOfTheCardsPlaneAreNoObjects) {
  // A card seen at a steep angle: its sides meet at pixel (300, 500), on the horizon y = 500.
  const RectangleObservation steepCard{normalisedPixel(100, 100), normalisedPixel(500, 100), normalisedPixel(400, 300),
                                       normalisedPixel(200, 300), 0.9f};
  const NormalisedContour nearBy{normalisedPixel(600, 100), normalisedPixel(700, 100), normalisedPixel(700, 200),
                                 normalisedPixel(600, 200)};
  const NormalisedContour acrossHorizon{normalisedPixel(800, 450), normalisedPixel(900, 450), normalisedPixel(900, 550),
                                        normalisedPixel(800, 550)};
  const NormalisedContour beyondHorizon{normalisedPixel(800, 520), normalisedPixel(1500, 520),
                                        normalisedPixel(1500, 1100), normalisedPixel(800, 1100)};
  for (const NormalisedContour& background : {acrossHorizon, beyondHorizon}) {
    ScriptedDetectors detectors;
    detectors.rectangleAnswer = Observations{steepCard};
    detectors.darkOnLight = Contours{background, nearBy};
    const PhotoMeasurement measurement = PhotoMeasurer(0.3).measure(sceneImage(), detectors);
    EXPECT_EQ(measurement.outlineInImage, onScreen(nearBy));
    EXPECT_TRUE(std::isfinite(measurement.length));
  }
}

TEST(PhotoMeasurerTests, TheCardTestCountsItsBoundsAndTheLargestCardArea) {
  const CardSize landscape;
  const std::vector<PhotoPoint> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  struct Case {
    PhotoPoint centre;
    double area;
    bool cardLike;
  };
  const double largest = 1.2 * cardLongSide * cardShortSide;
  const std::vector<Case> cases{
      {{-3, -3}, 100, true},     {{cardLongSide + 3, cardShortSide + 3}, 100, true},
      {{-3.01, 20}, 100, false}, {{40, cardShortSide + 3.01}, 100, false},
      {{40, 20}, largest, true}, {{40, 20}, largest * 1.0001, false},
  };
  for (const Case& c : cases) {
    std::vector<PhotoPoint> points;
    for (const PhotoPoint& point : square) {
      points.push_back({point.x - 5 + c.centre.x, point.y - 5 + c.centre.y});
    }
    EXPECT_EQ(PhotoMeasurer::isCardLike(points, c.area, landscape), c.cardLike)
        << c.centre.x << ", " << c.centre.y << ": " << c.area;
  }
}

TEST(PhotoMeasurerTests, TheOutlineIsCentredCounterClockwiseWithItsLongSideAlongX) {
  // A 60 × 20 mm bar turned 30°, traced clockwise with 20 points a side.
  const double angle = 30 * std::numbers::pi / 180;
  NormalisedContour bar;
  const std::vector<std::pair<double, double>> corners{{-30, -10}, {-30, 10}, {30, 10}, {30, -10}};
  for (std::size_t side = 0; side < 4; ++side) {
    const auto [ax, ay] = corners[side];
    const auto [bx, by] = corners[(side + 1) % 4];
    for (int i = 0; i < 20; ++i) {
      const double x = ax + (bx - ax) * i / 20;
      const double y = ay + (by - ay) * i / 20;
      bar.push_back(
          onScene(150 + x * std::cos(angle) - y * std::sin(angle), 60 + x * std::sin(angle) + y * std::cos(angle)));
    }
  }
  ScriptedDetectors detectors;
  detectors.rectangleAnswer = Observations{sceneCard()};
  detectors.lightOnDark = Contours{bar};
  const PhotoMeasurement measurement = PhotoMeasurer(0.3).measure(sceneImage(), detectors);

  // The normalised points are single precision: about 1e-4 px, 2e-5 mm.
  EXPECT_NEAR(measurement.length, 60, 1e-3);
  EXPECT_NEAR(measurement.width, 20, 1e-3);
  EXPECT_NEAR(measurement.area, 1200, 0.1);
  EXPECT_GT(signedArea(measurement.outline), 0);
  // Collinear points along the sides go; the four corners stay.
  ASSERT_EQ(measurement.outline.size(), 4u);
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const PhotoPoint& point : measurement.outline) {
    minX = std::min(minX, point.x);
    maxX = std::max(maxX, point.x);
    minY = std::min(minY, point.y);
    maxY = std::max(maxY, point.y);
  }
  EXPECT_NEAR(minX, -maxX, 1e-9);
  EXPECT_NEAR(minY, -maxY, 1e-9);
  EXPECT_NEAR(maxX, 30, 1e-3);
  EXPECT_NEAR(maxY, 10, 1e-3);
  EXPECT_EQ(measurement.outlineInImage, onScreen(bar));
}

// A closed outline of a 200 × 100 mm rectangle whose bottom side zigzags: `counts[i]` teeth of
// height `heights[i]`, one after the other.
std::vector<PhotoPoint> zigzagOutline(const std::vector<int>& counts, const std::vector<double>& heights,
                                      double step = 0.5) {
  std::vector<PhotoPoint> points;
  double x = 0;
  for (std::size_t zone = 0; zone < counts.size(); ++zone) {
    for (int i = 0; i < counts[zone]; ++i) {
      points.push_back({x, i % 2 == 0 ? 0.0 : -heights[zone]});
      x += step;
    }
  }
  points.push_back({x, 0});
  points.push_back({x, 100});
  points.push_back({0, 100});
  return points;
}

TEST(PhotoMeasurerTests, TheToleranceGrowsByHalfUntilTheOutlineFitsARecipe) {
  // Teeth of 0.4, 0.6 and 1 mm: all kept at 0.3 mm, the first zone dropped at 0.45, the second at
  // 0.675.
  const std::vector<PhotoPoint> outline = zigzagOutline({40, 40, 230}, {0.4, 0.6, 1.0});
  ASSERT_GT(simplified(outline, 0.3).size(), 300u);
  ASSERT_GT(simplified(outline, 0.3 * 1.5).size(), 256u);
  const std::vector<PhotoPoint> expected = simplified(outline, 0.3 * 1.5 * 1.5);
  ASSERT_LE(expected.size(), 256u);
  ASSERT_GT(expected.size(), 200u);

  EXPECT_EQ(PhotoMeasurer::outlineWithinLimit(outline, 0.3), expected);
  const std::vector<PhotoPoint> small = zigzagOutline({40}, {1.0});
  EXPECT_EQ(PhotoMeasurer::outlineWithinLimit(small, 0.3), simplified(small, 0.3));
}

TEST(PhotoMeasurerTests, AnOutlineNoToleranceBringsWithinTheLimitIsGivenUp) {
  // Every simplification keeps two points (a line traced out and back), so the contour stays whole.
  std::vector<PhotoPoint> line;
  for (int i = 0; i < 150; ++i) {
    line.push_back({static_cast<double>(i), 0});
  }
  for (int i = 150; i > 0; --i) {
    line.push_back({i - 0.5, 0});
  }
  EXPECT_EQ(PhotoMeasurer::outlineWithinLimit(line, 0.3), std::nullopt);
  // Teeth no tolerance of the 64 tries reaches.
  EXPECT_EQ(PhotoMeasurer::outlineWithinLimit(zigzagOutline({300}, {1e13}, 1e13), 0.3), std::nullopt);
  // A short line falls back to itself, which fits.
  const std::vector<PhotoPoint> shortLine{{0, 0}, {1, 0}, {2, 0}, {1.5, 0}};
  EXPECT_EQ(PhotoMeasurer::outlineWithinLimit(shortLine, 0.3), shortLine);
}

}  // namespace zelto::photoMeasurerTests
