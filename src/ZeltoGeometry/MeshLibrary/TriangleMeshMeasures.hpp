#pragma once

// Measures of the adapter's closed triangle meshes.

#include <array>
#include <cstdint>

#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

double volumeOf(const TriangleMesh& mesh);
double surfaceAreaOf(const TriangleMesh& mesh);

// 1 - chi/2 with chi = V - E + F over the whole mesh, so two disjoint spheres give -1. Counts only
// the vertices that triangles use.
std::int32_t genusOf(const TriangleMesh& mesh);

// The solid angle that triangle a b c fills seen from p, after Van Oosterom and Strackee: positive
// where p lies on the triangle's inner side (an outward face seen from inside runs a b c
// counterclockwise), so that over a closed mesh the angles sum to 4 pi times its winding number.
double solidAngleOf(const std::array<double, 3>& p, const std::array<double, 3>& a, const std::array<double, 3>& b,
                    const std::array<double, 3>& c);

// The winding number of a closed mesh around a point: about 1 inside and 0 outside, away from the
// surface.
double windingNumberOf(const TriangleMesh& mesh, const std::array<double, 3>& point);

// Whether a closed part of that volume and box encloses nothing: below a billionth of the cube of
// its largest extent, it is a needle or a sheet folded onto itself, far thinner than anything drawn.
bool enclosesNothing(double volume, const MeshBox& box);

// min x, min y, min z, max x, max y, max z; all zero for a mesh without triangles.
std::array<double, 6> boundingBoxOf(const TriangleMesh& mesh);

}  // namespace zelto::meshlib
