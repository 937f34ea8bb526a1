#include "ZeltoImport/Tracing/ImageTracer.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The first and second neighbour entries of every slot. A slot only ever links to one of the six
// other slots of the two cells it borders, so an entry is a 3-bit code of that neighbour's offset
// (0 when empty) and a slot's two entries share one byte. Following a noisy picture's chains
// wanders over the whole array: at a byte a slot it stays in the cache, where absolute slot
// numbers (16 bytes a cell) would miss on almost every step.
class NeighbourEntries {
 public:
  // `rowLength` is the number of cells in a row; slots are numbered two to a cell.
  NeighbourEntries(std::size_t slotCount, int rowLength) : codes_(slotCount, 0) {
    const std::int32_t row = 2 * rowLength;
    // Horizontal slots (even): the top, left and right sides of the cell above, then the bottom,
    // left and right sides of the cell below. Vertical slots (odd): the top, bottom and right sides
    // of the cell to the right, then the top, bottom and left sides of the cell to the left.
    offsets_[0] = {0, -row, -row + 1, -row + 3, row, 1, 3};
    offsets_[1] = {0, -1, row - 1, 2, -3, row - 3, -2};
  }

  std::int32_t first(std::size_t slot) const { return neighbour(slot, codes_[slot] & 15); }
  std::int32_t second(std::size_t slot) const { return neighbour(slot, codes_[slot] >> 4); }
  // Into the first entry when it is empty, else into the second.
  void add(std::size_t slot, std::int32_t neighbour) {
    const auto& offsets = offsets_[slot & 1];
    const std::int32_t offset = neighbour - static_cast<std::int32_t>(slot);
    const auto code =
        static_cast<std::uint8_t>(std::find(offsets.begin() + 1, offsets.end(), offset) - offsets.begin());
    std::uint8_t& entry = codes_[slot];
    entry = (entry & 15) == 0 ? code : static_cast<std::uint8_t>(entry | code << 4);
  }

 private:
  std::int32_t neighbour(std::size_t slot, unsigned code) const {
    return code == 0 ? -1 : static_cast<std::int32_t>(slot) + offsets_[slot & 1][code];
  }

  std::vector<std::uint8_t> codes_;
  std::array<std::array<std::int32_t, 7>, 2> offsets_{};
};

// One flag per slot, 64 to a word, so that runs of unset flags are skipped a word at a time.
class Flags {
 public:
  explicit Flags(std::size_t count) : words_((count + 63) / 64, 0) {}
  bool test(std::size_t index) const { return (words_[index / 64] >> (index % 64) & 1) != 0; }
  void set(std::size_t index) { words_[index / 64] |= std::uint64_t{1} << (index % 64); }
  std::size_t wordCount() const { return words_.size(); }
  std::uint64_t word(std::size_t index) const { return words_[index]; }

 private:
  std::vector<std::uint64_t> words_;
};

// The row of a slot index within rows of `stride` slots, without a division per point: the
// quotient estimated in floating point is off by at most one and then corrected, so it is exact.
struct RowDivision {
  std::uint32_t stride;
  double reciprocal;

  explicit RowDivision(int rowLength)
      : stride(static_cast<std::uint32_t>(rowLength)), reciprocal(1.0 / static_cast<double>(rowLength)) {}

  int row(std::uint32_t index) const {
    auto row = static_cast<std::uint64_t>(static_cast<double>(index) * reciprocal);
    if (row * stride > index) {
      --row;
    } else if ((row + 1) * stride <= index) {
      ++row;
    }
    return static_cast<int>(row);
  }
};

// The crossing slots of the marching squares: one per pair of neighbouring samples, the samples
// including a ring of zeros around the picture. Links go into two flat neighbour arrays, so the
// cell loop allocates nothing.
class Slots {
 public:
  Slots(std::span<const std::uint8_t> ink, int width, int height, double threshold)
      : padded_(static_cast<std::size_t>(height + 2) * static_cast<std::size_t>(width + 2), 0),
        width_(width),
        threshold_(threshold),
        rows_(width + 2),
        count_(static_cast<std::size_t>(height + 2) * static_cast<std::size_t>(width + 2) * 2),
        neighbours_(count_, width + 2),
        linked_(count_) {
    // The plane inside a ring of zeros, so that samples outside the picture need no test.
    for (int r = 0; r < height; ++r) {
      std::copy_n(ink.begin() + static_cast<std::ptrdiff_t>(r) * width, width,
                  padded_.begin() + static_cast<std::ptrdiff_t>(r + 1) * (width + 2) + 1);
    }
    for (int value = 0; value < 256; ++value) {
      values_[static_cast<std::size_t>(value)] = value / 255.0;
    }
  }

  // Sample (r, c) for −1 ≤ r ≤ height and −1 ≤ c ≤ width.
  double sample(int r, int c) const {
    return values_[padded_[static_cast<std::size_t>(r + 1) * static_cast<std::size_t>(width_ + 2) +
                           static_cast<std::size_t>(c + 1)]];
  }

  // Slots are stored by cell, in rows of width + 2 cells: the horizontal slot (r, c) first, then
  // the vertical one. Walking a chain mostly steps between the slots of neighbouring cells, which
  // then share cache lines. (A few of the places stand for no slot and stay empty.) Listing them
  // by the order of the numbering, horizontal slots row by row first, is chains' business.
  std::int32_t horizontal(int r, int c) const { return static_cast<std::int32_t>((r * (width_ + 2) + c) * 2); }
  std::int32_t vertical(int r, int c) const { return static_cast<std::int32_t>((r * (width_ + 2) + c) * 2 + 1); }

  void link(std::int32_t p, std::int32_t q) {
    enter(p, q);
    enter(q, p);
  }

  // Where the threshold crosses the slot, between its two samples' centres.
  PlanePoint point(std::int32_t slot) const {
    const bool isHorizontal = (slot & 1) == 0;
    const auto cell = static_cast<std::uint32_t>(slot) / 2;
    const int r = rows_.row(cell);
    const int c = static_cast<int>(cell - static_cast<std::uint32_t>(r) * rows_.stride);
    const double a = sample(r - 1, c - 1);
    const double b = isHorizontal ? sample(r - 1, c) : sample(r, c - 1);
    const double t = std::clamp((threshold_ - a) / (b - a), 0.001, 0.999);
    const PlanePoint centre{c - 0.5, r - 0.5};
    return isHorizontal ? centre + PlanePoint{t, 0.0} : centre + PlanePoint{0.0, t};
  }

  // The chains of 3 or more points whose area (absolute shoelace) is at least `smallestArea`, in
  // the order of their starting slots. Each chain is walked once, noting its slots. A picture of
  // noise or a checkerboard yields hundreds of thousands of tiny chains: one too short to enclose
  // the area is dropped without computing a point, and the points of the others are computed
  // once, measured as they are stored and dropped again if their area is too small.
  std::vector<Contour> chains(double smallestArea) const {
    std::vector<Contour> result;
    Flags visited(count_);
    std::vector<std::int32_t> chain;
    // In the order of the numbering: the horizontal slots (even places) row by row, then the
    // vertical ones (odd places).
    for (const std::uint64_t kind : {0x5555'5555'5555'5555u, 0xAAAA'AAAA'AAAA'AAAAu}) {
      for (std::size_t word = 0; word < linked_.wordCount(); ++word) {
        // The linked slots of this word not yet visited, lowest first (a walk may visit later ones).
        while (const std::uint64_t open = linked_.word(word) & ~visited.word(word) & kind) {
          const std::size_t start = word * 64 + static_cast<std::size_t>(std::countr_zero(open));
          chain.clear();
          walk(static_cast<std::int32_t>(start), visited, [&](std::int32_t slot) { chain.push_back(slot); });
          if (chain.size() < 3 || enclosesLess(chain, smallestArea)) {
            continue;
          }
          Contour& points = result.emplace_back();
          points.reserve(chain.size());
          double twiceArea = 0.0;
          for (const std::int32_t slot : chain) {
            const PlanePoint p = point(slot);
            if (!points.empty()) {
              twiceArea += points.back().x * p.y - points.back().y * p.x;
            }
            points.push_back(p);
          }
          twiceArea += points.back().x * points.front().y - points.back().y * points.front().x;
          if (std::abs(twiceArea * 0.5) < smallestArea) {
            result.pop_back();
          }
        }
      }
    }
    return result;
  }

 private:
  // Whether the chain surely encloses less than `area`. Consecutive points lie on two sides of one
  // cell, at most √2 apart, so the outline is at most (n − 1)·√2 plus its closing edge long, and a
  // closed outline of length P encloses at most P²/(4π) (with some margin, so that rounding in the
  // shoelace sum cannot matter).
  bool enclosesLess(const std::vector<std::int32_t>& chain, double area) const {
    const double closing = (point(chain.back()) - point(chain.front())).length();
    const double perimeter = static_cast<double>(chain.size() - 1) * 1.4143 + closing;
    return perimeter * perimeter * 0.0796 < area;
  }

  std::int32_t following(std::int32_t slot, std::int32_t previous) const {
    const std::int32_t next = neighbours_.first(static_cast<std::size_t>(slot));
    return next == previous ? neighbours_.second(static_cast<std::size_t>(slot)) : next;
  }

  // Marks and visits the chain from `start`, which has no previous slot, up to an empty entry or a
  // slot already visited.
  template <class Visit>
  void walk(std::int32_t start, Flags& visited, Visit&& visit) const {
    std::int32_t previous = -1;
    std::int32_t slot = start;
    while (true) {
      visited.set(static_cast<std::size_t>(slot));
      visit(slot);
      const std::int32_t next = following(slot, previous);
      if (next < 0 || visited.test(static_cast<std::size_t>(next))) {
        return;
      }
      previous = slot;
      slot = next;
    }
  }

  void enter(std::int32_t at, std::int32_t neighbour) {
    neighbours_.add(static_cast<std::size_t>(at), neighbour);
    linked_.set(static_cast<std::size_t>(at));
  }

  std::vector<std::uint8_t> padded_;
  std::array<double, 256> values_{};
  int width_;
  double threshold_;
  RowDivision rows_;
  std::size_t count_;
  NeighbourEntries neighbours_;
  // Slots with a first entry.
  Flags linked_;
};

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

// Whether the edge from a to b crosses the horizontal line from p towards +x, for the even-odd
// rule.
bool crossesRightward(PlanePoint p, PlanePoint a, PlanePoint b) {
  return (p.y < a.y) != (p.y < b.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
}

// Even-odd containment, walking each edge from a vertex back to the one before it.
bool containsEvenOdd(const Contour& contour, PlanePoint p) {
  bool inside = false;
  std::size_t previous = contour.size() - 1;
  for (std::size_t i = 0; i < contour.size(); previous = i, ++i) {
    inside = inside != crossesRightward(p, contour[previous], contour[i]);
  }
  return inside;
}

// Even-odd containment in a long contour, from only the edges that can cross the horizontal line
// through the point. The edges are listed by horizontal bands of the contour's box, each in every
// band that its height range touches. An edge whose ends share a height, or that has a NaN
// coordinate, never counts; any other edge that counts spans the point's height and so is listed
// in its band. The count, and so the answer, is that of containsEvenOdd.
class BandedContour {
 public:
  // Shorter contours are simply scanned, and so are those too long to number in 32 bits.
  static constexpr std::size_t smallestContour = 64;
  static bool suits(const Contour& contour) {
    return contour.size() >= smallestContour && contour.size() <= std::numeric_limits<std::uint32_t>::max();
  }

  BandedContour(const Contour& contour, const Box& box) : contour_(contour), low_(box.low.y) {
    const std::size_t n = contour.size();
    // Bands about as high as the edges on average, so that most edges fall in one or two.
    double edgeHeights = 0.0;
    forEachEdge([&](std::size_t, PlanePoint a, PlanePoint b) { edgeHeights += std::abs(b.y - a.y); });
    const double span = box.high.y - box.low.y;
    const double bands = span / (edgeHeights / static_cast<double>(n));
    if (std::isfinite(span) && span > 0 && bands >= 1) {
      bandCount_ = static_cast<std::size_t>(std::min(bands, static_cast<double>(n)));
      height_ = span / static_cast<double>(bandCount_);
    }
    starts_.assign(bandCount_ + 1, 0);
    forEachEdge([&](std::size_t, PlanePoint a, PlanePoint b) {
      for (std::size_t band = bandOf(std::min(a.y, b.y)), last = bandOf(std::max(a.y, b.y)); band <= last; ++band) {
        ++starts_[band + 1];
      }
    });
    for (std::size_t band = 1; band < starts_.size(); ++band) {
      starts_[band] += starts_[band - 1];
    }
    edges_.resize(starts_.back());
    std::vector<std::size_t> filled(starts_.begin(), starts_.end() - 1);
    forEachEdge([&](std::size_t end, PlanePoint a, PlanePoint b) {
      for (std::size_t band = bandOf(std::min(a.y, b.y)), last = bandOf(std::max(a.y, b.y)); band <= last; ++band) {
        edges_[filled[band]++] = static_cast<std::uint32_t>(end);
      }
    });
  }

  bool contains(PlanePoint p) const {
    if (std::isnan(p.y)) {
      return false;
    }
    const std::size_t n = contour_.size();
    const std::size_t band = bandOf(p.y);
    bool inside = false;
    for (std::size_t k = starts_[band]; k < starts_[band + 1]; ++k) {
      const std::size_t i = edges_[k];
      inside = inside != crossesRightward(p, contour_[i == 0 ? n - 1 : i - 1], contour_[i]);
    }
    return inside;
  }

 private:
  // The edges that may count, each from the vertex before `end` to `end`.
  template <class Use>
  void forEachEdge(Use&& use) const {
    std::size_t previous = contour_.size() - 1;
    for (std::size_t i = 0; i < contour_.size(); previous = i, ++i) {
      const PlanePoint a = contour_[previous];
      const PlanePoint b = contour_[i];
      if (a.y != b.y && !std::isnan(a.x) && !std::isnan(a.y) && !std::isnan(b.x) && !std::isnan(b.y)) {
        use(i, a, b);
      }
    }
  }

  // Never decreasing with y, so a point between an edge's ends falls in one of the edge's bands.
  std::size_t bandOf(double y) const {
    const double position = height_ > 0 ? (y - low_) / height_ : 0.0;
    if (!(position > 0)) {
      return 0;
    }
    return position >= static_cast<double>(bandCount_ - 1) ? bandCount_ - 1 : static_cast<std::size_t>(position);
  }

  const Contour& contour_;
  double low_;
  double height_ = 0.0;
  std::size_t bandCount_ = 1;
  // Band b lists the edges edges_[starts_[b]] … edges_[starts_[b + 1] − 1].
  std::vector<std::size_t> starts_;
  std::vector<std::uint32_t> edges_;
};

double squaredLength(PlanePoint v) { return v.x * v.x + v.y * v.y; }

// Keeps the first of the farthest points offered, by distance; `first` until one is farther than
// −1. A square below the best one's cannot give a greater distance, so the square root is taken
// only for the few that might.
class Farthest {
 public:
  explicit Farthest(std::size_t first) : index_(first) {}
  void offer(std::size_t index, double squaredDistance) {
    if (squaredDistance < squared_) {
      return;
    }
    if (const double distance = std::sqrt(squaredDistance); distance > distance_) {
      distance_ = distance;
      squared_ = squaredDistance;
      index_ = index;
    }
  }
  double distance() const { return distance_; }
  std::size_t index() const { return index_; }

 private:
  double distance_ = -1.0;
  double squared_ = -1.0;
  std::size_t index_;
};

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

namespace {

std::vector<Contour> traceMeasured(std::span<const std::uint8_t> ink, int width, int height, double threshold,
                                   double smallestArea) {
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
  return slots.chains(smallestArea);
}

}  // namespace

std::vector<Contour> traceContours(std::span<const std::uint8_t> ink, int width, int height, double threshold) {
  return traceMeasured(ink, width, height, threshold, 0.0);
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
  // box touches, so a point is tested only against the contours whose boxes may hold it. The grid
  // grows with the number of contours, up to 64 × 64 buckets, all listed in one array.
  const int grid = std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(contours.size())))), 1, 64);
  const double bucketWidth = (extent.high.x - extent.low.x) / grid;
  const double bucketHeight = (extent.high.y - extent.low.y) / grid;
  const auto bucketAlong = [grid](double value, double low, double size) {
    const double position = size > 0 ? (value - low) / size : 0.0;
    return std::isfinite(position) ? static_cast<int>(std::clamp(position, 0.0, grid - 1.0)) : 0;
  };
  const auto forEachBucket = [&](std::size_t j, auto&& use) {
    const int x0 = bucketAlong(boxes[j].low.x, extent.low.x, bucketWidth);
    const int x1 = bucketAlong(boxes[j].high.x, extent.low.x, bucketWidth);
    const int y0 = bucketAlong(boxes[j].low.y, extent.low.y, bucketHeight);
    const int y1 = bucketAlong(boxes[j].high.y, extent.low.y, bucketHeight);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        use(static_cast<std::size_t>(y * grid + x));
      }
    }
  };
  std::vector<std::size_t> bucketStarts(static_cast<std::size_t>(grid * grid) + 1, 0);
  for (std::size_t j = 0; j < contours.size(); ++j) {
    if (!contours[j].empty()) {
      forEachBucket(j, [&](std::size_t bucket) { ++bucketStarts[bucket + 1]; });
    }
  }
  for (std::size_t bucket = 1; bucket < bucketStarts.size(); ++bucket) {
    bucketStarts[bucket] += bucketStarts[bucket - 1];
  }
  std::vector<std::size_t> bucketed(bucketStarts.back());
  std::vector<std::size_t> filled(bucketStarts.begin(), bucketStarts.end() - 1);
  for (std::size_t j = 0; j < contours.size(); ++j) {
    if (!contours[j].empty()) {
      forEachBucket(j, [&](std::size_t bucket) { bucketed[filled[bucket]++] = j; });
    }
  }

  // A long contour tested more than once gets its edges listed by height.
  std::vector<std::unique_ptr<BandedContour>> banded(contours.size());
  std::vector<bool> tested(contours.size(), false);
  const auto contains = [&](std::size_t j, PlanePoint p) {
    if (!BandedContour::suits(contours[j]) || !tested[j]) {
      tested[j] = true;
      return containsEvenOdd(contours[j], p);
    }
    if (!banded[j]) {
      banded[j] = std::make_unique<BandedContour>(contours[j], boxes[j]);
    }
    return banded[j]->contains(p);
  };
  std::vector<int> depths(contours.size(), 0);
  for (std::size_t i = 0; i < contours.size(); ++i) {
    if (contours[i].empty()) {
      continue;
    }
    const PlanePoint p = contours[i].front();
    const auto bucket = static_cast<std::size_t>(bucketAlong(p.y, extent.low.y, bucketHeight) * grid +
                                                 bucketAlong(p.x, extent.low.x, bucketWidth));
    for (std::size_t k = bucketStarts[bucket]; k < bucketStarts[bucket + 1]; ++k) {
      const std::size_t j = bucketed[k];
      if (j != i && boxes[j].contains(p) && contains(j, p)) {
        ++depths[i];
      }
    }
  }
  return depths;
}

namespace {

// The squares of the distances of `count` points to the segment a–b (to a when the segment has no
// length); their square roots are the distances exactly as PlanePoint::length gives them. Most of
// the time of simplifying a long contour goes here, two points at a time where the processor
// allows: the same operations in the same order, maxpd and minpd selecting exactly as std::clamp
// does (NaN and signed zeros included), so the results are the same to the bit.
void squaredSegmentDistances(const PlanePoint* points, std::size_t count, PlanePoint a, PlanePoint b, double* squared) {
  const PlanePoint d = b - a;
  const double lengthSquared = d.x * d.x + d.y * d.y;
  if (lengthSquared == 0.0) {
    for (std::size_t k = 0; k < count; ++k) {
      squared[k] = squaredLength(points[k] - a);
    }
    return;
  }
  std::size_t k = 0;
#if defined(__SSE2__)
  const __m128d ax = _mm_set1_pd(a.x);
  const __m128d ay = _mm_set1_pd(a.y);
  const __m128d dx = _mm_set1_pd(d.x);
  const __m128d dy = _mm_set1_pd(d.y);
  const __m128d divisor = _mm_set1_pd(lengthSquared);
  for (; k + 2 <= count; k += 2) {
    const __m128d first = _mm_loadu_pd(&points[k].x);
    const __m128d second = _mm_loadu_pd(&points[k + 1].x);
    const __m128d px = _mm_unpacklo_pd(first, second);
    const __m128d py = _mm_unpackhi_pd(first, second);
    __m128d t = _mm_div_pd(_mm_add_pd(_mm_mul_pd(_mm_sub_pd(px, ax), dx), _mm_mul_pd(_mm_sub_pd(py, ay), dy)), divisor);
    // (0 > t ? 0 : t), then (1 < t ? 1 : t).
    t = _mm_min_pd(_mm_set1_pd(1.0), _mm_max_pd(_mm_setzero_pd(), t));
    const __m128d rx = _mm_sub_pd(px, _mm_add_pd(ax, _mm_mul_pd(dx, t)));
    const __m128d ry = _mm_sub_pd(py, _mm_add_pd(ay, _mm_mul_pd(dy, t)));
    _mm_storeu_pd(squared + k, _mm_add_pd(_mm_mul_pd(rx, rx), _mm_mul_pd(ry, ry)));
  }
#endif
  for (; k < count; ++k) {
    const PlanePoint p = points[k];
    const double t = std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / lengthSquared, 0.0, 1.0);
    squared[k] = squaredLength(p - (a + d * t));
  }
}

// Douglas–Peucker with fixed ends over the points run[0] … run[n − 2] and then `last`, stopping as
// soon as more than `limit` points are kept: the result is then incomplete, and only its size
// (above the limit) counts. The kept set does not depend on the order in which ranges are split,
// so a complete result is the plain one.
Contour simplifyOpenUpTo(std::span<const PlanePoint> run, PlanePoint last, double tolerance, std::size_t limit) {
  const std::size_t n = run.size() + 1;
  const auto point = [&](std::size_t m) { return m < run.size() ? run[m] : last; };
  Contour result;
  if (n < 3) {
    for (std::size_t m = 0; m < n; ++m) {
      result.push_back(point(m));
    }
    return result;
  }
  std::vector<bool> kept(n, false);
  kept.front() = kept.back() = true;
  std::size_t keptCount = 2;
  std::vector<std::pair<std::size_t, std::size_t>> ranges = {{0, n - 1}};
  // The distances of a range are computed a block at a time and then offered in order.
  std::array<double, 256> squared{};
  while (!ranges.empty() && keptCount <= limit) {
    const auto [i, j] = ranges.back();
    ranges.pop_back();
    if (j <= i + 1) {
      continue;
    }
    const PlanePoint a = point(i);
    const PlanePoint b = point(j);
    Farthest farthest(i + 1);
    // The points strictly between i and j all lie in `run`.
    for (std::size_t begin = i + 1; begin < j; begin += squared.size()) {
      const std::size_t count = std::min(squared.size(), j - begin);
      squaredSegmentDistances(run.data() + begin, count, a, b, squared.data());
      for (std::size_t k = 0; k < count; ++k) {
        farthest.offer(begin + k, squared[k]);
      }
    }
    if (farthest.distance() > tolerance) {
      const std::size_t k = farthest.index();
      kept[k] = true;
      ++keptCount;
      ranges.emplace_back(i, k);
      ranges.emplace_back(k, j);
    }
  }
  result.reserve(keptCount);
  for (std::size_t m = 0; m < n; ++m) {
    if (kept[m]) {
      result.push_back(point(m));
    }
  }
  return result;
}

// simplifyClosed, giving up (with more than `limit` points) as soon as the result must exceed it.
// The halves are read in place: a noisy picture's outline can hold a million points.
Contour simplifyClosedUpTo(const Contour& contour, double tolerance, std::size_t limit) {
  const std::size_t n = contour.size();
  if (n <= 3) {
    return contour;
  }
  // Points at distance 0 never win, so when all coincide the first point is the farthest.
  Farthest farthestPoint(0);
  farthestPoint.offer(0, 0.0);
  for (std::size_t i = 1; i < n; ++i) {
    farthestPoint.offer(i, squaredLength(contour[i] - contour.front()));
  }
  const std::size_t farthest = farthestPoint.index();
  if (farthest == 0) {
    return contour;
  }
  // From point 0 to the farthest point, then from there round to point 0 again.
  const std::span<const PlanePoint> points(contour);
  Contour result = simplifyOpenUpTo(points.first(farthest), contour[farthest], tolerance, limit + 1);
  result.pop_back();
  if (result.size() > limit) {
    return result;
  }
  const Contour second = simplifyOpenUpTo(points.subspan(farthest), contour.front(), tolerance, limit + 1);
  result.insert(result.end(), second.begin(), second.end() - 1);
  return result;
}

}  // namespace

Contour simplifyOpen(const Contour& polyline, double tolerance) {
  if (polyline.empty()) {
    return polyline;
  }
  return simplifyOpenUpTo(std::span<const PlanePoint>(polyline).first(polyline.size() - 1), polyline.back(), tolerance,
                          polyline.size());
}

Contour simplifyClosed(const Contour& contour, double tolerance) {
  return simplifyClosedUpTo(contour, tolerance, contour.size());
}

TracedImage trace(const InkImage& image, const TraceSettings& settings) {
  const std::vector<std::uint8_t> plane = ink(image, settings.channel, settings.inverted);
  const double threshold = clampedThreshold(settings.threshold);
  const double pictureArea = static_cast<double>(image.width()) * static_cast<double>(image.height());
  // A negative or NaN minimum counts as none.
  const double fraction = settings.minimumArea > 0.0 ? settings.minimumArea : 0.0;
  std::vector<Contour> contours =
      traceMeasured(plane, image.width(), image.height(), threshold, std::max(fraction * pictureArea, 2.0));
  if (contours.empty()) {
    throw ProfileImportError::noContour();
  }
  // With the holes kept, too many contours are refused whatever their depths: no need to nest them.
  if (settings.keepsHoles && std::cmp_greater(contours.size(), ImportLimits::maximumContours)) {
    throw ProfileImportError::tooManyContours(static_cast<std::int64_t>(contours.size()));
  }
  // With the holes kept, no check below depends on the depths, so they are worked out only for a
  // trace that succeeds: a noisy picture is refused without nesting its huge contours.
  std::vector<int> depths;
  if (!settings.keepsHoles) {
    depths = nestingDepths(contours);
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

  // Douglas–Peucker keeps at a coarser tolerance a subset of the points it keeps at a finer one
  // (the same ranges are split at the same points, only fewer of them), so a contour too detailed
  // at the coarsest tolerance is too detailed at all of them. That is settled first, with the true
  // counts that the error reports; a noisy picture's huge contours are then simplified once, not
  // once per tolerance. Finer tolerances only have to show whether all contours fit, so a contour
  // stops being simplified once it cannot.
  constexpr auto limit = static_cast<std::size_t>(ImportLimits::maximumPointsPerContour);
  const double coarsest = std::end(simplificationTolerances)[-1];
  std::vector<Contour> coarse;
  coarse.reserve(contours.size());
  for (const Contour& contour : contours) {
    coarse.push_back(simplifyClosed(contour, coarsest));
  }
  if (const std::size_t largest = largestPointCount(coarse); largest > limit) {
    throw ProfileImportError::contourTooDetailed(static_cast<std::int64_t>(largest));
  }
  std::vector<Contour> simplified;
  double tolerance = coarsest;
  for (const double candidate : simplificationTolerances) {
    if (candidate == coarsest) {
      simplified = std::move(coarse);
      break;
    }
    simplified.clear();
    bool fits = true;
    for (const Contour& contour : contours) {
      simplified.push_back(simplifyClosedUpTo(contour, candidate, limit));
      if (simplified.back().size() > limit) {
        fits = false;
        break;
      }
    }
    if (fits) {
      tolerance = candidate;
      break;
    }
  }
  for (const Contour& contour : simplified) {
    if (contour.size() < 3) {
      throw ProfileImportError::degenerateContour(contour.empty() ? Point2D{0.0, 0.0} : pixelPoint(contour.front()));
    }
  }
  if (const auto meeting = ContourAssembler::firstCrossing(simplified)) {
    throw ProfileImportError::intersection(pixelPoint(*meeting));
  }
  if (settings.keepsHoles) {
    depths = nestingDepths(contours);
  }
  return TracedImage{image.width(), image.height(), std::move(simplified), std::move(depths), tolerance};
}

}  // namespace zelto::ImageTracer
