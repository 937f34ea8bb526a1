#pragma once

// Whether a closed mesh crosses or touches itself near given vertices, decided with exact signs of
// the double coordinates (no tolerance, no perturbation: a touch is a touch). The Boolean core
// rounds each vertex it makes once; only the faces around those vertices can have been moved into
// another face, so only they need checking against the rest of the mesh.

#include <cstdint>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

class LocalCrossingCheck {
 public:
  // True when no face around the given vertices, nor any face next to those across an edge, meets
  // another face of the mesh (near or far) other than along the edge or the corner they share:
  // faces without a common corner must not touch at all (distinct vertices at one place touch);
  // faces sharing an edge meet wrongly when they fold onto each other (both in one plane, on one
  // side of the edge); faces sharing a corner when one reaches into the other beyond it. A face
  // whose corners lie on one line, among those faces or touching them, is wrong too. Indices beyond
  // the mesh are ignored, and an empty list holds. False for a mesh that is not a closed, oriented
  // surface of finite coordinates below 1e100 in magnitude (above that exact signs could overflow).
  // With `wrong`, the check runs on past a wrong face and lists every face found so, in order of
  // index; a mesh that cannot be read lists none.
  //
  // A caller that knows the mesh to be a closed, oriented surface (each edge used once each way)
  // says so with `surface`: the check then spares the proof, which looks up the way back of every
  // edge across the whole mesh (a quarter of a millisecond on a result of four thousand faces). An
  // edge without its way back met near the vertices still makes the mesh unsound. One that knows
  // it to be readable as well (proper triangles, coordinates within range: the Boolean core's
  // results) says `closedReadable`, and the check reads only what it compares.
  enum class Surface { unproven, closed, closedReadable };

  // A caller whose mesh moved only around the given vertices, every other face lying as it lay in
  // a surface that did not cross itself (the exact result that the vertices were rounded from),
  // checks the faces `aroundOnly`: a face that moved is still compared with every face, but two
  // faces that did not move meet as they met there, so the faces next to the moved ones get no
  // look of their own.
  enum class Near { aroundAndNext, aroundOnly };
  static bool isSoundAround(const TriangleMesh& mesh, const std::vector<std::uint32_t>& vertices,
                            std::vector<std::uint32_t>* wrong = nullptr, Surface surface = Surface::unproven,
                            Near near = Near::aroundAndNext);

  // True when none of `faces` meets a face of `others` (nor another of `faces`) other than along the
  // edge or the corner they share, by the same rules as isSoundAround. Only the given faces are
  // read, so that trying several places for a few vertices costs little in a large mesh: `others`
  // should hold every face that can reach `faces`. False for an index beyond the mesh or a corner
  // beyond 1e100 in magnitude.
  static bool isSoundAmong(const TriangleMesh& mesh, const std::vector<std::uint32_t>& faces,
                           const std::vector<std::uint32_t>& others);

 private:
  static bool soundAround(const TriangleMesh& mesh, const std::vector<std::uint32_t>& vertices,
                          std::vector<std::uint32_t>* wrong, Surface surface, Near near);
};

}  // namespace zelto::meshlib
