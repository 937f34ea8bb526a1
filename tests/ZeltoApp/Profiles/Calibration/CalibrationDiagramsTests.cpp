#include "ZeltoApp/Profiles/Calibration/CalibrationDiagrams.hpp"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>

namespace zelto::calibrationDiagramsTests {

TEST(CalibrationDiagramsTests, CouponHolesGrowWithTheirReadableSizeOnly) {
  struct Case {
    const char* label;
    double radius;
  };
  const Case cases[] = {{"3", 7.9},  {"4", 9.2}, {"5", 10.5},   {"6", 11.8},  {"8", 14.4}, {"10", 17.0}, {"3,5", 7.9},
                        {" 3", 7.9}, {"", 7.9},  {"3.5", 8.55}, {"inf", 7.9}, {"3 ", 7.9}, {"abc", 7.9}, {"nan", 7.9}};
  for (const Case& c : cases) {
    EXPECT_NEAR(couponLayout::holeRadius(c.label), c.radius, 1e-9) << '"' << c.label << '"';
  }
}

TEST(CalibrationDiagramsTests, CouponPlateIsCentredAndAtMost440Wide) {
  const couponLayout::Plate narrow = couponLayout::plate(300);
  EXPECT_DOUBLE_EQ(narrow.x, 10);
  EXPECT_DOUBLE_EQ(narrow.width, 280);
  const couponLayout::Plate wide = couponLayout::plate(600);
  EXPECT_DOUBLE_EQ(wide.x, 80);
  EXPECT_DOUBLE_EQ(wide.width, 440);
  // Six columns over the plate; the four pins centred under them.
  EXPECT_DOUBLE_EQ(couponLayout::holeCentreX(600, 0, 6), 80 + 440.0 / 12);
  EXPECT_DOUBLE_EQ(couponLayout::pinCentreX(600, 0, 6), couponLayout::holeCentreX(600, 1, 6));
  const double pinsMiddle = (couponLayout::pinCentreX(600, 0, 6) + couponLayout::pinCentreX(600, 3, 6)) / 2;
  EXPECT_DOUBLE_EQ(pinsMiddle, 300);
}

TEST(CalibrationDiagramsTests, BarsShowMagnitudeWithinTheirTrack) {
  struct Case {
    double value, maximum, track, width;
  };
  const Case cases[] =
      {
          {0, 0.5, 200, 4},     {-0.25, 0.5, 200, 100}, {0.25, 0.5, 200, 100},
          {0.01, 0, 200, 200},  {0.005, 0, 200, 100},   {0.9, 0.4, 200, 200},
          {0.4, 0.4, 200, 200}, {0.001, 0.4, 200, 4},   {0.3, 0.4, 2, 2},  // a track narrower than the least bar
      };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(resultBarWidth(c.value, c.maximum, c.track), c.width) << c.value << " of " << c.maximum;
  }
}

TEST(CalibrationDiagramsTests, ResultDiagramFillsItsBarsAndWritesSignedValues) {
  CalibrationResultDiagram diagram("Agrandissement des trous", 0, -0.25, 0.5);
  diagram.resize(400, diagram.sizeHint().height());
  diagram.show();
  QCoreApplication::processEvents();
  const double track = diagram.proposedBar().width();
  ASSERT_GT(track, 100);
  EXPECT_DOUBLE_EQ(diagram.currentBar().fillWidth(), 4);
  EXPECT_DOUBLE_EQ(diagram.proposedBar().fillWidth(), track / 2);
  EXPECT_EQ(diagram.currentText(), "0,00 mm");
  EXPECT_TRUE(diagram.proposedText().endsWith("0,25 mm"));
  EXPECT_NE(diagram.proposedText(), "0,25 mm");
  EXPECT_TRUE(diagram.accessibleName().contains("Agrandissement des trous"));
}

TEST(CalibrationDiagramsTests, CanvasesDescribeThemselvesAndPaintWithinTheirHeight) {
  const QStringList holes{"3", "4", "5", "6", "8", "10"};
  const QStringList clearances{"0,1", "0,2", "0,3", "0,4"};
  struct Case {
    std::unique_ptr<CalibrationCanvas> canvas;
    int height;
    const char* description;
  };
  Case cases[] = {
      {std::make_unique<ShrinkingHoleDiagram>(), 170,
       "Schéma : le trou prévu, en pointillés, et le trou imprimé, plus petit, entouré d’un anneau de plastique "
       "écrasé."},
      {std::make_unique<CouponDiagram>(holes, clearances), 180,
       "Schéma de la pièce vue de dessus : six trous de 3 à 10 mm en haut, quatre trous de 8 mm en bas, et quatre "
       "pions séparés à jeux de 0,1 à 0,4 mm."},
      {std::make_unique<CaliperDiagram>(), 170,
       "Schéma : les becs intérieurs du pied à coulisse écartés dans le trou, puis une seconde mesure tournée de 90 "
       "degrés. On garde la plus petite valeur."},
      {std::make_unique<FitDiagram>(), 170,
       "Schéma en coupe : un pion trop large qui force, un pion juste qui entre sans jeu, un pion trop fin qui "
       "flotte."},
      {std::make_unique<CouponDiagram>(QStringList{}, clearances), 180,
       "Schéma de la pièce vue de dessus : six trous de 3 à 10 mm en haut, quatre trous de 8 mm en bas, et quatre "
       "pions séparés à jeux de 0,1 à 0,4 mm."},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(c.canvas->height(), c.height);
    // One picture for a screen reader, named by its description.
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(c.canvas.get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    EXPECT_EQ(picture->text(QAccessible::Name), QString::fromUtf8(c.description));
    EXPECT_EQ(picture->childCount(), 0);
    c.canvas->resize(532, c.height);
    const QImage image = c.canvas->grab().toImage();
    // Something is drawn, and not everywhere.
    int drawn = 0;
    const QRgb corner = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) drawn += image.pixel(x, y) != corner;
    }
    EXPECT_GT(drawn, image.width() * image.height() / 50);
    EXPECT_LT(drawn, image.width() * image.height());
  }
}

}  // namespace zelto::calibrationDiagramsTests
