#include "ZeltoApp/Photo/OpenCvPhotoDetectors.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <future>
#include <numbers>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>

#include "ZeltoApp/Photo/PhotoMeasureViewModel.hpp"
#include "ZeltoApp/Photo/PhotoMeasurer.hpp"
#include "ZeltoTemplates/Support/PictureFiles.hpp"

namespace zelto::openCvPhotoDetectorsTests {

// Photos are drawn at 8 pixels per millimetre, anti-aliased, on a 300 × 220 mm sheet.
constexpr double pixelsPerMillimetre = 8;
constexpr double sheetWidth = 300;
constexpr double sheetHeight = 220;
const cv::Scalar white(255, 255, 255, 255);
const cv::Scalar grey(175, 175, 175, 255);
const cv::Scalar cardColour(45, 40, 60, 255);
const cv::Scalar objectColour(70, 70, 70, 255);

using Shape = std::vector<cv::Point2d>;  // millimetres, image axes (y downwards)

Shape rectangleShape(double x, double y, double width, double height) {
  return {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
}

// A bank card with its corners rounded to 3.18 mm, its top-left corner at (x, y).
Shape cardShape(double x, double y) {
  constexpr double radius = 3.18;
  const std::vector<cv::Point2d> centres{{x + cardLongSide - radius, y + cardShortSide - radius},
                                         {x + radius, y + cardShortSide - radius},
                                         {x + radius, y + radius},
                                         {x + cardLongSide - radius, y + radius}};
  Shape shape;
  for (std::size_t corner = 0; corner < 4; ++corner) {
    for (int step = 0; step <= 12; ++step) {
      const double angle = (static_cast<double>(corner) + step / 12.0) * std::numbers::pi / 2;
      shape.push_back(centres[corner] + cv::Point2d(radius * std::cos(angle), radius * std::sin(angle)));
    }
  }
  return shape;
}

Shape discShape(double cx, double cy, double diameter) {
  Shape shape;
  for (int step = 0; step < 720; ++step) {
    const double angle = step * std::numbers::pi / 360;
    shape.push_back({cx + diameter / 2 * std::cos(angle), cy + diameter / 2 * std::sin(angle)});
  }
  return shape;
}

Shape lShape(double x, double y) {
  return {{x, y}, {x + 20, y}, {x + 20, y + 30}, {x + 80, y + 30}, {x + 80, y + 50}, {x, y + 50}};
}

Shape turned(const Shape& shape, double degrees) {
  cv::Point2d centre;
  for (const cv::Point2d& point : shape) centre += point;
  centre /= static_cast<double>(shape.size());
  const double angle = degrees * std::numbers::pi / 180;
  Shape result;
  for (const cv::Point2d& point : shape) {
    const cv::Point2d d = point - centre;
    result.push_back(centre + cv::Point2d(d.x * std::cos(angle) - d.y * std::sin(angle),
                                          d.x * std::sin(angle) + d.y * std::cos(angle)));
  }
  return result;
}

struct Photo {
  cv::Mat pixels;                   // RGBA
  std::optional<cv::Matx33d> warp;  // what the drawn sheet went through
};

Photo drawnPhoto(const std::vector<Shape>& cards, const std::vector<Shape>& objects, const cv::Scalar& ground) {
  const cv::Size size(static_cast<int>(sheetWidth * pixelsPerMillimetre),
                      static_cast<int>(sheetHeight * pixelsPerMillimetre));
  Photo photo{cv::Mat(size, CV_8UC4, ground), std::nullopt};
  constexpr int shift = 4;  // sub-pixel positions, in sixteenths
  const auto fill = [&](const Shape& shape, const cv::Scalar& colour) {
    std::vector<cv::Point> points;
    for (const cv::Point2d& point : shape) {
      points.emplace_back(static_cast<int>(std::lround(point.x * pixelsPerMillimetre * (1 << shift))),
                          static_cast<int>(std::lround(point.y * pixelsPerMillimetre * (1 << shift))));
    }
    cv::fillPoly(photo.pixels, std::vector<std::vector<cv::Point>>{points}, colour, cv::LINE_AA, shift);
  };
  for (const Shape& card : cards) fill(card, cardColour);
  for (const Shape& object : objects) fill(object, objectColour);
  return photo;
}

// The photo seen from a camera tilted `degrees` about the horizontal axis through its centre.
Photo tilted(Photo photo, double degrees, const cv::Scalar& ground) {
  const double width = photo.pixels.cols;
  const double height = photo.pixels.rows;
  const double focal = 1.2 * width;
  const double angle = degrees * std::numbers::pi / 180;
  const auto project = [&](cv::Point2f point) {
    const double x = point.x - width / 2;
    const double y = point.y - height / 2;
    const double depth = focal + y * std::sin(angle);
    return cv::Point2f(static_cast<float>(width / 2 + focal * x / depth),
                       static_cast<float>(height / 2 + focal * y * std::cos(angle) / depth));
  };
  const std::vector<cv::Point2f> from{{0, 0},
                                      {static_cast<float>(width), 0},
                                      {static_cast<float>(width), static_cast<float>(height)},
                                      {0, static_cast<float>(height)}};
  std::vector<cv::Point2f> to;
  for (const cv::Point2f& point : from) to.push_back(project(point));
  const cv::Mat warp = cv::getPerspectiveTransform(from, to);
  cv::Mat warped;
  cv::warpPerspective(photo.pixels, warped, warp, photo.pixels.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, ground);
  return {warped, cv::Matx33d(warp)};
}

RgbaImage rgbaImage(const cv::Mat& pixels) {
  RgbaImage image{pixels.cols, pixels.rows, {}};
  image.rgba.assign(pixels.data, pixels.data + pixels.total() * 4);
  return image;
}

// Where a point of the sheet (mm, y downwards) lies in the photo, 0 to 1 from the top left.
cv::Point2d inPhoto(const Photo& photo, cv::Point2d millimetres) {
  cv::Point2d pixel = millimetres * pixelsPerMillimetre;
  if (photo.warp) {
    const cv::Vec3d mapped = *photo.warp * cv::Vec3d(pixel.x, pixel.y, 1);
    pixel = {mapped[0] / mapped[2], mapped[1] / mapped[2]};
  }
  return {pixel.x / photo.pixels.cols, pixel.y / photo.pixels.rows};
}

struct Expected {
  double length;
  double width;
  double area;
  double areaTolerance;  // relative
};

TEST(OpenCvPhotoDetectorsTests, DrawnPhotosAreMeasuredThroughTheCard) {
  const double cardX = 25;
  const double cardY = 30;
  const Shape card = cardShape(cardX, cardY);
  struct Case {
    std::string name;
    std::function<Photo()> photo;
    Expected expected;
  };
  const std::vector<Case> cases{
      {"a 100 × 40 mm rectangle",
       [&] { return drawnPhoto({card}, {rectangleShape(150, 120, 100, 40)}, white); },
       {100, 40, 4000, 0.02}},
      {"turned 25° and seen at 20°",
       [&] { return tilted(drawnPhoto({card}, {turned(rectangleShape(150, 110, 100, 40), 25)}, white), 20, white); },
       {100, 40, 4000, 0.02}},
      {"a disc of 60 mm on grey",
       [&] { return drawnPhoto({card}, {discShape(200, 130, 60)}, grey); },
       {60, 60, 900 * std::numbers::pi, 0.02}},
      {"an L of 80 × 50 mm", [&] { return drawnPhoto({card}, {lShape(160, 110)}, white); }, {80, 50, 2200, 0.03}},
  };
  const OpenCvPhotoDetectors detectors;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Photo photo = c.photo();
    const PhotoMeasurement measurement = PhotoMeasurer(0.3).measure(rgbaImage(photo.pixels), detectors);
    EXPECT_NEAR(measurement.length, c.expected.length, 1);
    EXPECT_NEAR(measurement.width, c.expected.width, 1);
    EXPECT_NEAR(measurement.area, c.expected.area, c.expected.area * c.expected.areaTolerance);
    EXPECT_NEAR(std::abs(signedArea(measurement.outline)), measurement.area, 1e-9);
    EXPECT_GT(signedArea(measurement.outline), 0);
    EXPECT_LE(measurement.outline.size(), PhotoMeasurer::maximumOutlinePoints);
    EXPECT_GE(measurement.outline.size(), 4u);

    // Bottom-left, bottom-right, top-right, top-left of the sharp card the rounded one fits.
    const std::vector<cv::Point2d> corners{{cardX, cardY + cardShortSide},
                                           {cardX + cardLongSide, cardY + cardShortSide},
                                           {cardX + cardLongSide, cardY},
                                           {cardX, cardY}};
    ASSERT_EQ(measurement.cardInImage.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
      const cv::Point2d expected = inPhoto(photo, corners[i]);
      EXPECT_NEAR(measurement.cardInImage[i].x, expected.x, 0.01) << "corner " << i;
      EXPECT_NEAR(measurement.cardInImage[i].y, expected.y, 0.01) << "corner " << i;
    }
  }
}

Photo noisePhoto() {
  cv::Mat pixels(1200, 1600, CV_8UC4);
  cv::RNG random(89);
  random.fill(pixels, cv::RNG::UNIFORM, 0, 256);
  return {pixels, std::nullopt};
}

TEST(OpenCvPhotoDetectorsTests, PhotosWithoutAMeasurableObjectFail) {
  const Shape card = cardShape(25, 30);
  struct Case {
    std::string name;
    Photo photo;
    PhotoMeasureError::Case expected;
  };
  const std::vector<Case> cases{
      {"no card", drawnPhoto({}, {rectangleShape(150, 120, 100, 40)}, white), PhotoMeasureError::Case::noCard},
      {"an object running off the photo", drawnPhoto({card}, {rectangleShape(200, 120, 120, 40)}, white),
       PhotoMeasureError::Case::noObject},
      {"a 4 × 4 mm object only", drawnPhoto({card}, {rectangleShape(180, 120, 4, 4)}, grey),
       PhotoMeasureError::Case::noObject},
      {"a blank sheet", drawnPhoto({}, {}, white), PhotoMeasureError::Case::noCard},
      {"noise", noisePhoto(), PhotoMeasureError::Case::noCard},
  };
  const OpenCvPhotoDetectors detectors;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      (void)PhotoMeasurer(0.3).measure(rgbaImage(c.photo.pixels), detectors);
      ADD_FAILURE() << "measured";
    } catch (const PhotoMeasureError& error) {
      EXPECT_EQ(error.errorCase(), c.expected);
    }
  }
}

TEST(OpenCvPhotoDetectorsTests, PhotosMeasuredAtOnceOnSeveralThreadsGiveWhatEachGivesAlone) {
  const Shape card = cardShape(25, 30);
  const std::vector<RgbaImage> photos{
      rgbaImage(drawnPhoto({card}, {rectangleShape(150, 120, 100, 40)}, white).pixels),
      rgbaImage(drawnPhoto({card}, {discShape(200, 130, 60)}, grey).pixels),
      rgbaImage(drawnPhoto({card}, {lShape(160, 110)}, white).pixels),
  };
  const OpenCvPhotoDetectors detectors;
  const PhotoMeasurer measurer(0.3);
  std::vector<PhotoMeasurement> alone;
  for (const RgbaImage& photo : photos) {
    alone.push_back(measurer.measure(photo, detectors));
  }
  std::vector<std::future<PhotoMeasurement>> together;
  for (const RgbaImage& photo : photos) {
    together.push_back(std::async(std::launch::async, [&] { return measurer.measure(photo, detectors); }));
  }
  for (std::size_t i = 0; i < photos.size(); ++i) {
    EXPECT_EQ(together[i].get(), alone[i]) << i;
  }
}

TEST(OpenCvPhotoDetectorsTests, TheCardsCornersAreNamedFromTheBottomLeftCounterClockwise) {
  // The card standing, turned a little: its bottom-left corner is the one nearest the photo's.
  const Photo photo = drawnPhoto({turned(cardShape(100, 80), 100)}, {}, white);
  const OpenCvPhotoDetectors detectors;
  const auto observations = detectors.rectangles(rgbaImage(photo.pixels), PhotoMeasurer::cardRequest());
  ASSERT_TRUE(observations.has_value());
  ASSERT_FALSE(observations->empty());
  const RectangleObservation& card = observations->front();
  EXPECT_GE(card.confidence, 0.5f);
  const std::vector<NormalisedPoint> corners{card.bottomLeft, card.bottomRight, card.topRight, card.topLeft};
  double twiceArea = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const NormalisedPoint a = corners[i];
    const NormalisedPoint b = corners[(i + 1) % 4];
    twiceArea += static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
    EXPECT_LE(card.bottomLeft.x + card.bottomLeft.y, a.x + a.y);
  }
  EXPECT_GT(twiceArea, 0);
  // The long side turned 100° stands nearly upright: bottom-left to bottom-right is the short side.
  const auto side = [&](NormalisedPoint a, NormalisedPoint b) {
    return std::hypot((a.x - b.x) * photo.pixels.cols, (a.y - b.y) * photo.pixels.rows);
  };
  EXPECT_NEAR(side(card.bottomLeft, card.bottomRight), cardShortSide * pixelsPerMillimetre, 12);
  EXPECT_NEAR(side(card.bottomRight, card.topRight), cardLongSide * pixelsPerMillimetre, 12);
}

TEST(OpenCvPhotoDetectorsTests, TheContourPassesSeeDarkAndLightObjectsOnTheReducedImage) {
  // A dark square on the left half, a light one on the right half, which is dark.
  cv::Mat pixels(400, 800, CV_8UC4, white);
  cv::rectangle(pixels, cv::Rect(400, 0, 400, 400), cv::Scalar(30, 30, 30, 255), cv::FILLED);
  cv::rectangle(pixels, cv::Rect(100, 100, 200, 100), cv::Scalar(20, 20, 20, 255), cv::FILLED);
  cv::rectangle(pixels, cv::Rect(500, 200, 100, 100), white, cv::FILLED);
  const OpenCvPhotoDetectors detectors;
  const RgbaImage image = rgbaImage(pixels);

  const auto bounds = [](const NormalisedContour& contour) {
    float minX = 1, maxX = 0, minY = 1, maxY = 0;
    for (const NormalisedPoint& point : contour) {
      minX = std::min(minX, point.x);
      maxX = std::max(maxX, point.x);
      minY = std::min(minY, point.y);
      maxY = std::max(maxY, point.y);
    }
    return std::array<float, 4>{minX, maxX, minY, maxY};
  };
  const auto dark =
      detectors.contours(image, {.contrastAdjustment = 1.5f, .detectsDarkOnLight = true, .maximumImageDimension = 400});
  ASSERT_TRUE(dark.has_value());
  // The dark rectangle, and the dark right half that reaches the border.
  ASSERT_EQ(dark->size(), 2u);
  const auto light = detectors.contours(
      image, {.contrastAdjustment = 1.5f, .detectsDarkOnLight = false, .maximumImageDimension = 400});
  ASSERT_TRUE(light.has_value());
  bool foundSquare = false;
  for (const NormalisedContour& contour : *light) {
    const auto [minX, maxX, minY, maxY] = bounds(contour);
    // Pixels 500 … 599 across, 200 … 299 down, halved: normalised with y upwards.
    if (std::abs(minX - 0.625f) < 0.01f && std::abs(maxX - 0.75f) < 0.01f && std::abs(minY - 0.25f) < 0.01f &&
        std::abs(maxY - 0.5f) < 0.01f) {
      foundSquare = true;
    }
  }
  EXPECT_TRUE(foundSquare);
}

TEST(OpenCvPhotoDetectorsTests, AnImageWhosePixelsDoNotMatchItsSizeFailsBothRequests) {
  const OpenCvPhotoDetectors detectors;
  const std::vector<RgbaImage> broken{
      {0, 0, {}},
      {10, 10, std::vector<std::uint8_t>(399)},
      {-2, -2, std::vector<std::uint8_t>(16)},
  };
  for (const RgbaImage& image : broken) {
    EXPECT_EQ(detectors.rectangles(image, PhotoMeasurer::cardRequest()), std::nullopt);
    EXPECT_EQ(detectors.contours(image, PhotoMeasurer::contourRequest(true, image.width, image.height)), std::nullopt);
  }
  const RgbaImage blank{4, 4, std::vector<std::uint8_t>(64, 255)};
  EXPECT_EQ(
      detectors.contours(blank, {.contrastAdjustment = 1.5f, .detectsDarkOnLight = true, .maximumImageDimension = 0}),
      std::nullopt);
}

// The shapes seen through `view` (millimetres to the picture's pixels, y downwards), drawn
// `super` times larger and averaged down: OpenCV's fill, straight at a photo's size, lays the long
// sides of a card up to a pixel out of parallel, and spreads half a pixel outside them.
cv::Mat drawnThrough(cv::Size size, const cv::Matx33d& view, const std::vector<Shape>& cards,
                     const std::vector<Shape>& objects, int super) {
  cv::Mat large(size * super, CV_8UC3, cv::Scalar(235, 232, 228));
  constexpr int shift = 4;
  // A pixel's centre at x lies at (x + 0.5) · super − 0.5 in the large drawing.
  const auto scaled = [&](double x) { return static_cast<int>(std::lround(((x + 0.5) * super - 0.5) * (1 << shift))); };
  const auto fill = [&](const Shape& shape, const cv::Scalar& colour) {
    std::vector<cv::Point> points;
    for (const cv::Point2d& point : shape) {
      const cv::Vec3d mapped = view * cv::Vec3d(point.x, point.y, 1);
      points.emplace_back(scaled(mapped[0] / mapped[2]), scaled(mapped[1] / mapped[2]));
    }
    cv::fillPoly(large, std::vector<std::vector<cv::Point>>{points}, colour, cv::LINE_AA, shift);
  };
  for (const Shape& card : cards) fill(card, cardColour);
  for (const Shape& object : objects) fill(object, objectColour);
  cv::Mat pixels;
  cv::resize(large, pixels, size, 0, 0, cv::INTER_AREA);
  return pixels;
}

// A camera's softness (1.1 pixels) and grain (σ 7).
cv::Mat blurredAndGrainy(const cv::Mat& pixels) {
  cv::Mat blurred;
  cv::GaussianBlur(pixels, blurred, cv::Size(0, 0), 1.1);
  cv::Mat noise(pixels.size(), CV_16SC3);
  cv::RNG random(7);
  random.fill(noise, cv::RNG::NORMAL, 0, 7);
  cv::Mat grainy;
  cv::add(blurred, noise, grainy, cv::noArray(), CV_8UC3);
  return grainy;
}

// The four sharp corners of a card turned `degrees` about its middle, its top-left corner at (x, y)
// before turning, seen through `view`, in the measurer's pixel frame (y upwards, pixel centres at
// halves): bottom-left, bottom-right, top-right, top-left.
CardCorners sharpCardCorners(double x, double y, double degrees, const cv::Matx33d& view, int height) {
  const cv::Point2d middle(x + cardLongSide / 2, y + cardShortSide / 2);
  const double angle = degrees * std::numbers::pi / 180;
  const std::vector<cv::Point2d> sheet{
      {x, y + cardShortSide}, {x + cardLongSide, y + cardShortSide}, {x + cardLongSide, y}, {x, y}};
  CardCorners corners;
  for (std::size_t i = 0; i < 4; ++i) {
    const cv::Point2d d = sheet[i] - middle;
    const cv::Point2d turned = middle + cv::Point2d(d.x * std::cos(angle) - d.y * std::sin(angle),
                                                    d.x * std::sin(angle) + d.y * std::cos(angle));
    const cv::Vec3d mapped = view * cv::Vec3d(turned.x, turned.y, 1);
    corners[i] = {mapped[0] / mapped[2] + 0.5, height - (mapped[1] / mapped[2] + 0.5)};
  }
  return corners;
}

TEST(OpenCvPhotoDetectorsTests, TheCardsCornersAreFoundOnItsEdgesToATenthOfAPixel) {
  // A card turned 4° at 6 pixels per millimetre, soft and grainy, drawn fine enough that its
  // sides are straight to a tenth of a pixel.
  const cv::Size size(760, 560);
  const cv::Matx33d view(6, 0, 0, 0, 6, 0, 0, 0, 1);
  const cv::Mat pixels = blurredAndGrainy(
      drawnThrough(size, view, {turned(rectangleShape(15, 15, cardLongSide, cardShortSide), 4)}, {}, 8));
  cv::Mat rgba;
  cv::cvtColor(pixels, rgba, cv::COLOR_RGB2RGBA);
  const RgbaImage image = rgbaImage(rgba);
  const CardCorners truth = sharpCardCorners(15, 15, 4, view, size.height);
  // Corners as a detector leaves them: a pixel or two off, each its own way.
  const std::array<PhotoPoint, 4> errors{PhotoPoint{1.5, -1.2}, PhotoPoint{-0.8, 1.7}, PhotoPoint{1.1, 0.9},
                                         PhotoPoint{-1.6, -0.6}};
  CardCorners start = truth;
  for (std::size_t i = 0; i < 4; ++i) start[i] = {truth[i].x + errors[i].x, truth[i].y + errors[i].y};
  const CardCorners found = PhotoMeasurer::edgeFittedCorners(image, start);
  for (std::size_t i = 0; i < 4; ++i) {
    // The drawing's own fill spreads a few hundredths of a pixel outwards.
    EXPECT_LT(std::hypot(found[i].x - truth[i].x, found[i].y - truth[i].y), 0.2) << "corner " << i;
  }

  // Where no edge runs, the corners stay as they were.
  cv::Mat blank(size, CV_8UC4, white);
  EXPECT_EQ(PhotoMeasurer::edgeFittedCorners(rgbaImage(blank), start), start);
}

// A phone photo of a table, the scene seen through `view` (table millimetres to the upright
// photo's pixels), soft and grainy, stored as a JPEG of quality 85 turned on its side, with the
// orientation tag 6 that turns it upright again.
QByteArray phonePhoto(cv::Size upright, const cv::Matx33d& view, const std::vector<Shape>& cards,
                      const std::vector<Shape>& objects) {
  cv::Mat stored;
  cv::rotate(blurredAndGrainy(drawnThrough(upright, view, cards, objects, 2)), stored, cv::ROTATE_90_COUNTERCLOCKWISE);
  cv::Mat rgba;
  cv::cvtColor(stored, rgba, cv::COLOR_RGB2RGBA);
  const Bytes jpeg = jpegOf(rgbaImage(rgba), JpegKind::rgb, 85, 6);
  return QByteArray(reinterpret_cast<const char*>(jpeg.data()), static_cast<qsizetype>(jpeg.size()));
}

// From a 240 × 320 mm stretch of table to a 3024 × 4032 upright photo whose far (top) edge is
// `narrowing` narrower than its near edge.
cv::Matx33d tableView(double narrowing) {
  const float width = 3024;
  const float height = 4032;
  const float inset = static_cast<float>(narrowing / 2) * width;
  const std::vector<cv::Point2f> table{{0, 0}, {240, 0}, {240, 320}, {0, 320}};
  const std::vector<cv::Point2f> photo{{inset, 0}, {width - inset, 0}, {width, height}, {0, height}};
  return cv::Matx33d(cv::getPerspectiveTransform(table, photo));
}

// What the sheet promises, "à environ 0,5 mm près", for a 100 × 40 mm bar far from the card, both
// turned, on a table seen square on and at a slant.
TEST(OpenCvPhotoDetectorsTests, APhonePhotoOfABarBesideACardMeasuresToHalfAMillimetre) {
  const Shape card = turned(cardShape(25, 225), 4);
  const Shape bar = turned(rectangleShape(110, 60, 100, 40), -12);
  for (const double narrowing : {0.0, 0.09}) {
    SCOPED_TRACE(narrowing);
    const std::optional<RgbaImage> working =
        PhotoMeasureViewModel::thumbnail(phonePhoto(cv::Size(3024, 4032), tableView(narrowing), {card}, {bar}));
    ASSERT_TRUE(working);
    EXPECT_EQ(working->width, 2250);
    EXPECT_EQ(working->height, 3000);
    const PhotoMeasurement measurement = PhotoMeasurer(0.3).measure(*working, OpenCvPhotoDetectors());
    EXPECT_NEAR(measurement.length, 100, 0.5);
    EXPECT_NEAR(measurement.width, 40, 0.5);
  }
}

}  // namespace zelto::openCvPhotoDetectorsTests
