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

TEST(LabelTexturesTests, equalTextsShareOneTexture) {
  QOffscreenSurface surface;
  surface.create();
  QOpenGLContext context;
  ASSERT_TRUE(context.create() && context.makeCurrent(&surface));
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
  context.doneCurrent();
}

// The texture keeps the text's coverage, bottom row first, in one channel: what the labels' shader
// reads of it is the picture's alpha, texel for texel.
TEST(LabelTexturesTests, theTextureHoldsTheCoverageOfTheText) {
  QOffscreenSurface surface;
  surface.create();
  QOpenGLContext context;
  ASSERT_TRUE(context.create() && context.makeCurrent(&surface));
  {
    LabelTextures labels;
    const LabelTextures::Label* label = labels.label("\u2212110");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->texture->format(), QOpenGLTexture::R8_UNorm);
    const QImage expected = LabelTextures::render(QStringLiteral("\u2212110")).mirrored();
    ASSERT_EQ(label->texture->width(), expected.width());
    ASSERT_EQ(label->texture->height(), expected.height());

    QOpenGLExtraFunctions* gl = context.extraFunctions();
    GLuint framebuffer = 0;
    gl->glGenFramebuffers(1, &framebuffer);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, label->texture->textureId(), 0);
    ASSERT_EQ(gl->glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(expected.width() * expected.height()));
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl->glReadPixels(0, 0, expected.width(), expected.height(), GL_RED, GL_UNSIGNED_BYTE, texels.data());
    gl->glBindFramebuffer(GL_FRAMEBUFFER, context.defaultFramebufferObject());
    gl->glDeleteFramebuffers(1, &framebuffer);

    int inked = 0;
    int different = 0;
    for (int y = 0; y < expected.height(); ++y) {
      for (int x = 0; x < expected.width(); ++x) {
        const int alpha = qAlpha(expected.pixel(x, y));
        inked += alpha > 128 ? 1 : 0;
        different += texels[static_cast<std::size_t>(y * expected.width() + x)] != alpha ? 1 : 0;
      }
    }
    EXPECT_GT(inked, 100);
    EXPECT_EQ(different, 0);
  }
  context.doneCurrent();
}

TEST(LabelTexturesTests, digitsAreDrawnWithEqualWidths) {
  const QImage ones = LabelTextures::render(QStringLiteral("111"));
  const QImage eights = LabelTextures::render(QStringLiteral("888"));
  EXPECT_EQ(ones.width(), eights.width()) << "tabular digits";
  EXPECT_GT(inkedColumns(eights), LabelTextures::pixelSize / 2);
  EXPECT_GT(inkedColumns(ones), 0);
}

}  // namespace zelto::labelTexturesTests
