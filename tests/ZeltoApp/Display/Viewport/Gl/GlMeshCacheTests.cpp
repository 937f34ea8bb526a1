#include "ZeltoApp/Viewport/Gl/GlMeshCache.hpp"

#include <gtest/gtest.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>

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

}  // namespace zelto::glMeshCacheTests
