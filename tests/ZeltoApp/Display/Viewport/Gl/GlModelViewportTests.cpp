#include "ZeltoApp/Viewport/Gl/GlModelViewport.hpp"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include "ZeltoApp/Support/CubeModel.hpp"
#include "ZeltoApp/Support/OrthographicProjector.hpp"
#include "ZeltoApp/Viewport/CameraMath.hpp"
#include "ZeltoApp/Viewport/ViewportOrientation.hpp"
#include "ZeltoDesignSystem/Palette.hpp"

namespace zelto::glModelViewportTests {

QColor color(const Rgba& c) { return QColor::fromRgbF(c[0], c[1], c[2], c[3]); }

bool near(QColor a, QColor b, int tolerance = 3) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// A lit shade of `base`: same hue, still saturated.
bool isShadeOf(QColor pixel, QColor base) {
  const int hueDifference = std::abs(pixel.hslHue() - base.hslHue());
  return std::min(hueDifference, 360 - hueDifference) <= 8 && pixel.hslSaturation() > 60;
}

double distance(QColor a, QColor b) {
  return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

// The most saturated colour within `radius` pixels of `point`: a line thinner than a pixel is
// blended with the grey around it, but keeps its hue.
QColor mostSaturated(const QImage& image, QPointF point, int radius = 2) {
  QColor best = image.pixelColor(point.toPoint());
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const QPoint p = point.toPoint() + QPoint(dx, dy);
      if (image.rect().contains(p) && image.pixelColor(p).hsvSaturationF() > best.hsvSaturationF()) {
        best = image.pixelColor(p);
      }
    }
  }
  return best;
}

bool sameHue(QColor a, QColor b) {
  const int difference = std::abs(a.hsvHue() - b.hsvHue());
  return std::min(difference, 360 - difference) <= 12;
}

void keep(const QImage& image, const QString& name) {
  QDir().mkpath(QStringLiteral(ZELTO_ARTIFACTS_FOLDER));
  image.save(QStringLiteral(ZELTO_ARTIFACTS_FOLDER) + "/" + name + ".png");
}

struct Viewport {
  GlModelViewport widget;
  ViewportOrientation orientation;
  ViewportInputs inputs;
  std::vector<std::pair<ViewportInputs::Point, ViewportInputs::Point>> picks;

  explicit Viewport(std::optional<PrintFinding::Level> exceedsBed = std::nullopt) {
    widget.resize(640, 480);
    widget.setOrientation(&orientation);
    inputs.model = testing::cubeModel(40, exceedsBed);
    inputs.onPick = [this](const ViewportInputs::Point& position, const ViewportInputs::Point& normal) {
      picks.emplace_back(position, normal);
    };
    widget.setInputs(inputs);
    widget.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
  }

  void set() { widget.setInputs(inputs); }
  // Two frames: the first measures the camera and may toggle ruler edges, the second shows it.
  QImage frame() {
    widget.grabFramebuffer();
    return widget.grabFramebuffer();
  }
  ViewportColors colors() const { return viewportColorsFor(widget.appearance()); }

  static ViewportColors viewportColorsFor(SceneAppearance appearance) {
    const Appearance a = appearance == SceneAppearance::dark ? Appearance::dark : Appearance::light;
    const auto named = [&](const char* name) {
      const QColor c = Palette::shared().named(name, a).value_or(SystemColor::gray());
      return Rgba{float(c.redF()), float(c.greenF()), float(c.blueF()), 1};
    };
    ViewportColors colors;
    colors.model = named("ZeltoModel");
    colors.plate = named("ZeltoPlate");
    colors.gridMajor = named("ZeltoGridMajor");
    const QColor red = ZeltoPlatformColor::bedOverflow(), orange = ZeltoPlatformColor::bedWarning();
    colors.bedOverflow = {float(red.redF()), float(red.greenF()), float(red.blueF()), 1};
    colors.bedWarning = {float(orange.redF()), float(orange.greenF()), float(orange.blueF()), 1};
    return colors;
  }
};

TEST(GlModelViewportTests, showsThePartOnItsBedWithTheFrameColouredByTheFinding) {
  struct Case {
    std::optional<PrintFinding::Level> level;
    const char* name;
  };
  for (const Case& c :
       {Case{std::nullopt, "viewport-part-on-bed"}, Case{PrintFinding::Level::blocking, "viewport-blocking"},
        Case{PrintFinding::Level::warning, "viewport-warning"}}) {
    Viewport viewport(c.level);
    const QImage image = viewport.frame();
    keep(image, c.name);
    ASSERT_EQ(image.size(), QSize(640, 480));
    const ViewportColors colors = viewport.colors();

    const std::optional<QPointF> centre = viewport.widget.projectModelPoint({0, 0, 20});
    ASSERT_TRUE(centre);
    EXPECT_TRUE(isShadeOf(image.pixelColor(centre->toPoint()), color(colors.model)))
        << image.pixelColor(centre->toPoint()).name().toStdString();

    // Between grid lines, away from the part.
    const std::optional<QPointF> plate = viewport.widget.projectModelPoint({-75, 65, 0});
    ASSERT_TRUE(plate);
    EXPECT_TRUE(near(image.pixelColor(plate->toPoint()), color(colors.plate)))
        << image.pixelColor(plate->toPoint()).name().toStdString();

    const std::optional<QPointF> edge = viewport.widget.projectModelPoint({-109.75, -25, 0});
    ASSERT_TRUE(edge);
    const QColor seen = mostSaturated(image, *edge);
    if (!c.level) {
      // The major grid grey: no tint anywhere near the edge.
      EXPECT_LT(seen.hsvSaturationF(), 0.25) << seen.name().toStdString();
    } else {
      const QColor frame = color(*c.level == PrintFinding::Level::blocking ? colors.bedOverflow : colors.bedWarning);
      const QColor other = color(*c.level == PrintFinding::Level::blocking ? colors.bedWarning : colors.bedOverflow);
      EXPECT_GT(seen.hsvSaturationF(), 0.25) << c.name;
      EXPECT_TRUE(sameHue(seen, frame)) << c.name << " " << seen.name().toStdString();
      EXPECT_FALSE(sameHue(seen, other)) << c.name << " " << seen.name().toStdString();
    }
  }
}

TEST(GlModelViewportTests, hidingTheGridLeavesNoPlate) {
  Viewport viewport;
  viewport.inputs.showsGrid = false;
  viewport.set();
  const QImage image = viewport.frame();
  keep(image, "viewport-without-grid");
  const QColor plate = color(viewport.colors().plate);
  int platePixels = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      platePixels += near(image.pixelColor(x, y), plate, 1) ? 1 : 0;
    }
  }
  EXPECT_EQ(platePixels, 0);
}

TEST(GlModelViewportTests, aDarkPaletteRebuildsTheBedInItsDarkColours) {
  Viewport viewport;
  viewport.frame();
  const int uploads = viewport.widget.meshUploads();
  QPalette dark = viewport.widget.palette();
  dark.setColor(QPalette::Window, QColor(0x2e, 0x31, 0x36));
  viewport.widget.setPalette(dark);
  EXPECT_EQ(viewport.widget.appearance(), SceneAppearance::dark);
  const QImage image = viewport.frame();
  keep(image, "viewport-dark");
  const std::optional<QPointF> plate = viewport.widget.projectModelPoint({-75, 65, 0});
  ASSERT_TRUE(plate);
  const QColor darkPlate = color(Viewport::viewportColorsFor(SceneAppearance::dark).plate);
  EXPECT_TRUE(near(image.pixelColor(plate->toPoint()), darkPlate))
      << image.pixelColor(plate->toPoint()).name().toStdString();
  // The bed and the rulers were rebuilt; the part was not.
  EXPECT_EQ(viewport.widget.meshUploads(), uploads + 4);
}

TEST(GlModelViewportTests, rulerLabelsAreDrawnAndHiddenWhenTheirEdgeIsSeenEndOn) {
  Viewport viewport;
  QImage image = viewport.frame();
  const auto hundreds = [&] {
    std::vector<QRectF> boxes;
    for (const GlModelViewport::DrawnLabel& label : viewport.widget.drawnLabels()) {
      if (label.text == "100") {
        boxes.push_back(label.box);
      }
    }
    return boxes;
  };
  std::vector<QRectF> boxes = hundreds();
  ASSERT_EQ(boxes.size(), 4u);
  // Outside the bed, a label's box shows only the canvas where nothing is drawn.
  const QColor canvas = Color::zeltoCanvasCenter();
  for (const QRectF& box : boxes) {
    int inked = 0;
    for (int y = int(box.top()); y <= int(box.bottom()); ++y) {
      for (int x = int(box.left()); x <= int(box.right()); ++x) {
        inked += image.rect().contains(x, y) && !near(image.pixelColor(x, y), canvas, 8) ? 1 : 0;
      }
    }
    EXPECT_GT(inked, 3) << box.x() << "," << box.y();
  }

  // From the right at bed height: model X points at the viewer; front and back are seen end-on.
  ViewportCameraState camera;
  camera.orient(ViewDirection::right, CameraBasis::identity(), ViewportCameraState::perspectiveBase());
  viewport.inputs.spin = camera.spin;
  viewport.inputs.orientationSerial = camera.orientations;
  viewport.inputs.reducesMotion = true;
  viewport.set();
  image = viewport.frame();
  keep(image, "viewport-from-right");
  EXPECT_GT(viewport.orientation.axes()[0].z, 0.85f);
  boxes = hundreds();
  EXPECT_EQ(boxes.size(), 1u) << "only the right edge keeps its labels";
}

// Back faces are left out for closed parts only. A closed box looks the same from every side as
// when it is drawn from both sides, but for the odd pixel on its outline where a back face touches
// the front ones; an open square is seen from below as from above.
TEST(GlModelViewportTests, onlyClosedPartsLeaveOutTheirBackFaces) {
  Viewport closed;
  Viewport twoSided;
  // The same box as another, open, model.
  twoSided.inputs.model->id = QUuid::createUuid();
  twoSided.inputs.model->isManifold = false;
  twoSided.set();
  for (Viewport* viewport : {&closed, &twoSided}) {
    viewport->inputs.showsGrid = false;
  }
  const struct {
    Quaternion spin;
    float zoom;
  } views[] = {{Quaternion::identity(), 1},
               {Quaternion::fromAxisAngle({0, 1, 0}, 2.4f), 3},
               {Quaternion::fromAxisAngle({1, 0, 0}, 2.8f), 1},
               {Quaternion::fromAxisAngle({0.6f, 0.8f, 0}, -1.9f), 2}};
  for (const auto& view : views) {
    int partPixels = 0, differing = 0;
    QImage images[2];
    for (int i = 0; i < 2; ++i) {
      Viewport& viewport = i == 0 ? closed : twoSided;
      viewport.inputs.spin = view.spin;
      viewport.inputs.zoom = view.zoom;
      viewport.set();
      images[i] = viewport.frame();
    }
    ASSERT_EQ(images[0].size(), images[1].size());
    const QColor model = color(closed.colors().model);
    for (int y = 0; y < images[0].height(); ++y) {
      for (int x = 0; x < images[0].width(); ++x) {
        partPixels += isShadeOf(images[1].pixelColor(x, y), model) ? 1 : 0;
        differing += images[0].pixel(x, y) != images[1].pixel(x, y) ? 1 : 0;
      }
    }
    EXPECT_GT(partPixels, 2000) << "the box is in sight";
    EXPECT_LE(differing, 4) << "of " << partPixels << " pixels of the part";
  }

  // A square lying at mid-height, seen from under the bed with the grid hidden.
  Mesh square;
  square.vertices = {{-30, -30, 20}, {30, -30, 20}, {30, 30, 20}, {-30, 30, 20}};
  square.triangles = {{0, 1, 2}, {0, 2, 3}};
  GeneratedModel open = testing::cubeModel(40);
  open.render = std::make_shared<const RenderMesh>(square);
  open.isManifold = false;
  Viewport below;
  below.inputs.model = open;
  below.inputs.showsGrid = false;
  below.inputs.spin = Quaternion::fromAxisAngle({1, 0, 0}, 2.8f);
  below.set();
  const QImage image = below.frame();
  keep(image, "viewport-open-part-from-below");
  const std::optional<QPointF> centre = below.widget.projectModelPoint({0, 0, 20});
  ASSERT_TRUE(centre);
  EXPECT_TRUE(isShadeOf(image.pixelColor(centre->toPoint()), color(below.colors().model)))
      << image.pixelColor(centre->toPoint()).name().toStdString();
}

TEST(GlModelViewportTests, aClickOnTheTopFacePicksItWhileMeasuring) {
  Viewport viewport;
  viewport.frame();
  const std::optional<QPointF> top = viewport.widget.projectModelPoint({0, 0, 40});
  ASSERT_TRUE(top);
  QTest::mouseClick(&viewport.widget, Qt::LeftButton, {}, top->toPoint());
  EXPECT_TRUE(viewport.picks.empty()) << "not measuring";

  viewport.inputs.measuring = true;
  viewport.set();
  ASSERT_TRUE(QTest::qWaitFor([&] { return viewport.widget.isPickingReady(); }, 10000));
  viewport.frame();
  QTest::mouseClick(&viewport.widget, Qt::LeftButton, {}, top->toPoint());
  ASSERT_EQ(viewport.picks.size(), 1u);
  const auto& [position, normal] = viewport.picks.front();
  EXPECT_NEAR(position[2], 40, 0.01);
  EXPECT_LT(std::hypot(position[0], position[1]), 1) << "within a pixel of the face's centre";
  EXPECT_NEAR(normal[0], 0, 1e-6);
  EXPECT_NEAR(normal[1], 0, 1e-6);
  EXPECT_NEAR(normal[2], 1, 1e-6);

  // On the bed, beside the part: nothing.
  const std::optional<QPointF> bed = viewport.widget.projectModelPoint({-80, 60, 0});
  ASSERT_TRUE(bed);
  QTest::mouseClick(&viewport.widget, Qt::LeftButton, {}, bed->toPoint());
  EXPECT_EQ(viewport.picks.size(), 1u);
}

TEST(GlModelViewportTests, cameraInputUploadsNothingAndMovesTheShownAxes) {
  Viewport viewport;
  viewport.frame();
  const int uploads = viewport.widget.meshUploads();
  EXPECT_GT(uploads, 0);
  const ModelAxes before = viewport.orientation.axes();

  // An orbit drag, then a zoom.
  const QPoint from(320, 240);
  QTest::mousePress(&viewport.widget, Qt::LeftButton, {}, from);
  for (int step = 1; step <= 5; ++step) {
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(12 * step, 4 * step)),
                     viewport.widget.mapToGlobal(QPointF(from + QPoint(12 * step, 4 * step))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&viewport.widget, &move);
  }
  QTest::mouseRelease(&viewport.widget, Qt::LeftButton, {}, from + QPoint(60, 20));
  EXPECT_NE(viewport.widget.orbit().yaw(), 0);
  viewport.frame();
  const ModelAxes afterDrag = viewport.orientation.axes();
  EXPECT_GT(afterDrag[0].distance(before[0]) + afterDrag[2].distance(before[2]), 0.1f);

  viewport.inputs.zoom = 2;
  viewport.set();
  keep(viewport.frame(), "viewport-orbited-zoomed");
  EXPECT_EQ(viewport.widget.meshUploads(), uploads);

  // A fresh scene rebuilds the bed's meshes but keeps the part's upload.
  viewport.widget.resetScene();
  viewport.frame();
  EXPECT_EQ(viewport.widget.meshUploads(), 2 * uploads - 1);
  EXPECT_EQ(viewport.widget.orbit().yaw(), 0);
}

// The triad must repaint in the same pass of the window as the view: the axes it shows follow the
// camera as soon as the input arrives, and the frame then drawn agrees with them.
TEST(GlModelViewportTests, theShownAxesFollowCameraInputBeforeItsFrameIsDrawn) {
  Viewport viewport;
  viewport.frame();
  const ModelAxes before = viewport.orientation.axes();

  const QPoint from(320, 240);
  QTest::mousePress(&viewport.widget, Qt::LeftButton, {}, from);
  const QPoint to = from + QPoint(60, 20);
  QMouseEvent move(QEvent::MouseMove, QPointF(to), viewport.widget.mapToGlobal(QPointF(to)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&viewport.widget, &move);
  const ModelAxes dragged = viewport.orientation.axes();
  EXPECT_GT(dragged[0].distance(before[0]) + dragged[2].distance(before[2]), 0.1f);

  viewport.inputs.spin = Quaternion::fromAxisAngle({0, 1, 0}, 0.8f);
  viewport.set();
  const ModelAxes spun = viewport.orientation.axes();
  EXPECT_GT(spun[0].distance(dragged[0]), 0.1f);

  viewport.widget.grabFramebuffer();
  for (std::size_t axis = 0; axis < spun.size(); ++axis) {
    EXPECT_LT(viewport.orientation.axes()[axis].distance(spun[axis]), 1e-5f) << "axis " << axis;
  }
  QTest::mouseRelease(&viewport.widget, Qt::LeftButton, {}, to);
}

TEST(GlModelViewportTests, aTurnToASideRunsFrameByFrameUntilItEnds) {
  Viewport viewport;
  viewport.frame();
  ViewportCameraState camera;
  camera.orient(ViewDirection::top, CameraBasis::identity(), ViewportCameraState::perspectiveBase());
  viewport.inputs.spin = camera.spin;
  viewport.inputs.orientationSerial = camera.orientations;
  viewport.set();
  const SceneNode* root = viewport.widget.scene().root();
  ASSERT_TRUE(root->animation);
  const SceneTransform target = root->sceneTarget->transform;
  // No further input: the widget keeps drawing until the turn has ended.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !root->animation; }, 3000));
  EXPECT_EQ(root->transform, target);
  viewport.frame();
  EXPECT_GT(viewport.orientation.axes()[2].z, 0.99f) << "the model's top faces the viewer";
}

TEST(GlModelViewportTests, anOrientationOutlivingItsViewIsNoLongerFedByIt) {
  ViewportOrientation orientation;
  {
    GlModelViewport viewport;
    viewport.resize(320, 240);
    viewport.setOrientation(&orientation);
    viewport.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewport));
    viewport.grabFramebuffer();
  }
  // A frame measured after the view is gone reaches no callback of it.
  testing::OrthographicProjector projector;
  orientation.update(projector);
  EXPECT_LT(orientation.axes()[0].distance({1, 0, 0}), 1e-6f);
}

TEST(GlModelViewportTests, screenReadersHearAGraphicNamedAfterThePreview) {
  Viewport viewport;
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&viewport.widget);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::Graphic);
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Aperçu 3D"));
  EXPECT_EQ(accessible->childCount(), 0);

  viewport.inputs.model = testing::boxModel({0, 0, 0}, {20, 35.5f, 12});
  viewport.set();
  EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("20 par 35,5 par 12 millimètres"));

  viewport.inputs.model.reset();
  viewport.set();
  EXPECT_EQ(accessible->text(QAccessible::Value), QString());
}

TEST(GlModelViewportTests, screenReadersRunTheHostsCommandsByName) {
  Viewport viewport;
  std::vector<QString> ran;
  viewport.widget.setAccessibleActions({{"Recentrer la vue", [&] { ran.push_back("Recentrer la vue"); }},
                                        {"Vue en coupe", [&] { ran.push_back("Vue en coupe"); }}});
  QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(&viewport.widget)->actionInterface();
  ASSERT_NE(actions, nullptr);
  const QStringList names = actions->actionNames();
  ASSERT_GE(names.size(), 2);
  EXPECT_EQ(names.mid(0, 2), QStringList({"Recentrer la vue", "Vue en coupe"}));

  struct Case {
    QString action;
    std::vector<QString> ran;
  };
  const std::vector<Case> cases = {
      {"Vue en coupe", {"Vue en coupe"}},
      {"Recentrer la vue", {"Recentrer la vue"}},
      // A name the view does not offer runs nothing.
      {"Tourner vers la gauche", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action.toStdString());
    ran.clear();
    actions->doAction(c.action);
    EXPECT_EQ(ran, c.ran);
  }
}

}  // namespace zelto::glModelViewportTests
