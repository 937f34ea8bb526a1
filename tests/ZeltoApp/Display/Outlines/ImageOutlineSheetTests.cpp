#include "ZeltoApp/Outlines/ImageOutlineSheet.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>

#include "ZeltoApp/Outlines/SegmentedPicker.hpp"
#include "ZeltoApp/Support/OutlinePictures.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Recipes/RecipeInterpreter.hpp"

// The image outline sheet as a user meets it: real mouse events in an X server, and screenshots kept
// beside the other artefacts of the build.
namespace zelto::imageOutlineSheetDisplayTests {

using namespace outlinePictures;

constexpr int waitMilliseconds = 20000;

QString artefact(const QString& name) {
  QDir().mkpath(ZELTO_ARTIFACTS);
  return QString(ZELTO_ARTIFACTS) + "/" + name;
}

bool isAccent(QRgb pixel) {
  const QColor accent = SystemColor::accent();
  return std::abs(qRed(pixel) - accent.red()) + std::abs(qGreen(pixel) - accent.green()) +
             std::abs(qBlue(pixel) - accent.blue()) <
         90;
}

// Whether a pixel within `reach` of the point has the accent colour.
bool accentNear(const QImage& shot, QPointF point, int reach = 2) {
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      const QPoint probe(static_cast<int>(std::lround(point.x())) + dx, static_cast<int>(std::lround(point.y())) + dy);
      if (shot.valid(probe) && isAccent(shot.pixel(probe))) return true;
    }
  }
  return false;
}

// How many of 16 points around a circle of the picture have an accent stroke within 2 px on screen.
int strokedPoints(const QImage& shot, const ImageOutlineSheet& sheet, double radius) {
  const TracePreview& preview = *sheet.preview();
  const QRectF rect = preview.imageRect().translated(preview.mapTo(&sheet, QPoint(0, 0)));
  const double scale = rect.width() / discPictureSide;
  const double ratio = shot.devicePixelRatio();
  int stroked = 0;
  for (int step = 0; step < 16; ++step) {
    const double angle = step * std::numbers::pi / 8;
    const QPointF onScreen(rect.center().x() + radius * scale * std::cos(angle),
                           rect.center().y() + radius * scale * std::sin(angle));
    if (accentNear(shot, onScreen * ratio)) ++stroked;
  }
  return stroked;
}

void dragHandle(QSlider& slider, int distance) {
  QStyleOptionSlider option;
  option.initFrom(&slider);
  option.orientation = slider.orientation();
  option.minimum = slider.minimum();
  option.maximum = slider.maximum();
  option.sliderPosition = slider.sliderPosition();
  option.sliderValue = slider.value();
  const QPoint handle =
      slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider).center();
  QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, handle);
  for (int moved = 4; moved <= distance; moved += 4) {
    QTest::mouseMove(&slider, handle + QPoint(moved, 0));
    QTest::qWait(10);
  }
  QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, handle + QPoint(distance, 0));
}

TEST(ImageOutlineSheetDisplayTests, TheTracedDiscFollowsTheThresholdAndLosesItsHoleWhenHolesAreDropped) {
  std::vector<Recipe> imported;
  ImageOutlineSheet sheet(std::make_shared<ImageOutlineViewModel>("disque", png(discPicture())),
                          [&](const Recipe& recipe) { imported.push_back(recipe); });
  sheet.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  ASSERT_NE(sheet.preview(), nullptr);
  QTest::qWait(50);
  const QImage before = sheet.grab().toImage();
  ASSERT_TRUE(before.save(artefact("ImageOutlineSheet.png")));
  EXPECT_EQ(sheet.contourCount().text(), "Contours : 2");
  EXPECT_GE(strokedPoints(before, sheet, discRadius), 14);
  EXPECT_GE(strokedPoints(before, sheet, holeRadius), 14);

  const double threshold = sheet.model().settings().threshold;
  dragHandle(sheet.thresholdSlider(), 60);
  EXPECT_GT(sheet.model().settings().threshold, threshold);
  QTest::mouseClick(&sheet.holesToggle(), Qt::LeftButton);
  EXPECT_FALSE(sheet.model().settings().keepsHoles);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.model().isTracing(); }, waitMilliseconds));
  EXPECT_EQ(sheet.contourCount().text(), "Contours : 1");
  QTest::qWait(50);
  const QImage after = sheet.grab().toImage();
  ASSERT_TRUE(after.save(artefact("ImageOutlineSheetWithoutHoles.png")));
  EXPECT_GE(strokedPoints(after, sheet, discRadius), 14);
  EXPECT_EQ(strokedPoints(after, sheet, holeRadius), 0);

  QTest::mouseClick(&sheet.importButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !imported.empty(); }, waitMilliseconds));
  // A plain disc 50 mm across and 5 mm thick, centred on the bed.
  const Solid disc = RecipeInterpreter::build(imported.front());
  const BoundingBox box = *disc.boundingBox();
  EXPECT_NEAR(box.size().x.value, 50, 1e-6);
  EXPECT_NEAR(box.min.x.value + box.max.x.value, 0, 1e-6);
  EXPECT_NEAR(box.size().z.value, 5, 1e-6);
  const double cylinder = std::numbers::pi * 25 * 25 * 5;
  EXPECT_NEAR(disc.volume().value, cylinder, cylinder * 0.02);
  EXPECT_EQ(disc.genus(), 0);
  EXPECT_TRUE(sheet.isVisible());
}

}  // namespace zelto::imageOutlineSheetDisplayTests
