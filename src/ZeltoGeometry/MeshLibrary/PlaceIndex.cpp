#include "ZeltoGeometry/MeshLibrary/PlaceIndex.hpp"

#include <cstring>

namespace zelto::meshlib {

namespace {

std::uint64_t placeBits(double x) {
  x += 0.0;  // -0 becomes +0
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

std::uint64_t placeHash(const PlaceIndex::Point& p) {
  std::uint64_t h = placeBits(p[0]) * 0x9E3779B97F4A7C15ULL;
  h = (h ^ (h >> 29) ^ placeBits(p[1])) * 0xBF58476D1CE4E5B9ULL;
  h = (h ^ (h >> 31) ^ placeBits(p[2])) * 0x94D049BB133111EBULL;
  return h ^ (h >> 32);
}

}  // namespace

PlaceIndex::PlaceIndex(const std::vector<Point>& points, std::vector<std::uint32_t>* firsts) : points_(points) {
  std::size_t slots = 16;
  while (slots < 2 * points.size()) slots *= 2;
  table_.assign(slots, none);
  mask_ = slots - 1;
  if (firsts != nullptr) firsts->resize(points.size());
  for (std::uint32_t i = 0; i < points.size(); ++i) {
    std::uint32_t& slot = table_[slotOf(points[i])];
    if (slot == none) slot = i;
    if (firsts != nullptr) (*firsts)[i] = slot;
  }
}

std::vector<std::uint32_t> PlaceIndex::firstsOf(const std::vector<Point>& points) {
  std::vector<std::uint32_t> firsts;
  const PlaceIndex index(points, &firsts);
  return firsts;
}

std::size_t PlaceIndex::slotOf(const Point& place) const {
  // A slot holds the first point at its place; a point that is not at its own place (NaN) finds an
  // empty slot, as the table is never full.
  std::size_t slot = placeHash(place) & mask_;
  while (table_[slot] != none && points_[table_[slot]] != place) slot = (slot + 1) & mask_;
  return slot;
}

}  // namespace zelto::meshlib
