#pragma once

// Removal of the vertices that carry no shape: those inside a flat patch of faces, and those on a
// straight edge between two flat patches. Corefinement and the Boolean core leave many of them
// where they split faces that stay on one plane; every later operation pays for their triangles.
//
// A vertex goes by collapsing one of its edges onto the neighbour at the other end: inside a
// patch any neighbour, on an edge one of its two neighbours along that edge. The collapse is made
// only when every face that moves keeps its side of the edge it keeps, decided by exact signs of
// the double coordinates: the new faces then cover exactly what the old ones covered, so the
// surface does not move by any amount, and it cannot cross itself where it did not.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

class FlatVertexRemoval {
 public:
  // Removes such vertices until none is left and drops them from the mesh, keeping the order of
  // what stays; returns how many went. The mesh must be closed and oriented; a vertex whose faces
  // do not form one fan is kept. A mesh with a corner index out of range, a face with a repeated
  // corner, or a coordinate that is not finite or beyond 1e100 in magnitude (where exact signs
  // could overflow) is left alone.
  static std::size_t run(TriangleMesh& mesh);

  // Rounding puts the vertices a cut makes on a straight edge, or inside a flat patch, a hair off
  // that line or plane, where no exact sign finds them flat. Within rounding, a point is on the line
  // or plane of others also where it lies off it by less than this share of its distance from them.
  static constexpr double roundingTolerance = 1e-12;

  // Where a cut passes within rounding of a vertex or along an edge of the other operand, it makes
  // vertices a hair from others, whose faces are needles. A vertex nearer than this share of the
  // mesh's size to a neighbour goes onto it where no face that moves turns by more than a degree,
  // flattens or leaves the axis plane it lies in, and the volume all such collapses move stays
  // within `volumeShare` of the whole.
  static constexpr double nearShare = 1e-7;
  static constexpr double volumeShare = 5e-10;

  // The same, with points on one line or plane within rounding, and vertices near a neighbour as
  // above: the surface then moves by up to that share of the faces' size, or by the distance
  // between the two, and may meet another surface that lay as close. The vertices in `around` are
  // renumbered as the mesh now numbers them, one that went standing for the vertex it went onto
  // (which holds its faces now), and the vertices that collapses needing the tolerance were made
  // onto are added (each once, in order): only around those may the surface have moved.
  struct Removed {
    std::size_t vertices = 0;   // how many went
    std::size_t tolerated = 0;  // of those, how many only within the tolerance or onto a near neighbour
    std::size_t near = 0;       // of those, how many onto a near neighbour
    double volume = 0;          // the volume they added to the mesh's (negative where they took some)
  };
  // Which collapses may be made beyond exact signs: whether onto near neighbours, and none that
  // moves a face with a corner at one of the `spared` places (given in sorted order).
  struct Leeway {
    bool nearNeighbours = true;
    std::vector<std::array<double, 3>> spared;
  };
  // Where the mesh was made from `before`, a mesh in which no vertex can go within rounding, only
  // the vertices with a face that `before` lacks (corners at the same places, in the same turn) and
  // their neighbours are looked at. Every other vertex has its fan from `before`, and so have its
  // neighbours, so it cannot go either (or is kept as it was there, by the volume budget or as
  // spared). There `reshaped` receives the vertices that may have faces `before` lacks, as the mesh
  // now numbers them, in order: those looked at, and those whose faces a removal changed. Every
  // other vertex has only faces that `before` has at its place. Nothing without `before`. Where
  // the vertices to look at are known (MeshChanges::near of the mesh as given and `before`),
  // `nearChanges` holds them, and the mesh is not compared with `before` again: the Boolean core
  // gives them with its result, whose triangles are proper and points in range, and neither mesh is
  // read in full to check that.
  static Removed runWithinRounding(TriangleMesh& mesh, std::vector<std::uint32_t>& around, const TriangleMesh* before,
                                   const Leeway& leeway, std::optional<std::vector<std::uint32_t>>* reshaped = nullptr,
                                   const std::vector<std::uint32_t>* nearChanges = nullptr);
  // The same, with the full leeway.
  static Removed runWithinRounding(TriangleMesh& mesh, std::vector<std::uint32_t>& around,
                                   const TriangleMesh* before = nullptr);
};

}  // namespace zelto::meshlib
