#include "ZeltoImport/Tracing/ImageTracer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "ZeltoImport/ContourAssembler.hpp"
#include "ZeltoImport/ImportLimits.hpp"
#include "ZeltoImport/ProfileImportError.hpp"

namespace zelto::ImageTracer {

namespace {

double clampedThreshold(double threshold) {
  const auto range = TraceSettings::thresholdRange;
  if (!(threshold > range.lowerBound)) {
    return range.lowerBound;
  }
  return threshold > range.upperBound ? range.upperBound : threshold;
}

// The crossing slots of the marching squares: one per pair of neighbouring samples, the samples
// including a ring of zeros around the picture. Links go into two flat neighbour arrays, so the
// cell loop allocates nothing.
class Slots {
 public:
  Slots(std::span<const std::uint8_t> ink, int width, int height, double threshold)
      : ink_(ink),
        width_(width),
        height_(height),
        threshold_(threshold),
        horizontalCount_(static_cast<std::size_t>(height + 2) * static_cast<std::size_t>(width + 1)),
        count_(horizontalCount_ + static_cast<std::size_t>(height + 1) * static_cast<std::size_t>(width + 2)),
        first_(count_, -1),
        second_(count_, -1) {}

  double sample(int r, int c) const {
    if (r < 0 || c < 0 || r >= height_ || c >= width_) {
      return 0.0;
    }
    return ink_[static_cast<std::size_t>(r) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(c)] / 255.0;
  }

  std::int32_t horizontal(int r, int c) const { return static_cast<std::int32_t>(r * (width_ + 1) + c); }
  std::int32_t vertical(int r, int c) const {
    return static_cast<std::int32_t>(horizontalCount_) + static_cast<std::int32_t>(r * (width_ + 2) + c);
  }

  void link(std::int32_t p, std::int32_t q) {
    enter(p, q);
    enter(q, p);
  }

  // Where the threshold crosses the slot, between its two samples' centres.
  PlanePoint point(std::int32_t slot) const {
    const bool isHorizontal = static_cast<std::size_t>(slot) < horizontalCount_;
    const int index = isHorizontal ? slot : slot - static_cast<std::int32_t>(horizontalCount_);
    const int stride = isHorizontal ? width_ + 1 : width_ + 2;
    const int r = index / stride;
    const int c = index % stride;
    const double a = sample(r - 1, c - 1);
    const double b = isHorizontal ? sample(r - 1, c) : sample(r, c - 1);
    const double t = std::clamp((threshold_ - a) / (b - a), 0.001, 0.999);
    const PlanePoint centre{c - 0.5, r - 0.5};
    return isHorizontal ? centre + PlanePoint{t, 0.0} : centre + PlanePoint{0.0, t};
  }

  std::vector<Contour> chains() const {
    std::vector<Contour> contours;
    std::vector<bool> visited(count_, false);
    Contour chain;
    for (std::size_t start = 0; start < count_; ++start) {
      if (first_[start] < 0 || visited[start]) {
        continue;
      }
      chain.clear();
      std::int32_t previous = -1;
      auto slot = static_cast<std::int32_t>(start);
      while (true) {
        visited[static_cast<std::size_t>(slot)] = true;
        chain.push_back(point(slot));
        std::int32_t next = first_[static_cast<std::size_t>(slot)];
        if (next == previous) {
          next = second_[static_cast<std::size_t>(slot)];
        }
        if (next < 0 || visited[static_cast<std::size_t>(next)]) {
          break;
        }
        previous = slot;
        slot = next;
      }
      if (chain.size() >= 3) {
        contours.push_back(chain);
      }
    }
    return contours;
  }

 private:
  void enter(std::int32_t at, std::int32_t neighbour) {
    auto& entry = first_[static_cast<std::size_t>(at)] < 0 ? first_ : second_;
    entry[static_cast<std::size_t>(at)] = neighbour;
  }

  std::span<const std::uint8_t> ink_;
  int width_;
  int height_;
  double threshold_;
  std::size_t horizontalCount_;
  std::size_t count_;
  std::vector<std::int32_t> first_;
  std::vector<std::int32_t> second_;
};

double absoluteArea(const Contour& contour) {
  double twice = 0.0;
  for (std::size_t i = 0; i < contour.size(); ++i) {
    const PlanePoint a = contour[i];
    const PlanePoint b = contour[(i + 1) % contour.size()];
    twice += a.x * b.y - a.y * b.x;
  }
  return std::abs(twice * 0.5);
}

struct Box {
  PlanePoint low;
  PlanePoint high;
  bool contains(PlanePoint p) const { return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y; }
};

Box boxOf(const Contour& contour) {
  Box box{contour.front(), contour.front()};
  for (const PlanePoint p : contour) {
    box.low = {std::min(box.low.x, p.x), std::min(box.low.y, p.y)};
    box.high = {std::max(box.high.x, p.x), std::max(box.high.y, p.y)};
  }
  return box;
}

// Even-odd containment, walking each edge from a vertex back to the one before it.
bool containsEvenOdd(const Contour& contour, PlanePoint p) {
  bool inside = false;
  std::size_t previous = contour.size() - 1;
  for (std::size_t i = 0; i < contour.size(); previous = i, ++i) {
    const PlanePoint a = contour[previous];
    const PlanePoint b = contour[i];
    if ((p.y < a.y) != (p.y < b.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
      inside = !inside;
    }
  }
  return inside;
}

// Distance from p to the segment a–b (to a when the segment has no length).
double segmentDistance(PlanePoint p, PlanePoint a, PlanePoint b) {
  const PlanePoint d = b - a;
  const double lengthSquared = d.x * d.x + d.y * d.y;
  if (lengthSquared == 0.0) {
    return (p - a).length();
  }
  const double t = std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / lengthSquared, 0.0, 1.0);
  return (p - (a + d * t)).length();
}

std::size_t largestPointCount(const std::vector<Contour>& contours) {
  std::size_t largest = 0;
  for (const Contour& contour : contours) {
    largest = std::max(largest, contour.size());
  }
  return largest;
}

Point2D pixelPoint(PlanePoint p) { return Point2D{p.x, p.y}; }

}  // namespace

std::vector<std::uint8_t> ink(const InkImage& image, TraceSettings::Channel channel, bool inverted) {
  if (channel == TraceSettings::Channel::opacity && image.opacity()) {
    return *image.opacity();
  }
  std::vector<std::uint8_t> plane = image.luminance();
  if (channel == TraceSettings::Channel::opacity || !inverted) {
    for (std::uint8_t& value : plane) {
      value = static_cast<std::uint8_t>(255 - value);
    }
  }
  return plane;
}

double otsuThreshold(std::span<const std::uint8_t> plane) {
  std::array<double, 256> histogram{};
  for (const std::uint8_t value : plane) {
    histogram[value] += 1;
  }
  const double n = static_cast<double>(plane.size());
  double sum = 0.0;
  for (int v = 0; v < 256; ++v) {
    sum += v * histogram[static_cast<std::size_t>(v)];
  }
  double best = -1.0;
  int first = 127;
  int last = 127;
  double w0 = 0.0;
  double s0 = 0.0;
  for (int v = 0; v < 256; ++v) {
    w0 += histogram[static_cast<std::size_t>(v)];
    s0 += v * histogram[static_cast<std::size_t>(v)];
    if (w0 > 0 && n - w0 > 0) {
      const double m0 = s0 / w0;
      const double m1 = (sum - s0) / (n - w0);
      const double between = w0 * (n - w0) * (m0 - m1) * (m0 - m1);
      // Near-equal maxima form a plateau that extends to the right.
      if (between > best * 1.000000000001) {
        best = between;
        first = last = v;
      } else if (between >= best * 0.999999999999) {
        last = v;
      }
    }
  }
  const double t = ((first + last) * 0.5 + 0.5) / 255.0;
  if (t <= 0.02) {
    return 0.02;
  }
  return t > 0.98 ? 0.98 : t;
}

TraceSettings suggestedSettings(const InkImage& image) {
  TraceSettings settings;
  if (image.opacity()) {
    settings.channel = TraceSettings::Channel::opacity;
    settings.inverted = false;
  } else {
    settings.channel = TraceSettings::Channel::luminance;
    const auto& luminance = image.luminance();
    const auto at = [&](int r, int c) {
      return luminance[static_cast<std::size_t>(r) * static_cast<std::size_t>(image.width()) +
                       static_cast<std::size_t>(c)];
    };
    double sum = 0.0;
    double samples = 0.0;
    for (int c = 0; c < image.width(); ++c) {
      sum += at(0, c) + at(image.height() - 1, c);
      samples += 2;
    }
    for (int r = 0; r < image.height(); ++r) {
      sum += at(r, 0) + at(r, image.width() - 1);
      samples += 2;
    }
    // A dark border means a dark background: the light parts are the ink.
    settings.inverted = samples > 0 && sum / samples < 128;
  }
  settings.threshold = otsuThreshold(ink(image, settings.channel, settings.inverted));
  settings.keepsHoles = true;
  settings.minimumArea = 0.001;
  return settings;
}

std::vector<Contour> traceContours(std::span<const std::uint8_t> ink, int width, int height, double threshold) {
  if (width < 1 || height < 1 || ink.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return {};
  }
  Slots slots(ink, width, height, threshold);
  for (int r = 0; r <= height; ++r) {
    for (int c = 0; c <= width; ++c) {
      const double tl = slots.sample(r - 1, c - 1);
      const double tr = slots.sample(r - 1, c);
      const double br = slots.sample(r, c);
      const double bl = slots.sample(r, c - 1);
      const int kind =
          (tl > threshold ? 8 : 0) + (tr > threshold ? 4 : 0) + (br > threshold ? 2 : 0) + (bl > threshold ? 1 : 0);
      const std::int32_t top = slots.horizontal(r, c);
      const std::int32_t bottom = slots.horizontal(r + 1, c);
      const std::int32_t left = slots.vertical(r, c);
      const std::int32_t right = slots.vertical(r, c + 1);
      switch (kind) {
        case 1:
        case 14:
          slots.link(left, bottom);
          break;
        case 2:
        case 13:
          slots.link(bottom, right);
          break;
        case 3:
        case 12:
          slots.link(left, right);
          break;
        case 4:
        case 11:
          slots.link(top, right);
          break;
        case 6:
        case 9:
          slots.link(top, bottom);
          break;
        case 7:
        case 8:
          slots.link(left, top);
          break;
        case 5:
        case 10: {
          // The saddle: the cell's mean decides whether the inside corners join through its centre.
          const double mean = (bl + (br + (tr + tl))) * 0.25;
          if ((mean > threshold) == (kind == 5)) {
            slots.link(left, top);
            slots.link(bottom, right);
          } else {
            slots.link(left, bottom);
            slots.link(top, right);
          }
          break;
        }
        default:
          break;
      }
    }
  }
  return slots.chains();
}

std::vector<int> nestingDepths(const std::vector<Contour>& contours) {
  std::vector<Box> boxes;
  boxes.reserve(contours.size());
  Box extent{{0, 0}, {0, 0}};
  for (const Contour& contour : contours) {
    boxes.push_back(contour.empty() ? Box{} : boxOf(contour));
    extent = boxes.size() == 1
                 ? boxes.back()
                 : Box{{std::min(extent.low.x, boxes.back().low.x), std::min(extent.low.y, boxes.back().low.y)},
                       {std::max(extent.high.x, boxes.back().high.x), std::max(extent.high.y, boxes.back().high.y)}};
  }
  // A noisy picture leaves thousands of contours: each is listed in the buckets of a grid that its
  // box touches, so a point is tested only against the contours whose boxes may hold it.
  constexpr int grid = 64;
  const double bucketWidth = (extent.high.x - extent.low.x) / grid;
  const double bucketHeight = (extent.high.y - extent.low.y) / grid;
  const auto bucketAlong = [](double value, double low, double size) {
    const double position = size > 0 ? (value - low) / size : 0.0;
    return std::isfinite(position) ? static_cast<int>(std::clamp(position, 0.0, grid - 1.0)) : 0;
  };
  std::vector<std::vector<std::size_t>> buckets(grid * grid);
  for (std::size_t j = 0; j < contours.size(); ++j) {
    if (contours[j].empty()) {
      continue;
    }
    const int x0 = bucketAlong(boxes[j].low.x, extent.low.x, bucketWidth);
    const int x1 = bucketAlong(boxes[j].high.x, extent.low.x, bucketWidth);
    const int y0 = bucketAlong(boxes[j].low.y, extent.low.y, bucketHeight);
    const int y1 = bucketAlong(boxes[j].high.y, extent.low.y, bucketHeight);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        buckets[static_cast<std::size_t>(y * grid + x)].push_back(j);
      }
    }
  }
  std::vector<int> depths(contours.size(), 0);
  for (std::size_t i = 0; i < contours.size(); ++i) {
    if (contours[i].empty()) {
      continue;
    }
    const PlanePoint p = contours[i].front();
    const auto& candidates = buckets[static_cast<std::size_t>(bucketAlong(p.y, extent.low.y, bucketHeight) * grid +
                                                              bucketAlong(p.x, extent.low.x, bucketWidth))];
    for (const std::size_t j : candidates) {
      if (j != i && boxes[j].contains(p) && containsEvenOdd(contours[j], p)) {
        ++depths[i];
      }
    }
  }
  return depths;
}

Contour simplifyOpen(const Contour& polyline, double tolerance) {
  const std::size_t n = polyline.size();
  if (n < 3) {
    return polyline;
  }
  std::vector<bool> kept(n, false);
  kept.front() = kept.back() = true;
  std::vector<std::pair<std::size_t, std::size_t>> ranges = {{0, n - 1}};
  while (!ranges.empty()) {
    const auto [i, j] = ranges.back();
    ranges.pop_back();
    if (j <= i + 1) {
      continue;
    }
    double farthest = -1.0;
    std::size_t k = i + 1;
    for (std::size_t m = i + 1; m < j; ++m) {
      const double distance = segmentDistance(polyline[m], polyline[i], polyline[j]);
      if (distance > farthest) {
        farthest = distance;
        k = m;
      }
    }
    if (farthest > tolerance) {
      kept[k] = true;
      ranges.emplace_back(i, k);
      ranges.emplace_back(k, j);
    }
  }
  Contour result;
  for (std::size_t m = 0; m < n; ++m) {
    if (kept[m]) {
      result.push_back(polyline[m]);
    }
  }
  return result;
}

Contour simplifyClosed(const Contour& contour, double tolerance) {
  if (contour.size() <= 3) {
    return contour;
  }
  std::size_t farthest = 0;
  double distance = 0.0;
  for (std::size_t i = 1; i < contour.size(); ++i) {
    const double d = (contour[i] - contour.front()).length();
    if (d > distance) {
      distance = d;
      farthest = i;
    }
  }
  if (farthest == 0) {
    return contour;
  }
  const Contour firstHalf(contour.begin(), contour.begin() + static_cast<std::ptrdiff_t>(farthest) + 1);
  Contour secondHalf(contour.begin() + static_cast<std::ptrdiff_t>(farthest), contour.end());
  secondHalf.push_back(contour.front());
  Contour result = simplifyOpen(firstHalf, tolerance);
  result.pop_back();
  Contour second = simplifyOpen(secondHalf, tolerance);
  result.insert(result.end(), second.begin(), second.end() - 1);
  return result;
}

TracedImage trace(const InkImage& image, const TraceSettings& settings) {
  const std::vector<std::uint8_t> plane = ink(image, settings.channel, settings.inverted);
  const double threshold = clampedThreshold(settings.threshold);
  std::vector<Contour> contours = traceContours(plane, image.width(), image.height(), threshold);

  const double pictureArea = static_cast<double>(image.width()) * static_cast<double>(image.height());
  // A negative or NaN minimum counts as none.
  const double fraction = settings.minimumArea > 0.0 ? settings.minimumArea : 0.0;
  const double smallest = std::max(fraction * pictureArea, 2.0);
  std::erase_if(contours, [smallest](const Contour& contour) { return absoluteArea(contour) < smallest; });
  if (contours.empty()) {
    throw ProfileImportError::noContour();
  }
  // With the holes kept, too many contours are refused whatever their depths: no need to nest them.
  if (settings.keepsHoles && std::cmp_greater(contours.size(), ImportLimits::maximumContours)) {
    throw ProfileImportError::tooManyContours(static_cast<std::int64_t>(contours.size()));
  }
  std::vector<int> depths = nestingDepths(contours);
  if (!settings.keepsHoles) {
    std::vector<Contour> outlines;
    for (std::size_t i = 0; i < contours.size(); ++i) {
      if (depths[i] == 0) {
        outlines.push_back(std::move(contours[i]));
      }
    }
    contours = std::move(outlines);
    depths.assign(contours.size(), 0);
  }
  if (std::cmp_greater(contours.size(), ImportLimits::maximumContours)) {
    throw ProfileImportError::tooManyContours(static_cast<std::int64_t>(contours.size()));
  }

  std::vector<Contour> simplified;
  double tolerance = 0.0;
  for (const double candidate : simplificationTolerances) {
    tolerance = candidate;
    simplified.clear();
    for (const Contour& contour : contours) {
      simplified.push_back(simplifyClosed(contour, candidate));
    }
    if (std::cmp_less_equal(largestPointCount(simplified), ImportLimits::maximumPointsPerContour)) {
      break;
    }
  }
  if (const std::size_t largest = largestPointCount(simplified);
      std::cmp_greater(largest, ImportLimits::maximumPointsPerContour)) {
    throw ProfileImportError::contourTooDetailed(static_cast<std::int64_t>(largest));
  }
  for (const Contour& contour : simplified) {
    if (contour.size() < 3) {
      throw ProfileImportError::degenerateContour(contour.empty() ? Point2D{0.0, 0.0} : pixelPoint(contour.front()));
    }
  }
  if (const auto meeting = ContourAssembler::firstCrossing(simplified)) {
    throw ProfileImportError::intersection(pixelPoint(*meeting));
  }
  return TracedImage{image.width(), image.height(), std::move(simplified), std::move(depths), tolerance};
}

}  // namespace zelto::ImageTracer
