// The 3D viewport's costs: the picking structure of a large part and one pick through it (beside
// testing every triangle), the scene update on pure camera input, the upload of a part's mesh and
// one whole frame, of an open sheet and of a closed part. The last ones need an X server (run under
// xvfb-run) and are skipped without one.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QUuid>

#include "AppBenchFixtures.hpp"
#include "ZeltoApp/Viewport/Gl/GlMeshCache.hpp"
#include "ZeltoApp/Viewport/Gl/GlModelViewport.hpp"
#include "ZeltoApp/Viewport/Scene/MeshBvh.hpp"
#include "ZeltoApp/Viewport/Scene/ViewportSceneUpdater.hpp"

namespace zelto::viewportBench {

using appBench::wavySheet;

// 1 000 000 triangles and 200 000 triangles (rounded to the sheet's grid).
const RenderMesh& millionTriangles() {
  static const RenderMesh mesh(wavySheet(707));
  return mesh;
}
const std::shared_ptr<const RenderMesh>& partMesh() {
  static const auto mesh = std::make_shared<const RenderMesh>(wavySheet(316));
  return mesh;
}

GeneratedModel partModel() {
  GeneratedModel model;
  model.id = QUuid::createUuid();
  model.render = partMesh();
  model.bounds = BoundingBox{Vector3D{-50, -50, 5}, Vector3D{50, 50, 15}};
  model.triangleCount = partMesh()->indices.size() / 3;
  return model;
}

// The wavy sheet of `n` × `n` cells closed into a slab: a flat bottom on the bed and four walls,
// every face wound outward.
Mesh wavySlab(int n) {
  Mesh mesh = wavySheet(n);
  const auto side = static_cast<std::uint32_t>(n + 1);
  const std::uint32_t bottom = side * side;
  for (std::uint32_t k = 0; k < bottom; ++k) {
    const std::array<float, 3> top = mesh.vertices[k];
    mesh.vertices.push_back({top[0], top[1], 0});
  }
  const auto t = [side](std::uint32_t i, std::uint32_t j) { return j * side + i; };
  const auto b = [side, bottom](std::uint32_t i, std::uint32_t j) { return bottom + j * side + i; };
  const auto last = static_cast<std::uint32_t>(n);
  for (std::uint32_t j = 0; j < last; ++j) {
    for (std::uint32_t i = 0; i < last; ++i) {
      mesh.triangles.push_back({b(i, j), b(i + 1, j + 1), b(i + 1, j)});
      mesh.triangles.push_back({b(i, j), b(i, j + 1), b(i + 1, j + 1)});
    }
  }
  for (std::uint32_t k = 0; k < last; ++k) {
    mesh.triangles.push_back({b(k, 0), b(k + 1, 0), t(k + 1, 0)});
    mesh.triangles.push_back({b(k, 0), t(k + 1, 0), t(k, 0)});
    mesh.triangles.push_back({b(k, last), t(k + 1, last), b(k + 1, last)});
    mesh.triangles.push_back({b(k, last), t(k, last), t(k + 1, last)});
    mesh.triangles.push_back({b(0, k), t(0, k + 1), b(0, k + 1)});
    mesh.triangles.push_back({b(0, k), t(0, k), t(0, k + 1)});
    mesh.triangles.push_back({b(last, k), b(last, k + 1), t(last, k + 1)});
    mesh.triangles.push_back({b(last, k), t(last, k + 1), t(last, k)});
  }
  return mesh;
}

// About 200 000 triangles, as the sheet, but closed.
GeneratedModel closedPartModel() {
  static const Mesh mesh = wavySlab(223);
  static const auto render = std::make_shared<const RenderMesh>(mesh);
  GeneratedModel model;
  model.id = QUuid::createUuid();
  model.render = render;
  model.bounds = BoundingBox{Vector3D{-50, -50, 0}, Vector3D{50, 50, 15}};
  model.triangleCount = mesh.triangles.size();
  model.isManifold = mesh.isClosedManifold();
  return model;
}

void bvhBuild(benchmark::State& state) {
  const RenderMesh& mesh = millionTriangles();
  for (auto _ : state) {
    const MeshBvh bvh(mesh);
    benchmark::DoNotOptimize(bvh.triangleCount());
  }
  state.counters["triangles"] = static_cast<double>(mesh.indices.size() / 3);
}
BENCHMARK(bvhBuild)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

// Rays from above through random points of the sheet.
std::vector<std::pair<Vector3f, Vector3f>> rays() {
  std::mt19937 random(3);
  std::uniform_real_distribution<float> along(-0.05f, 0.05f);
  std::vector<std::pair<Vector3f, Vector3f>> result;
  for (int i = 0; i < 256; ++i) {
    result.push_back({{along(random), 0.2f, along(random)}, {0.1f * along(random), -1, 0.1f * along(random)}});
  }
  return result;
}

void pickThroughBvh(benchmark::State& state) {
  static const MeshBvh bvh(millionTriangles());
  const auto cast = rays();
  std::size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const auto& [origin, direction] = cast[i++ % cast.size()];
    const std::optional<MeshHit> hit = bvh.intersect(origin, direction);
    hits += hit ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(pickThroughBvh)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

void pickTestingEveryTriangle(benchmark::State& state) {
  const RenderMesh& mesh = millionTriangles();
  const auto cast = rays();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [origin, direction] = cast[i++ % cast.size()];
    benchmark::DoNotOptimize(MeshBvh::intersectEach(mesh, origin, direction));
  }
}
BENCHMARK(pickTestingEveryTriangle)->Unit(benchmark::kMillisecond)->Iterations(20);

ViewportColors plainColors(SceneAppearance) { return {}; }

void updateOnCameraInput(benchmark::State& state) {
  ViewportSceneUpdater updater(plainColors, nullptr);
  updater.makeScene();
  ViewportInputs inputs;
  inputs.model = partModel();
  updater.updateScene(inputs, 0);
  const SceneNode* grid = updater.root()->child("zelto.grid");
  const SceneNode* rulers = updater.root()->child("zelto.rulers");
  const SceneNode* part = updater.root()->child("zelto.model");
  double now = 0;
  for (auto _ : state) {
    now += 0.016;
    inputs.zoom = inputs.zoom == 1 ? 1.01f : 1;
    inputs.spin = Quaternion::fromAxisAngle({0, 1, 0}, static_cast<float>(now));
    updater.updateScene(inputs, now);
  }
  const bool rebuilt = updater.root()->child("zelto.grid") != grid || updater.root()->child("zelto.rulers") != rulers ||
                       updater.root()->child("zelto.model") != part;
  state.counters["groupsRebuilt"] = rebuilt ? 1 : 0;
}
BENCHMARK(updateOnCameraInput)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

// One application for the programs that draw; none without a display.
QApplication* application() {
  static int argc = 1;
  static char name[] = "ViewportBench";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = qEnvironmentVariableIsEmpty("DISPLAY") ? nullptr : new QApplication(argc, argv);
  return instance;
}

void uploadPartMesh(benchmark::State& state) {
  if (application() == nullptr) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  QOffscreenSurface surface;
  surface.create();
  QOpenGLContext context;
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  context.setFormat(format);
  if (!context.create() || !context.makeCurrent(&surface)) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  {
    GlMeshCache cache;
    for (auto _ : state) {
      benchmark::DoNotOptimize(cache.buffers(partMesh()));
      context.functions()->glFinish();
      state.PauseTiming();
      cache.clear();
      state.ResumeTiming();
    }
    state.counters["uploads"] = cache.uploads();
  }
  context.doneCurrent();
}
BENCHMARK(uploadPartMesh)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);

void drawFrameOf(benchmark::State& state, const GeneratedModel& model) {
  if (application() == nullptr) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  GlModelViewport viewport;
  viewport.resize(800, 600);
  ViewportInputs inputs;
  inputs.model = model;
  viewport.setInputs(inputs);
  viewport.show();
  QApplication::processEvents();
  viewport.grabFramebuffer();
  const int uploads = viewport.meshUploads();
  float turn = 0;
  for (auto _ : state) {
    // Camera input between frames, as while the user orbits.
    inputs.spin = Quaternion::fromAxisAngle({0, 1, 0}, turn += 0.01f);
    viewport.setInputs(inputs);
    benchmark::DoNotOptimize(viewport.grabFramebuffer());
  }
  state.counters["uploadsDuringFrames"] = viewport.meshUploads() - uploads;
  state.counters["triangles"] = static_cast<double>(model.triangleCount);
  state.counters["closed"] = model.isManifold ? 1 : 0;
}

// An open sheet: drawn from both sides.
void drawFrame(benchmark::State& state) { drawFrameOf(state, partModel()); }
// A closed part: its back faces are not drawn.
void drawFrameOfAClosedPart(benchmark::State& state) {
  const GeneratedModel model = closedPartModel();
  if (!model.isManifold) {
    state.SkipWithError("the slab is not closed");
    return;
  }
  drawFrameOf(state, model);
}
// The driver may rasterise on threads of its own: the CPU column counts the whole process.
void framesOfTheWholeProcess(benchmark::internal::Benchmark* frames) {
  frames->Unit(benchmark::kMillisecond)
      ->Iterations(20)
      ->Repetitions(3)
      ->MeasureProcessCPUTime()
      ->UseRealTime()
      ->ReportAggregatesOnly(true);
}
BENCHMARK(drawFrame)->Apply(framesOfTheWholeProcess);
BENCHMARK(drawFrameOfAClosedPart)->Apply(framesOfTheWholeProcess);

}  // namespace zelto::viewportBench
