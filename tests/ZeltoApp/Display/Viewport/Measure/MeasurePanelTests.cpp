#include "ZeltoApp/Viewport/Measure/MeasurePanel.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include "ZeltoApp/Core/TemplateModelGenerator.hpp"
#include "ZeltoApp/Viewport/Measure/MeasureSession.hpp"
#include "ZeltoApp/Viewport/OrientationTriad.hpp"
#include "ZeltoApp/Viewport/ViewportOrientation.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/Support/ScopedTextScale.hpp"

namespace zelto::measurePanelTests {

// The stage of a workspace without its 3D view: the canvas, the measure panel in the top-left
// corner and the triad in the bottom-left one, placed as the workspace places them.
class Stage : public QWidget {
 public:
  Stage()
      : panel(new MeasurePanel(
            session, [] { return DisplayUnit::millimeters; }, this)),
        triad(new OrientationTriad(orientation, this)) {
    resize(640, 420);
    session.setActive(true);
    connect(&session, &MeasureSession::pointsChanged, this, [this] { place(); });
    place();
  }

  void place() {
    panel->move(16, 16);
    triad->move(16, height() - 16 - triad->height());
  }

  MeasureSession session;
  ViewportOrientation orientation;
  MeasurePanel* panel;
  OrientationTriad* triad;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), RadialGradient::zeltoCanvas(size()));
  }
};

GeneratedModel boxWithHole() {
  // 20 × 20 × 10 mm with a 6 mm hole through its middle.
  const Recipe recipe{"Bloc percé",
                      {RecipeStep{.operation = RecipeOperation::box, .width = 20, .depth = 20, .height = 10},
                       RecipeStep{.operation = RecipeOperation::hole, .inputs = {0}, .radius = 3}}};
  return TemplateModelGenerator::generateNow(
      GenerationRequest{Design::makeRecipe(recipe), PrintProfile::standard(), false});
}

QStringList shownTexts(const QWidget& panel) {
  QStringList texts;
  for (const QLabel* label : panel.findChildren<QLabel*>()) {
    if (label->isVisibleTo(&panel) && !label->text().isEmpty()) {
      texts.append(label->text());
    }
  }
  return texts;
}

TEST(MeasurePanelTests, AUserMeasuresTheWallAndTheHoleOfAGeneratedPart) {
  const GeneratedModel model = boxWithHole();
  Stage stage;
  stage.session.prepare(&model);
  stage.session.waitForBuilds();
  ASSERT_TRUE(stage.session.snapper());
  stage.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage));

  const BoundingBox& bounds = model.bounds;
  const double middleY = (bounds.min.y.value + bounds.max.y.value) / 2;
  const double middleZ = (bounds.min.z.value + bounds.max.z.value) / 2;
  const double middleX = (bounds.min.x.value + bounds.max.x.value) / 2;
  // The two side faces, clicked where the viewport would report them.
  stage.session.pick({bounds.min.x.value, middleY + 4, middleZ}, {-1, 0, 0}, bounds);
  stage.session.pick({bounds.max.x.value, middleY - 3, middleZ + 1}, {1, 0, 0}, bounds);
  QTest::qWait(50);
  EXPECT_TRUE(shownTexts(*stage.panel).contains("Épaisseur")) << shownTexts(*stage.panel).join(" | ").toStdString();
  const auto rows = stage.panel->findChild<MeasureResultsGrid*>("measure.results")->rows();
  EXPECT_NE(std::find(rows.begin(), rows.end(), MeasureResultsGrid::Row{"Épaisseur", "20,00 mm"}), rows.end());
  QTest::qWait(50);
  const QImage pair = stage.grab().toImage();

  // The top face near the hole's rim: a third pick starts a new pair.
  stage.session.pick({middleX + 2.7, middleY + 0.4, bounds.max.z.value}, {0, 0, 1}, bounds);
  EXPECT_TRUE(shownTexts(*stage.panel).contains("Premier point : centre d’un cercle de 6,00 mm."))
      << shownTexts(*stage.panel).join(" | ").toStdString();
  QTest::qWait(50);

  const QString folder = QCoreApplication::applicationDirPath() + "/artifacts";
  QDir().mkpath(folder);
  ASSERT_TRUE(pair.save(folder + "/MeasurePanelPair.png"));
  const QImage first = stage.grab().toImage();
  ASSERT_TRUE(first.save(folder + "/MeasurePanelFirstPoint.png"));

  // The triad's right bubble, beside its letter, is of the X axis's colour rather than another's.
  const QPoint right = stage.triad->geometry().topLeft() + QPoint(102, 58 + 7);
  const QColor bubble = first.pixelColor(right * first.devicePixelRatio());
  const auto distance = [&bubble](const QColor& color) {
    return std::abs(bubble.red() - color.red()) + std::abs(bubble.green() - color.green()) +
           std::abs(bubble.blue() - color.blue());
  };
  EXPECT_LT(distance(Color::zeltoAxisX()), distance(Color::zeltoAxisY()));
  EXPECT_LT(distance(Color::zeltoAxisX()), distance(Color::zeltoAxisZ()));
  const QColor canvas = first.pixelColor(QPoint(stage.width() - 5, 5) * first.devicePixelRatio());
  const QColor panelBackground =
      first.pixelColor((stage.panel->geometry().topLeft() + QPoint(130, 4)) * first.devicePixelRatio());
  EXPECT_NE(canvas, panelBackground);
}

TEST(MeasurePanelTests, AtDoubleTextSizeTheButtonsGoBelowTheTitleAndEverythingStaysInside) {
  designSystemSupport::ScopedTextScale large(2.0);
  Stage stage;
  stage.session.setPoints({MeasurePoint{{0, 0, 0}, MeasurePoint::CircleCenter{6}}});
  stage.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage));
  QTest::qWait(50);
  EXPECT_TRUE(stage.panel->isHeaderStacked());
  for (const QWidget* child : stage.panel->findChildren<QWidget*>()) {
    if (child->isVisibleTo(stage.panel)) {
      const QRect inPanel(child->mapTo(stage.panel, QPoint(0, 0)), child->size());
      EXPECT_TRUE(stage.panel->rect().contains(inPanel)) << child->objectName().toStdString();
    }
  }
  const QString folder = QCoreApplication::applicationDirPath() + "/artifacts";
  QDir().mkpath(folder);
  EXPECT_TRUE(stage.grab().save(folder + "/MeasurePanelLargeText.png"));
}

}  // namespace zelto::measurePanelTests
