#include "ZeltoApp/Viewport/Gl/GlMeshCache.hpp"

#include <limits>
#include <vector>

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include "ZeltoApp/Shell/LatencyTrace.hpp"

namespace zelto {

GlMeshCache::~GlMeshCache() { clear(); }

const GlMeshCache::Buffers* GlMeshCache::buffers(const std::shared_ptr<const RenderMesh>& mesh) {
  if (!mesh || mesh->indices.empty() || mesh->normals.size() != mesh->positions.size()) {
    return nullptr;
  }
  if (const auto found = entries_.find(mesh.get()); found != entries_.end()) {
    // The same address may come back for another mesh once the first is gone.
    if (found->second->mesh.lock() == mesh) {
      return found->second.get();
    }
    entries_.erase(found);
  }
  if (mesh->indices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 4) ||
      mesh->positions.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 24)) {
    return nullptr;
  }
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if (context == nullptr) {
    return nullptr;
  }
  QOpenGLExtraFunctions* gl = context->extraFunctions();

  auto entry = std::make_unique<Buffers>();
  entry->mesh = mesh;
  entry->vertexArray = std::make_unique<QOpenGLVertexArrayObject>();
  if (!entry->vertexArray->create() || !entry->vertices.create() || !entry->indices.create()) {
    return nullptr;
  }
  std::vector<float> interleaved;
  interleaved.reserve(mesh->positions.size() * 6);
  for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
    interleaved.insert(interleaved.end(), mesh->positions[i].begin(), mesh->positions[i].end());
    interleaved.insert(interleaved.end(), mesh->normals[i].begin(), mesh->normals[i].end());
  }
  entry->vertexArray->bind();
  entry->vertices.bind();
  entry->vertices.allocate(interleaved.data(), static_cast<int>(interleaved.size() * sizeof(float)));
  entry->indices.bind();
  entry->indices.allocate(mesh->indices.data(), static_cast<int>(mesh->indices.size() * sizeof(std::uint32_t)));
  gl->glEnableVertexAttribArray(0);
  gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  gl->glEnableVertexAttribArray(1);
  gl->glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                            reinterpret_cast<const void*>(3 * sizeof(float)));
  entry->vertexArray->release();
  entry->vertices.release();
  entry->indices.release();
  entry->indexCount = static_cast<int>(mesh->indices.size());
  ++uploads_;
  latencyTrace::mark("upload", QString::number(mesh->indices.size() / 3));
  const Buffers* result = entry.get();
  entries_[mesh.get()] = std::move(entry);
  return result;
}

void GlMeshCache::collect() {
  std::erase_if(entries_, [](const auto& entry) { return entry.second->mesh.expired(); });
}

void GlMeshCache::clear() { entries_.clear(); }

}  // namespace zelto
