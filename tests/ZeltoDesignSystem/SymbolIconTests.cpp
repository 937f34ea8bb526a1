#include "ZeltoDesignSystem/SymbolIcon.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string_view>

#include <QImage>

#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::symbolIconTests {

struct Coverage {
  int opaque = 0;
  bool singleColour = true;
};

// How many pixels the glyph covers, and whether every covered pixel has the tint's colour.
Coverage coverage(const QPixmap& pixmap, const QColor& tint) {
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  Coverage result;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (pixel.alpha() == 0) {
        continue;
      }
      ++result.opaque;
      if (pixel.alpha() == 255 && pixel.rgb() != tint.rgb()) {
        result.singleColour = false;
      }
    }
  }
  return result;
}

TEST(SymbolIconTests, TheApplicationsSymbolsHaveGlyphsOfTheirOwn) {
  for (const char* name : {"checkmark.circle.fill",
                           "info.circle.fill",
                           "exclamationmark.triangle.fill",
                           "exclamationmark.triangle",
                           "xmark.octagon.fill",
                           "folder",
                           "clock",
                           "square.and.pencil",
                           "camera.viewfinder",
                           "sparkle",
                           "sidebar.trailing",
                           "square.and.arrow.up",
                           "printer",
                           "chevron.backward",
                           "chevron.forward",
                           "cube.transparent",
                           "cloud",
                           "laptopcomputer",
                           "arrow.up",
                           "photo.on.rectangle",
                           "minus.magnifyingglass",
                           "plus.magnifyingglass",
                           "arrow.up.left.and.down.right.magnifyingglass",
                           "pencil.and.ruler",
                           "scope",
                           "ruler",
                           "grid",
                           "point.topleft.down.to.point.bottomright.curvepath",
                           "square.split.1x2"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(SymbolIcon::hasGlyph(name));
    const QColor tint(0x20, 0x80, 0x40);
    const Coverage drawn = coverage(SymbolIcon::pixmap(SymbolName::fromData(name), tint, 24, 1.0), tint);
    EXPECT_GT(drawn.opaque, 24);
    EXPECT_TRUE(drawn.singleColour);
  }
  // Mirror images are different glyphs.
  EXPECT_NE(SymbolIcon::pixmap(SymbolName::fromData("chevron.backward"), Qt::black, 24, 1.0).toImage(),
            SymbolIcon::pixmap(SymbolName::fromData("chevron.forward"), Qt::black, 24, 1.0).toImage());
}

// The code can only ask for names of the table (SymbolName checks them as it builds): each must be
// drawn by a glyph of its own, never by the generic one, and no two by the same drawing.
TEST(SymbolIconTests, EveryNameTheCodeAsksForIsDrawn) {
  const QColor tint(0x20, 0x80, 0x40);
  const QImage generic = SymbolIcon::pixmap(SymbolName::fromData("no.such.symbol"), tint, 24, 1.0).toImage();
  std::map<std::string_view, QImage> drawings;
  for (const std::string_view name : symbolNames) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(SymbolIcon::hasGlyph(name));
    const QPixmap pixmap = SymbolIcon::pixmap(SymbolName::fromData(name), tint, 24, 1.0);
    const Coverage drawn = coverage(pixmap, tint);
    EXPECT_GT(drawn.opaque, 24);
    EXPECT_TRUE(drawn.singleColour);
    EXPECT_NE(pixmap.toImage(), generic);
    for (const auto& [other, drawing] : drawings) EXPECT_NE(pixmap.toImage(), drawing) << "drawn as " << other;
    drawings.emplace(name, pixmap.toImage());
  }
}

TEST(SymbolIconTests, EveryTemplateSymbolHasAGlyph) {
  std::vector<TemplateDescriptor> descriptors = TemplateRegistry::all();
  const auto& images = TemplateRegistry::imageTemplates();
  descriptors.insert(descriptors.end(), images.begin(), images.end());
  ASSERT_FALSE(descriptors.empty());
  for (const TemplateDescriptor& descriptor : descriptors) {
    EXPECT_TRUE(SymbolIcon::hasGlyph(descriptor.symbolName())) << descriptor.symbolName();
  }
}

TEST(SymbolIconTests, AnUnknownNameShowsAVisibleGenericGlyph) {
  EXPECT_FALSE(SymbolIcon::hasGlyph("no.such.symbol"));
  EXPECT_FALSE(SymbolIcon::hasGlyph(""));
  for (const char* name : {"no.such.symbol", ""}) {
    const QIcon icon = SymbolIcon::named(SymbolName::fromData(name), Qt::black);
    ASSERT_FALSE(icon.isNull());
    EXPECT_GT(coverage(icon.pixmap(24, 24), Qt::black).opaque, 24);
  }
}

TEST(SymbolIconTests, PixmapsFollowTheDevicePixelRatioAndAreCached) {
  const QPixmap single = SymbolIcon::pixmap("folder", Qt::red, 20, 1.0);
  const QPixmap doubled = SymbolIcon::pixmap("folder", Qt::red, 20, 2.0);
  EXPECT_EQ(single.size(), QSize(20, 20));
  EXPECT_EQ(doubled.size(), QSize(40, 40));
  EXPECT_DOUBLE_EQ(doubled.devicePixelRatio(), 2.0);
  EXPECT_EQ(SymbolIcon::pixmap("folder", Qt::red, 20, 2.0).cacheKey(), doubled.cacheKey());
  EXPECT_NE(SymbolIcon::pixmap("folder", Qt::blue, 20, 2.0).cacheKey(), doubled.cacheKey());
  SymbolIcon::clearCache();
  const QPixmap again = SymbolIcon::pixmap("folder", Qt::red, 20, 2.0);
  EXPECT_NE(again.cacheKey(), doubled.cacheKey());
  EXPECT_EQ(again.toImage(), doubled.toImage());
}

TEST(SymbolIconTests, ADisabledIconIsDimmed) {
  const QIcon icon = SymbolIcon::named("printer", Qt::black);
  const QImage normal = icon.pixmap(QSize(24, 24), 1.0, QIcon::Normal).toImage();
  const QImage disabled = icon.pixmap(QSize(24, 24), 1.0, QIcon::Disabled).toImage();
  int strongest = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      strongest = std::max(strongest, qAlpha(disabled.pixel(x, y)));
      EXPECT_LE(qAlpha(disabled.pixel(x, y)), qAlpha(normal.pixel(x, y)));
    }
  }
  EXPECT_GT(strongest, 0);
  EXPECT_LT(strongest, 128);
}

}  // namespace zelto::symbolIconTests
