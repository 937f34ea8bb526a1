#include "ZeltoApp/Viewport/Gl/GlMeshCache.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include "ZeltoApp/Core/LatencyTrace.hpp"

namespace zelto {
namespace {

bool isSequence(std::span<const std::uint32_t> indices) {
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] != i) {
      return false;
    }
  }
  return true;
}

}  // namespace

void GlMeshCache::Buffers::draw(QOpenGLExtraFunctions& gl) const {
  if (sequential) {
    constexpr int slice = 3 * trianglesPerSubmission;
    for (int first = 0; first < indexCount; first += slice) {
      if (first > 0) {
        gl.glFlush();
      }
      gl.glDrawArrays(GL_TRIANGLES, first, std::min(slice, indexCount - first));
    }
  } else {
    gl.glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
  }
}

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
  const std::span<const std::uint32_t> indices = mesh->indices;
  entry->sequential = indices.size() == mesh->positions.size() && isSequence(indices);
  if (!entry->vertexArray->create() || !entry->positions.create() || !entry->normals.create() ||
      (!entry->sequential && !entry->indices.create())) {
    return nullptr;
  }
  // Positions and normals each copied as the mesh holds them, in a buffer of their own.
  static_assert(sizeof(std::array<float, 3>) == 3 * sizeof(float));
  const auto block = static_cast<int>(mesh->positions.size() * sizeof(std::array<float, 3>));
  entry->vertexArray->bind();
  entry->positions.bind();
  entry->positions.allocate(mesh->positions.data(), block);
  gl->glEnableVertexAttribArray(0);
  gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  entry->normals.bind();
  entry->normals.allocate(mesh->normals.data(), block);
  gl->glEnableVertexAttribArray(1);
  gl->glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  if (!entry->sequential) {
    entry->indices.bind();
    entry->indices.allocate(indices.data(), static_cast<int>(indices.size() * sizeof(std::uint32_t)));
  }
  entry->vertexArray->release();
  entry->normals.release();
  if (!entry->sequential) {
    entry->indices.release();
  }
  entry->indexCount = static_cast<int>(indices.size());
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
