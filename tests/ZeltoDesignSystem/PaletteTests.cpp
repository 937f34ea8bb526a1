#include "ZeltoDesignSystem/Palette.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPalette>
#include <QTemporaryDir>

namespace zelto::paletteTests {

const std::array<const char*, 10> namedColors{
    "ZeltoModel",      "ZeltoPlate", "ZeltoGridMinor", "ZeltoGridMajor", "ZeltoCanvasCenter",
    "ZeltoCanvasEdge", "ZeltoAxisX", "ZeltoAxisY",     "ZeltoAxisZ",     "ZeltoMeasure"};

// A copy of the bundle's palette in a folder of its own, less the names given.
void writePaletteWithout(const QString& root, std::initializer_list<const char*> left) {
  QFile bundled(Palette::defaultRoot() + QStringLiteral("/palette.json"));
  ASSERT_TRUE(bundled.open(QIODevice::ReadOnly));
  QJsonObject colors = QJsonDocument::fromJson(bundled.readAll()).object();
  for (const char* name : left) {
    colors.remove(QString::fromLatin1(name));
  }
  QFile copy(root + QStringLiteral("/palette.json"));
  ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
  copy.write(QJsonDocument(colors).toJson());
}

// Sets the application palette's window colour for the life of the object.
class ScopedWindowColor {
 public:
  explicit ScopedWindowColor(QColor window) : saved_(QApplication::palette()) {
    QPalette palette = saved_;
    palette.setColor(QPalette::Window, window);
    QApplication::setPalette(palette);
  }
  ~ScopedWindowColor() { QApplication::setPalette(saved_); }

 private:
  QPalette saved_;
};

TEST(PaletteTests, TheBundleHoldsTheTenNamedColoursInBothAppearances) {
  const Palette& palette = Palette::shared();
  for (const char* name : namedColors) {
    SCOPED_TRACE(name);
    const auto light = palette.named(name, Appearance::light);
    const auto dark = palette.named(name, Appearance::dark);
    ASSERT_TRUE(light && dark);
    EXPECT_TRUE(light->isValid() && dark->isValid());
    EXPECT_NE(*light, *dark);
  }
  EXPECT_FALSE(palette.named("ZeltoUnknown", Appearance::light));
}

TEST(PaletteTests, TheDarkValueServesWhenTheWindowIsDark) {
  const QColor lightEdge = *Palette::shared().named("ZeltoCanvasEdge", Appearance::light);
  const QColor darkEdge = *Palette::shared().named("ZeltoCanvasEdge", Appearance::dark);
  {
    const ScopedWindowColor window(QColor(0xf0, 0xf0, 0xf0));
    EXPECT_EQ(currentAppearance(), Appearance::light);
    EXPECT_EQ(Color::zeltoCanvasEdge(), lightEdge);
  }
  {
    const ScopedWindowColor window(QColor(0x20, 0x20, 0x22));
    EXPECT_EQ(currentAppearance(), Appearance::dark);
    EXPECT_EQ(Color::zeltoCanvasEdge(), darkEdge);
    EXPECT_EQ(ZeltoPlatformColor::model(), *Palette::shared().named("ZeltoModel", Appearance::dark));
  }
}

TEST(PaletteTests, PlatformColoursFallBackToGrayForAMissingName) {
  QTemporaryDir root;
  writePaletteWithout(root.path(), {"ZeltoMeasure"});
  const std::optional<Palette> palette = Palette::load(root.path());
  ASSERT_TRUE(palette);
  EXPECT_EQ(ZeltoPlatformColor::measure(*palette), SystemColor::gray());
  EXPECT_EQ(ZeltoPlatformColor::model(*palette), *palette->named("ZeltoModel"));
  EXPECT_EQ(ZeltoPlatformColor::plate(*palette), *palette->named("ZeltoPlate"));
  EXPECT_EQ(ZeltoPlatformColor::gridMinor(*palette), *palette->named("ZeltoGridMinor"));
  EXPECT_EQ(ZeltoPlatformColor::gridMajor(*palette), *palette->named("ZeltoGridMajor"));
  EXPECT_NE(ZeltoPlatformColor::model(*palette), SystemColor::gray());
  // The bundle's own palette has the measuring colour.
  EXPECT_EQ(ZeltoPlatformColor::measure(), *Palette::shared().named("ZeltoMeasure"));
  EXPECT_EQ(ZeltoPlatformColor::bedOverflow(), SystemColor::red());
  EXPECT_EQ(ZeltoPlatformColor::bedWarning(), SystemColor::orange());
  EXPECT_GT(SystemColor::red().red(), 200);
  EXPECT_LT(SystemColor::red().green(), 100);
  EXPECT_GT(SystemColor::orange().green(), SystemColor::red().green());
}

TEST(PaletteTests, AnUnreadablePaletteIsNone) {
  QTemporaryDir root;
  EXPECT_FALSE(Palette::load(root.path()));
  QFile broken(root.path() + QStringLiteral("/palette.json"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("[1, 2");
  broken.close();
  EXPECT_FALSE(Palette::load(root.path()));
}

TEST(PaletteTests, TheCanvasIsTheEdgeColourFrom700PixelsOn) {
  QImage canvas(1600, 1200, QImage::Format_ARGB32);
  {
    QPainter painter(&canvas);
    painter.fillRect(canvas.rect(), RadialGradient::zeltoCanvas(canvas.size()));
  }
  const QPointF centre(800, 480);
  const QRgb edge = Color::zeltoCanvasEdge().rgba();
  const QRgb middle = Color::zeltoCanvasCenter().rgba();
  int outside = 0;
  for (int y = 0; y < canvas.height(); y += 7) {
    for (int x = 0; x < canvas.width(); x += 7) {
      const QPointF offset = QPointF(x + 0.5, y + 0.5) - centre;
      if (std::hypot(offset.x(), offset.y()) >= 700) {
        ++outside;
        ASSERT_EQ(canvas.pixel(x, y), edge) << x << ", " << y;
      }
    }
  }
  EXPECT_GT(outside, 1000);
  EXPECT_EQ(canvas.pixel(800, 480), middle);
  EXPECT_NE(canvas.pixel(800, 480 + 350), edge);
}

TEST(PaletteDeathTest, AMissingBundleStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QString removed;
  {
    QTemporaryDir root;
    writePaletteWithout(root.path(), {});
    ASSERT_TRUE(Palette::load(root.path()));
    removed = root.path();
  }
  EXPECT_DEATH(Palette::locate(removed), "unable to find bundle named ZeltoDesignSystem_ZeltoDesignSystem");
}

}  // namespace zelto::paletteTests
