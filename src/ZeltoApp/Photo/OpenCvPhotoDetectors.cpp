#include "ZeltoApp/Photo/OpenCvPhotoDetectors.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace zelto {

namespace openCvPhotoDetectors {

bool isReadable(const RgbaImage& image) {
  return image.width > 0 && image.height > 0 &&
         image.rgba.size() / 4 / static_cast<std::size_t>(image.width) == static_cast<std::size_t>(image.height) &&
         image.rgba.size() == 4 * static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
}

cv::Mat greyImage(const RgbaImage& image) {
  // cvtColor only reads its source: the header over the image's bytes never writes them.
  const cv::Mat rgba(image.height, image.width, CV_8UC4, const_cast<std::uint8_t*>(image.rgba.data()));
  cv::Mat grey;
  cv::cvtColor(rgba, grey, cv::COLOR_RGBA2GRAY);
  return grey;
}

int medianGrey(const cv::Mat& grey) {
  std::array<std::size_t, 256> histogram{};
  for (int row = 0; row < grey.rows; ++row) {
    const std::uint8_t* pixels = grey.ptr<std::uint8_t>(row);
    for (int column = 0; column < grey.cols; ++column) {
      ++histogram[pixels[column]];
    }
  }
  const std::size_t half = grey.total() / 2;
  std::size_t seen = 0;
  for (int level = 0; level < 256; ++level) {
    seen += histogram[static_cast<std::size_t>(level)];
    if (seen > half) {
      return level;
    }
  }
  return 255;
}

double length(cv::Point2f a, cv::Point2f b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The corner angle at b, in degrees.
double cornerAngle(cv::Point2f a, cv::Point2f b, cv::Point2f c) {
  const cv::Point2f u = a - b;
  const cv::Point2f v = c - b;
  const double cosine = static_cast<double>(u.dot(v)) / (length(a, b) * length(c, b));
  return std::acos(std::clamp(cosine, -1.0, 1.0)) * 180 / std::numbers::pi;
}

struct Quad {
  std::vector<cv::Point2f> corners;  // pixel frame, y downwards
  float confidence = 0;
};

// The share of the quadrilateral's outline, sampled every pixel, that lies along an edge.
float edgeCoverage(const std::vector<cv::Point2f>& corners, const cv::Mat& nearEdge) {
  std::size_t samples = 0;
  std::size_t hits = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const cv::Point2f a = corners[i];
    const cv::Point2f b = corners[(i + 1) % 4];
    const int steps = std::max(1, static_cast<int>(std::lround(length(a, b))));
    for (int step = 0; step < steps; ++step) {
      const float t = static_cast<float>(step) / static_cast<float>(steps);
      const int x = static_cast<int>(std::lround(a.x + (b.x - a.x) * t));
      const int y = static_cast<int>(std::lround(a.y + (b.y - a.y) * t));
      ++samples;
      if (x >= 0 && y >= 0 && x < nearEdge.cols && y < nearEdge.rows && nearEdge.at<std::uint8_t>(y, x) != 0) {
        ++hits;
      }
    }
  }
  return static_cast<float>(hits) / static_cast<float>(samples);
}

// The approximation keeps points of the contour, which may lie anywhere along a rounded corner:
// the corners are taken instead where lines fitted through the middle of each side meet. The
// approximation's own points stand when a side has too few points or two sides are parallel.
std::vector<cv::Point2f> fittedCorners(const std::vector<cv::Point>& contour,
                                       const std::vector<cv::Point>& approximation) {
  std::vector<cv::Point2f> corners(approximation.begin(), approximation.end());
  std::array<cv::Vec4f, 4> lines;  // direction, then a point
  for (std::size_t side = 0; side < 4; ++side) {
    const cv::Point2f start = corners[side];
    const cv::Point2f end = corners[(side + 1) % 4];
    const double sideLength = length(start, end);
    const cv::Point2f along = (end - start) / static_cast<float>(sideLength);
    std::vector<cv::Point2f> points;
    for (const cv::Point& point : contour) {
      const cv::Point2f offset = cv::Point2f(point) - start;
      const double position = offset.dot(along);
      const double across = std::abs(offset.x * along.y - offset.y * along.x);
      if (position > 0.2 * sideLength && position < 0.8 * sideLength && across < 0.08 * sideLength) {
        points.push_back(cv::Point2f(point));
      }
    }
    if (points.size() < 2) {
      return corners;
    }
    cv::fitLine(points, lines[side], cv::DIST_L2, 0, 0.01, 0.01);
  }
  std::vector<cv::Point2f> fitted(4);
  for (std::size_t k = 0; k < 4; ++k) {
    const cv::Vec4f& first = lines[(k + 3) % 4];
    const cv::Vec4f& second = lines[k];
    const double denominator = static_cast<double>(first[0]) * second[1] - static_cast<double>(first[1]) * second[0];
    if (!(std::abs(denominator) > 1e-6)) {
      return corners;
    }
    const double dx = static_cast<double>(second[2]) - first[2];
    const double dy = static_cast<double>(second[3]) - first[3];
    const double t = (dx * second[1] - dy * second[0]) / denominator;
    fitted[k] = cv::Point2f(static_cast<float>(first[2] + first[0] * t), static_cast<float>(first[3] + first[1] * t));
  }
  return fitted;
}

// The quadrilateral the contour approximates, if it passes the request's shape tests.
std::optional<std::vector<cv::Point2f>> rectangularQuad(const std::vector<cv::Point>& contour,
                                                        const RectangleRequest& request, double minimumLongSide) {
  const double perimeter = cv::arcLength(contour, true);
  if (perimeter < 2 * minimumLongSide) {
    return std::nullopt;
  }
  std::vector<cv::Point> approximation;
  cv::approxPolyDP(contour, approximation, 0.02 * perimeter, true);
  if (approximation.size() != 4 || !cv::isContourConvex(approximation)) {
    return std::nullopt;
  }
  std::vector<cv::Point2f> corners = fittedCorners(contour, approximation);
  for (std::size_t i = 0; i < 4; ++i) {
    const double angle = cornerAngle(corners[(i + 3) % 4], corners[i], corners[(i + 1) % 4]);
    if (!(std::abs(angle - 90) <= static_cast<double>(request.quadratureToleranceDegrees))) {
      return std::nullopt;
    }
  }
  const double first = (length(corners[0], corners[1]) + length(corners[2], corners[3])) / 2;
  const double second = (length(corners[1], corners[2]) + length(corners[3], corners[0])) / 2;
  const double longSide = std::max(first, second);
  const double ratio = std::min(first, second) / longSide;
  if (!(ratio >= static_cast<double>(request.minimumAspectRatio) &&
        ratio <= static_cast<double>(request.maximumAspectRatio) && longSide >= minimumLongSide)) {
    return std::nullopt;
  }
  return corners;
}

double intersectionOverUnion(const Quad& a, const Quad& b) {
  std::vector<cv::Point2f> intersection;
  const double shared = static_cast<double>(cv::intersectConvexConvex(a.corners, b.corners, intersection, true));
  const double areaA = cv::contourArea(a.corners);
  const double areaB = cv::contourArea(b.corners);
  const double joined = areaA + areaB - shared;
  return joined > 0 ? shared / joined : 0;
}

// Corners named in the normalised frame: bottom-left has the smallest x + y, the others follow
// counter-clockwise.
RectangleObservation observation(const Quad& quad, int width, int height) {
  std::array<NormalisedPoint, 4> points;
  for (std::size_t i = 0; i < 4; ++i) {
    points[i] = {(quad.corners[i].x + 0.5f) / static_cast<float>(width),
                 1.0f - (quad.corners[i].y + 0.5f) / static_cast<float>(height)};
  }
  double twiceArea = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const NormalisedPoint& a = points[i];
    const NormalisedPoint& b = points[(i + 1) % 4];
    twiceArea += static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
  }
  if (twiceArea < 0) {
    std::reverse(points.begin(), points.end());
  }
  const auto first = std::min_element(points.begin(), points.end(),
                                      [](NormalisedPoint a, NormalisedPoint b) { return a.x + a.y < b.x + b.y; });
  std::rotate(points.begin(), first, points.end());
  return {points[0], points[1], points[2], points[3], quad.confidence};
}

std::vector<Quad> candidateQuads(const cv::Mat& grey, const RectangleRequest& request) {
  cv::Mat blurred;
  cv::GaussianBlur(grey, blurred, cv::Size(5, 5), 0);
  const double median = medianGrey(blurred);
  cv::Mat edges;
  cv::Canny(blurred, edges, 0.66 * median, 1.33 * median);
  cv::Mat threshold;
  cv::adaptiveThreshold(blurred, threshold, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV, 11, 2);
  // Within 2 px of an edge pixel (in either direction).
  cv::Mat nearEdge;
  cv::dilate(edges, nearEdge, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5)));

  const double minimumLongSide = static_cast<double>(request.minimumSize) * std::min(grey.cols, grey.rows);
  const cv::Mat joining = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3));
  std::vector<Quad> quads;
  for (const cv::Mat* map : {&edges, &threshold}) {
    cv::Mat dilated;
    cv::dilate(*map, dilated, joining);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(dilated, contours, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
    for (const std::vector<cv::Point>& contour : contours) {
      std::optional<std::vector<cv::Point2f>> corners = rectangularQuad(contour, request, minimumLongSide);
      if (!corners) {
        continue;
      }
      const float confidence = edgeCoverage(*corners, nearEdge);
      if (confidence >= request.minimumConfidence) {
        quads.push_back({std::move(*corners), confidence});
      }
    }
  }
  return quads;
}

}  // namespace openCvPhotoDetectors

std::optional<std::vector<RectangleObservation>> OpenCvPhotoDetectors::rectangles(
    const RgbaImage& image, const RectangleRequest& request) const {
  using namespace openCvPhotoDetectors;
  if (!isReadable(image)) {
    return std::nullopt;
  }
  try {
    std::vector<Quad> quads = candidateQuads(greyImage(image), request);
    std::stable_sort(quads.begin(), quads.end(),
                     [](const Quad& a, const Quad& b) { return a.confidence > b.confidence; });
    // The same rectangle is traced more than once (both edge maps, both sides of an edge): the
    // most confident tracing stands for all.
    std::vector<Quad> kept;
    for (Quad& quad : quads) {
      if (static_cast<int>(kept.size()) >= request.maximumObservations) {
        break;
      }
      const bool overlaps = std::any_of(kept.begin(), kept.end(),
                                        [&](const Quad& other) { return intersectionOverUnion(quad, other) > 0.5; });
      if (!overlaps) {
        kept.push_back(std::move(quad));
      }
    }
    std::vector<RectangleObservation> observations;
    observations.reserve(kept.size());
    for (const Quad& quad : kept) {
      observations.push_back(observation(quad, image.width, image.height));
    }
    return observations;
  } catch (const cv::Exception&) {
    return std::nullopt;
  }
}

std::optional<std::vector<NormalisedContour>> OpenCvPhotoDetectors::contours(const RgbaImage& image,
                                                                             const ContourRequest& request) const {
  using namespace openCvPhotoDetectors;
  if (!isReadable(image) || request.maximumImageDimension < 1 || !std::isfinite(request.contrastAdjustment)) {
    return std::nullopt;
  }
  try {
    cv::Mat grey = greyImage(image);
    const int longer = std::max(grey.cols, grey.rows);
    if (longer > request.maximumImageDimension) {
      const double scale = static_cast<double>(request.maximumImageDimension) / longer;
      const cv::Size size(std::max(1, static_cast<int>(std::lround(grey.cols * scale))),
                          std::max(1, static_cast<int>(std::lround(grey.rows * scale))));
      cv::Mat reduced;
      cv::resize(grey, reduced, size, 0, 0, cv::INTER_AREA);
      grey = reduced;
    }
    const double contrast = request.contrastAdjustment;
    cv::Mat adjusted;
    grey.convertTo(adjusted, CV_8U, contrast, 128 - 128 * contrast);
    cv::Mat objects;
    cv::threshold(adjusted, objects, 0, 255,
                  (request.detectsDarkOnLight ? cv::THRESH_BINARY_INV : cv::THRESH_BINARY) | cv::THRESH_OTSU);
    cv::morphologyEx(objects, objects, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    std::vector<std::vector<cv::Point>> traced;
    cv::findContours(objects, traced, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);

    const auto width = static_cast<float>(objects.cols);
    const auto height = static_cast<float>(objects.rows);
    std::vector<NormalisedContour> result;
    result.reserve(traced.size());
    for (const std::vector<cv::Point>& contour : traced) {
      NormalisedContour& points = result.emplace_back();
      points.reserve(contour.size());
      for (const cv::Point& point : contour) {
        points.push_back(
            {(static_cast<float>(point.x) + 0.5f) / width, 1.0f - (static_cast<float>(point.y) + 0.5f) / height});
      }
    }
    return result;
  } catch (const cv::Exception&) {
    return std::nullopt;
  }
}

}  // namespace zelto
