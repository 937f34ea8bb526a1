#include "ZeltoApp/Viewport/Gl/LabelTextures.hpp"

#include <gtest/gtest.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>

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

TEST(LabelTexturesTests, digitsAreDrawnWithEqualWidths) {
  const QImage ones = LabelTextures::render(QStringLiteral("111"));
  const QImage eights = LabelTextures::render(QStringLiteral("888"));
  EXPECT_EQ(ones.width(), eights.width()) << "tabular digits";
  EXPECT_GT(inkedColumns(eights), LabelTextures::pixelSize / 2);
  EXPECT_GT(inkedColumns(ones), 0);
}

}  // namespace zelto::labelTexturesTests
