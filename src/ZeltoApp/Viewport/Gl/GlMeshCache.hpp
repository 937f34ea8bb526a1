#pragma once

#include <map>
#include <memory>

#include <QOpenGLBuffer>
#include <QOpenGLExtraFunctions>
#include <QOpenGLVertexArrayObject>

#include "ZeltoApp/Core/RenderMesh.hpp"

namespace zelto {

// The GPU copies of the scene's meshes: one vertex array with its vertex and index buffers per mesh
// handle, uploaded the first time the mesh is drawn and freed once nobody holds the mesh. A mesh
// whose indices are 0, 1, 2, … in order (every part: no vertex is shared) gets no index buffer and
// is drawn straight from its vertices, which spares the driver a lookup per vertex. Positions and
// normals lie in buffers of their own, each from its start, so that every mesh reads its vertices the
// same way: a software driver compiles its vertex fetch once instead of once per mesh size. Every
// call needs the widget's context current.
class GlMeshCache {
 public:
  static constexpr int trianglesPerSubmission = 20'000;

  struct Buffers {
    std::weak_ptr<const RenderMesh> mesh;
    std::unique_ptr<QOpenGLVertexArrayObject> vertexArray;
    QOpenGLBuffer positions{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer normals{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer indices{QOpenGLBuffer::IndexBuffer};
    int indexCount = 0;
    // The indices are the vertices in order: `indices` holds nothing.
    bool sequential = false;

    // Draws the triangles with the vertex array bound and the caller's program in use. A mesh drawn
    // from its vertices goes to the driver in slices of `trianglesPerSubmission`, each submitted
    // before the next is drawn: a software renderer then fills the pixels of one slice on its
    // rasteriser threads while the next is shaded, instead of starting once the whole mesh is in.
    void draw(QOpenGLExtraFunctions& gl) const;
  };

  GlMeshCache() = default;
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;
  ~GlMeshCache();

  // The buffers of `mesh`, uploaded now if needed; none for an empty mesh or a failed upload.
  const Buffers* buffers(const std::shared_ptr<const RenderMesh>& mesh);
  // Frees the buffers of meshes that are gone.
  void collect();
  void clear();

  // How many meshes were uploaded so far.
  int uploads() const { return uploads_; }
  std::size_t size() const { return entries_.size(); }

 private:
  std::map<const RenderMesh*, std::unique_ptr<Buffers>> entries_;
  int uploads_ = 0;
};

}  // namespace zelto
