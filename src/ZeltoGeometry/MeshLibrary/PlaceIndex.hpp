#pragma once

// Points filed by their exact place, to find the points of one mesh at the places of another's or
// the points of one mesh that share a place, in time linear in their number: a table open to
// probing along it, at least twice as many slots as points. −0 and +0 are one place.

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace zelto::meshlib {

class PlaceIndex {
 public:
  using Point = std::array<double, 3>;
  static constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();

  // `points` must outlive the index and hold fewer than `none` points. Where `firsts` is given, it
  // receives for each point the lowest index of a point at its place: its own for the first there,
  // and for a point at no place (not a number).
  explicit PlaceIndex(const std::vector<Point>& points, std::vector<std::uint32_t>* firsts = nullptr);

  // For each point, the lowest index of a point at its place, as the constructor's `firsts`.
  static std::vector<std::uint32_t> firstsOf(const std::vector<Point>& points);

  // The lowest index of a point at `place`, or `none`.
  std::uint32_t firstAt(const Point& place) const { return table_[slotOf(place)]; }

 private:
  std::size_t slotOf(const Point& place) const;

  const std::vector<Point>& points_;
  std::vector<std::uint32_t> table_;  // `none` where empty
  std::size_t mask_ = 0;
};

}  // namespace zelto::meshlib
