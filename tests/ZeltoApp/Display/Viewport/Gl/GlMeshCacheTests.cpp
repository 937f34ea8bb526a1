#include "ZeltoApp/Viewport/Gl/GlMeshCache.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>

#include "ZeltoApp/Support/CubeModel.hpp"

namespace zelto::glMeshCacheTests {

// An OpenGL 3.3 core context made current for the test's lifetime.
struct CurrentContext {
  QOffscreenSurface surface;
  QOpenGLContext context;
  bool ready = false;

  CurrentContext() {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    surface.setFormat(format);
    surface.create();
    context.setFormat(format);
    ready = context.create() && context.makeCurrent(&surface);
  }
  ~CurrentContext() { context.doneCurrent(); }
};

TEST(GlMeshCacheTests, uploadsEachMeshOnceAndFreesItWhenNobodyHoldsIt) {
  CurrentContext gl;
  ASSERT_TRUE(gl.ready);
  GlMeshCache cache;
  auto cube = std::make_shared<const RenderMesh>(testing::boxMesh({0, 0, 0}, {10, 10, 10}));
  const GlMeshCache::Buffers* first = cache.buffers(cube);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->indexCount, 36);
  EXPECT_EQ(cache.buffers(cube), first);
  EXPECT_EQ(cache.uploads(), 1);

  // An equal mesh under another handle is another upload.
  auto twin = std::make_shared<const RenderMesh>(*cube);
  EXPECT_NE(cache.buffers(twin), nullptr);
  EXPECT_EQ(cache.uploads(), 2);

  twin.reset();
  cache.collect();
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.buffers(cube), first);
  EXPECT_EQ(cache.uploads(), 2);
}

TEST(GlMeshCacheTests, emptyOrMalformedMeshesNeverReachTheGpu) {
  CurrentContext gl;
  ASSERT_TRUE(gl.ready);
  GlMeshCache cache;
  RenderMesh unevenNormals(testing::boxMesh({0, 0, 0}, {1, 1, 1}));
  unevenNormals.normals.pop_back();
  for (const auto& mesh : {std::shared_ptr<const RenderMesh>(), std::make_shared<const RenderMesh>(),
                           std::make_shared<const RenderMesh>(unevenNormals)}) {
    EXPECT_EQ(cache.buffers(mesh), nullptr);
  }
  EXPECT_EQ(cache.uploads(), 0);
}

// Draws `mesh` through the cache on black, seen straight down the scene's y axis onto a 32 × 32
// image that spans scene x and z from -1 to 1: in white, or in the size of its normal's x, y and z
// as red, green and blue.
QImage drawnFromAbove(GlMeshCache& cache, const std::shared_ptr<const RenderMesh>& mesh, bool normals = false) {
  QOpenGLFramebufferObject target(32, 32);
  QOpenGLShaderProgram program;
  program.addShaderFromSourceCode(QOpenGLShader::Vertex, R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
flat out vec3 shade;
void main() {
  gl_Position = vec4(position.x, -position.z, 0.0, 1.0);
  shade = abs(normal);
}
)");
  program.addShaderFromSourceCode(QOpenGLShader::Fragment, normals ? R"(#version 330 core
flat in vec3 shade;
out vec4 fragColor;
void main() { fragColor = vec4(shade, 1.0); }
)"
                                                                   : R"(#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)");
  if (!target.bind() || !program.link()) {
    return {};
  }
  QOpenGLExtraFunctions& gl = *QOpenGLContext::currentContext()->extraFunctions();
  gl.glViewport(0, 0, 32, 32);
  gl.glClearColor(0, 0, 0, 1);
  gl.glClear(GL_COLOR_BUFFER_BIT);
  program.bind();
  if (const GlMeshCache::Buffers* buffers = cache.buffers(mesh)) {
    buffers->vertexArray->bind();
    buffers->draw(gl);
    buffers->vertexArray->release();
  }
  program.release();
  return target.toImage();
}

// A part's mesh, whose indices are its vertices in order, is drawn straight from its vertices;
// any other mesh keeps its index buffer, even when it has as many indices as vertices. Each mesh
// covers the left half of the view and nothing of the right.
TEST(GlMeshCacheTests, onlyMeshesIndexedInVertexOrderAreDrawnWithoutTheirIndices) {
  CurrentContext gl;
  ASSERT_TRUE(gl.ready);
  // Left half of the view: scene x from -1 to 0, scene z from -1 to 1.
  const RenderMesh::Point2D a{-1000, -1000}, b{0, -1000}, c{0, 1000}, d{-1000, 1000};
  RenderMesh reordered(std::vector<RenderMesh::Quad>{{{a, b, c, d}}});
  // Two spare vertices far to the right, as many indices as vertices, the square drawn by index.
  reordered.positions.push_back({0.5f, 0, 0});
  reordered.positions.push_back({0.9f, 0, 0.5f});
  reordered.normals.resize(reordered.positions.size(), {0, 1, 0});
  ASSERT_EQ(reordered.indices.size(), reordered.positions.size());
  const struct {
    const char* name;
    RenderMesh mesh;
    bool sequential;
  } cases[] = {
      {"a part",
       RenderMesh(Mesh{{{-1000, -1000, 0}, {0, -1000, 0}, {0, 1000, 0}, {-1000, 1000, 0}}, {{0, 1, 2}, {0, 2, 3}}}),
       true},
      {"quads sharing corners", RenderMesh(std::vector<RenderMesh::Quad>{{{a, b, c, d}}}), false},
      {"as many indices as vertices, not in order", reordered, false},
  };
  for (const auto& row : cases) {
    GlMeshCache cache;
    const auto mesh = std::make_shared<const RenderMesh>(row.mesh);
    const GlMeshCache::Buffers* buffers = cache.buffers(mesh);
    ASSERT_NE(buffers, nullptr) << row.name;
    EXPECT_EQ(buffers->sequential, row.sequential) << row.name;
    const QImage image = drawnFromAbove(cache, mesh);
    ASSERT_FALSE(image.isNull()) << row.name;
    int left = 0, right = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const bool lit = qRed(image.pixel(x, y)) > 128;
        (x < 16 ? left : right) += lit ? 1 : 0;
      }
    }
    EXPECT_EQ(left, 16 * 32) << row.name;
    EXPECT_EQ(right, 0) << row.name;

    // Each vertex's normal arrives beside its position.
    const QImage shaded = drawnFromAbove(cache, mesh, true);
    ASSERT_FALSE(shaded.isNull()) << row.name;
    const std::array<float, 3>& normal = row.mesh.normals.front();
    const QRgb expected = qRgb(qRound(std::abs(normal[0]) * 255), qRound(std::abs(normal[1]) * 255),
                               qRound(std::abs(normal[2]) * 255));
    EXPECT_NE(expected, qRgb(0, 0, 0)) << row.name;
    int shadedLeft = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 16; ++x) shadedLeft += std::abs(qRed(shaded.pixel(x, y)) - qRed(expected)) <= 2 &&
                                                  std::abs(qGreen(shaded.pixel(x, y)) - qGreen(expected)) <= 2 &&
                                                  std::abs(qBlue(shaded.pixel(x, y)) - qBlue(expected)) <= 2;
    }
    EXPECT_EQ(shadedLeft, 16 * 32) << row.name;
  }
}

// A part of more triangles than the driver is handed at once is drawn whole: four bands side by
// side, the first three filling a submission each and the last a short one, all reach the picture.
TEST(GlMeshCacheTests, aPartOfSeveralSubmissionsIsDrawnWhole) {
  CurrentContext gl;
  ASSERT_TRUE(gl.ready);
  constexpr int perSubmission = GlMeshCache::trianglesPerSubmission;
  static_assert(perSubmission % 2 == 0);
  Mesh mesh;
  for (int band = 0; band < 4; ++band) {
    const float left = -1000 + 500.0f * static_cast<float>(band), right = left + 500;
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), {{left, -1000, 0}, {right, -1000, 0}, {right, 1000, 0}, {left, 1000, 0}});
    for (int quad = 0; quad < (band < 3 ? perSubmission / 2 : 1); ++quad) {
      mesh.triangles.push_back({first, first + 1, first + 2});
      mesh.triangles.push_back({first, first + 2, first + 3});
    }
  }
  GlMeshCache cache;
  const auto render = std::make_shared<const RenderMesh>(mesh);
  const GlMeshCache::Buffers* buffers = cache.buffers(render);
  ASSERT_NE(buffers, nullptr);
  ASSERT_TRUE(buffers->sequential);
  ASSERT_EQ(buffers->indexCount, 3 * (3 * perSubmission + 2));
  const QImage image = drawnFromAbove(cache, render);
  ASSERT_FALSE(image.isNull());
  for (int band = 0; band < 4; ++band) {
    int lit = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 8 * band; x < 8 * band + 8; ++x) lit += qRed(image.pixel(x, y)) > 128 ? 1 : 0;
    }
    EXPECT_EQ(lit, 8 * 32) << "band " << band;
  }
}

}  // namespace zelto::glMeshCacheTests
