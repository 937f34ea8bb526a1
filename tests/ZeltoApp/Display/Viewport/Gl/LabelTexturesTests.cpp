#include "ZeltoApp/Viewport/Gl/LabelTextures.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

namespace zelto::labelTexturesTests {

int inkedColumns(const QImage& image) {
  int columns = 0;
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      if (qAlpha(image.pixel(x, y)) > 128) {
        ++columns;
        break;
      }
    }
  }
  return columns;
}

// An OpenGL context made current on an offscreen surface for a test's length; what the test makes
// in it goes before the context does.
struct OffscreenContext {
  QOffscreenSurface surface;
  QOpenGLContext context;
  bool current = false;
  OffscreenContext() {
    surface.create();
    current = context.create() && context.makeCurrent(&surface);
  }
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;
  ~OffscreenContext() {
    if (current) context.doneCurrent();
  }
};

TEST(LabelTexturesTests, equalTextsShareOneTexture) {
  OffscreenContext offscreen;
  ASSERT_TRUE(offscreen.current);
  {
    LabelTextures labels;
    const LabelTextures::Label* zero = labels.label("0");
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(labels.label("0"), zero);
    const LabelTextures::Label* wide = labels.label("\u2212110");
    ASSERT_NE(wide, nullptr);
    EXPECT_NE(wide, zero);
    EXPECT_EQ(labels.size(), 2u);
    EXPECT_GT(wide->aspect, 2 * zero->aspect);
    // A line of text is taller than the font size, never twice as tall.
    EXPECT_GT(zero->heightInEms, 1);
    EXPECT_LT(zero->heightInEms, 2);
    EXPECT_EQ(labels.label(""), nullptr);
  }
}

// The texture keeps the text's coverage, bottom row first, in one channel: what the labels' shader
// reads of it is the picture's alpha, texel for texel, and each smaller level is the one above it
// halved.
TEST(LabelTexturesTests, theTextureHoldsTheCoverageOfTheTextAtEveryLevel) {
  OffscreenContext offscreen;
  ASSERT_TRUE(offscreen.current);
  {
    LabelTextures labels;
    const LabelTextures::Label* label = labels.label("\u2212110");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->texture->format(), QOpenGLTexture::R8_UNorm);
    QImage expected =
        LabelTextures::render(QStringLiteral("\u2212110")).mirrored().convertToFormat(QImage::Format_Alpha8);
    ASSERT_EQ(label->texture->width(), expected.width());
    ASSERT_EQ(label->texture->height(), expected.height());
    ASSERT_EQ(label->texture->mipLevels(), label->texture->maximumMipLevels());

    QOpenGLExtraFunctions* gl = offscreen.context.extraFunctions();
    for (int level = 0; level < label->texture->mipLevels(); ++level) {
      if (level > 0) expected = LabelTextures::halved(expected);
      GLuint framebuffer = 0;
      gl->glGenFramebuffers(1, &framebuffer);
      gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
      gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, label->texture->textureId(),
                                 level);
      ASSERT_EQ(gl->glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
      std::vector<std::uint8_t> texels(static_cast<std::size_t>(expected.width() * expected.height()));
      gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
      gl->glReadPixels(0, 0, expected.width(), expected.height(), GL_RED, GL_UNSIGNED_BYTE, texels.data());
      gl->glBindFramebuffer(GL_FRAMEBUFFER, offscreen.context.defaultFramebufferObject());
      gl->glDeleteFramebuffers(1, &framebuffer);

      int inked = 0;
      int different = 0;
      for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
          const int alpha = expected.constScanLine(y)[x];
          inked += alpha > 128 ? 1 : 0;
          different += texels[static_cast<std::size_t>(y * expected.width() + x)] != alpha ? 1 : 0;
        }
      }
      if (level == 0) {
        EXPECT_GT(inked, 100);
      }
      EXPECT_EQ(different, 0) << "level " << level;
    }
  }
}

// Each texel of the smaller level is the rounded mean of the two by two above it; an odd last row or
// column is left out, and a side of one texel stays one texel.
TEST(LabelTexturesTests, aLevelHalvedAveragesTwoByTwoTexels) {
  struct Case {
    int width;
    int height;
    std::vector<int> texels;
    int halvedWidth;
    int halvedHeight;
    std::vector<int> halved;
  };
  const std::vector<Case> cases = {
      {4, 2, {0, 255, 10, 20, 255, 0, 30, 41}, 2, 1, {128, 25}},
      {3, 3, {4, 8, 99, 12, 16, 99, 99, 99, 99}, 1, 1, {10}},
      {1, 4, {0, 100, 200, 255}, 1, 2, {50, 228}},
      {1, 1, {77}, 1, 1, {77}},
  };
  for (const Case& test : cases) {
    QImage level(test.width, test.height, QImage::Format_Alpha8);
    for (int y = 0; y < test.height; ++y) {
      for (int x = 0; x < test.width; ++x) {
        level.scanLine(y)[x] = static_cast<uchar>(test.texels[static_cast<std::size_t>(y * test.width + x)]);
      }
    }
    const QImage halved = LabelTextures::halved(level);
    ASSERT_EQ(halved.format(), QImage::Format_Alpha8);
    ASSERT_EQ(halved.size(), QSize(test.halvedWidth, test.halvedHeight)) << test.width << "x" << test.height;
    std::vector<int> found;
    for (int y = 0; y < halved.height(); ++y) {
      for (int x = 0; x < halved.width(); ++x) found.push_back(halved.constScanLine(y)[x]);
    }
    EXPECT_EQ(found, test.halved) << test.width << "x" << test.height;
  }
}

TEST(LabelTexturesTests, digitsAreDrawnWithEqualWidths) {
  const QImage ones = LabelTextures::render(QStringLiteral("111"));
  const QImage eights = LabelTextures::render(QStringLiteral("888"));
  EXPECT_EQ(ones.width(), eights.width()) << "tabular digits";
  EXPECT_GT(inkedColumns(eights), LabelTextures::pixelSize / 2);
  EXPECT_GT(inkedColumns(ones), 0);
}

}  // namespace zelto::labelTexturesTests
