#pragma once

// Stand-ins the application's benchmarks share.

#include <cmath>
#include <cstdint>
#include <deque>

#include <QFuture>
#include <QPromise>

#include "ZeltoApp/Core/ModelGenerating.hpp"
#include "ZeltoGeometry/Mesh.hpp"

namespace zelto::appBench {

// A generator whose runs never end: only the main thread's share is measured.
class IdleGenerator final : public ModelGenerating {
 public:
  QFuture<GeneratedModel> generate(const GenerationRequest&) const override {
    runs.emplace_back().start();
    return runs.back().future();
  }

  mutable std::deque<QPromise<GeneratedModel>> runs;
};

// A wavy 100 × 100 mm sheet on the bed, 2·n² triangles.
inline Mesh wavySheet(int n) {
  Mesh mesh;
  mesh.vertices.reserve(static_cast<std::size_t>((n + 1) * (n + 1)));
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      const float x = -50 + 100.0f * i / n;
      const float y = -50 + 100.0f * j / n;
      mesh.vertices.push_back({x, y, 10 + 5 * std::sin(x * 0.2f) * std::cos(y * 0.15f)});
    }
  }
  const auto index = [n](int i, int j) { return static_cast<std::uint32_t>(j * (n + 1) + i); };
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      mesh.triangles.push_back({index(i, j), index(i + 1, j), index(i + 1, j + 1)});
      mesh.triangles.push_back({index(i, j), index(i + 1, j + 1), index(i, j + 1)});
    }
  }
  return mesh;
}

}  // namespace zelto::appBench
