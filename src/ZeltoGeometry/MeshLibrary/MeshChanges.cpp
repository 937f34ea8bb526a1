#include "ZeltoGeometry/MeshLibrary/MeshChanges.hpp"

#include <array>

#include "ZeltoGeometry/MeshLibrary/PlaceIndex.hpp"

namespace zelto::meshlib {

namespace {

constexpr std::uint32_t kNone = PlaceIndex::none;

}  // namespace

MeshChanges::MeshChanges(const TriangleMesh& mesh, const TriangleMesh& before) : changed_(mesh.vertices.size(), 0) {
  const std::size_t count = mesh.vertices.size();
  const std::size_t beforeCount = before.vertices.size();
  std::vector<std::uint32_t> first;
  const PlaceIndex places(before.vertices, &first);
  std::vector<char> repeated(beforeCount, 0);
  for (std::uint32_t v = 0; v < beforeCount; ++v) {
    if (first[v] != v) repeated[first[v]] = 1;
  }
  // Each face of `before` from each of its corners: the next corner, the one after, and the face.
  const std::vector<std::uint32_t> start = cornerStarts(before);
  std::vector<std::array<std::uint32_t, 3>> onward(start.back());
  std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
  for (std::uint32_t f = 0; f < before.triangles.size(); ++f) {
    const auto& t = before.triangles[f];
    for (int k = 0; k < 3; ++k) onward[fill[t[k]]++] = {t[(k + 1) % 3], t[(k + 2) % 3], f};
  }
  std::vector<std::uint32_t> match(count, kNone);
  std::vector<std::uint32_t> matchedBy(beforeCount, kNone);
  for (std::uint32_t v = 0; v < count; ++v) {
    const std::uint32_t at = places.firstAt(mesh.vertices[v]);
    if (at == kNone || repeated[at] != 0) continue;
    if (matchedBy[at] != kNone) {
      // Two vertices at one place: fans split there would each match part of one fan.
      match[matchedBy[at]] = kNone;
      repeated[at] = 1;
      continue;
    }
    matchedBy[at] = v;
    match[v] = at;
  }
  // The face of `before` a face matches, or kNone. The faces a mesh kept from `before` mostly come
  // in its order, the same corner first: the face after the last one matched is tried before the
  // faces around the first corner.
  std::uint32_t next = 0;
  const auto matchOf = [&](const std::array<std::uint32_t, 3>& t) {
    const std::uint32_t a = match[t[0]];
    const std::uint32_t b = match[t[1]];
    const std::uint32_t c = match[t[2]];
    if (a == kNone || b == kNone || c == kNone) return kNone;
    if (next < before.triangles.size()) {
      const auto& guess = before.triangles[next];
      if ((bitOf(guess[0] == a) & bitOf(guess[1] == b) & bitOf(guess[2] == c)) != 0) return next;
    }
    // Corner by corner: comparing the pairs as arrays calls memcmp, once per face around a for
    // every face of the mesh.
    for (std::uint32_t k = start[a]; k < start[a + 1]; ++k) {
      if (onward[k][0] == b && onward[k][1] == c) return onward[k][2];
    }
    return kNone;
  };
  std::vector<char> matched(before.triangles.size(), 0);
  for (const auto& t : mesh.triangles) {
    if (!isProperTriangle(t, count)) {
      allProper_ = false;
      for (const std::uint32_t v : t) {
        if (v < count) changed_[v] = 1;
      }
      continue;
    }
    const std::uint32_t f = matchOf(t);
    if (f != kNone && matched[f] == 0) {
      matched[f] = 1;
      next = f + 1;
    } else {
      changed_[t[0]] = changed_[t[1]] = changed_[t[2]] = 1;
    }
  }
  for (std::uint32_t f = 0; f < before.triangles.size(); ++f) {
    if (matched[f] != 0) continue;
    for (const std::uint32_t corner : before.triangles[f]) {
      const std::uint32_t v = matchedBy[corner];
      if (v != kNone && match[v] == corner) changed_[v] = 1;
    }
  }
  for (std::uint32_t f = 0; f < mesh.triangles.size(); ++f) {
    const auto& t = mesh.triangles[f];
    if ((allProper_ || isProperTriangle(t, count)) && atChange(t)) facesAtChange_.push_back(f);
  }
}

std::vector<std::uint32_t> MeshChanges::near(const TriangleMesh& mesh) const {
  std::vector<char> near = changed_;
  for (const std::uint32_t f : facesAtChange_) {
    const auto& t = mesh.triangles[f];
    near[t[0]] = near[t[1]] = near[t[2]] = 1;
  }
  std::vector<std::uint32_t> vertices;
  for (std::uint32_t v = 0; v < near.size(); ++v) {
    if (near[v] != 0) vertices.push_back(v);
  }
  return vertices;
}

}  // namespace zelto::meshlib
