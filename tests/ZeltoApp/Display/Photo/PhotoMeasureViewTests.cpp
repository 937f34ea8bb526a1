#include "ZeltoApp/Photo/PhotoMeasureView.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "ZeltoApp/Core/CurrentDisplayUnit.hpp"
#include "ZeltoApp/Core/TemplateModelGenerator.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Main/MainPresentations.hpp"
#include "ZeltoApp/Main/MainView.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Shell/CommandRouter.hpp"
#include "ZeltoApp/Shell/MainWindow.hpp"
#include "ZeltoApp/Shell/ZeltoApp.hpp"
#include "ZeltoApp/Support/StartedMainWindow.hpp"
#include "ZeltoApp/Workspace/Inspector/PortraitPhotoSection.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"
#include "ZeltoTemplates/Home/SpiralPortrait.hpp"
#include "ZeltoTemplates/Recipes/RecipeInterpreter.hpp"

namespace zelto::photoMeasureViewDisplayTests {

// The photo is drawn at 8 pixels per millimetre on a 300 × 220 mm white sheet: a bank card and a
// 100 × 40 mm grey rectangle turned by 25°, seen by a camera tilted by 20°.
constexpr double pixelsPerMillimetre = 8;
constexpr double sheetWidth = 300;
constexpr double sheetHeight = 220;
const QRectF cardRect(30, 40, cardLongSide, cardShortSide);
const QPointF objectCentre(200, 130);
const QColor cardColour(45, 40, 60);

QTransform tiltOf(double width, double height, double degrees) {
  const double focal = 1.2 * width;
  const double angle = degrees * std::numbers::pi / 180;
  const auto project = [&](QPointF point) {
    const double x = point.x() - width / 2;
    const double y = point.y() - height / 2;
    const double depth = focal + y * std::sin(angle);
    return QPointF(width / 2 + focal * x / depth, height / 2 + focal * y * std::cos(angle) / depth);
  };
  const QPolygonF from({QPointF(0, 0), QPointF(width, 0), QPointF(width, height), QPointF(0, height)});
  QPolygonF to;
  for (const QPointF& point : from) to << project(point);
  QTransform tilt;
  QTransform::quadToQuad(from, to, tilt);
  return tilt;
}

// From the sheet's millimetres to the photo's pixels.
QTransform sheetToPhoto() {
  return QTransform::fromScale(pixelsPerMillimetre, pixelsPerMillimetre) *
         tiltOf(sheetWidth * pixelsPerMillimetre, sheetHeight * pixelsPerMillimetre, 20);
}

QPolygonF objectCorners() {
  QTransform turn;
  turn.translate(objectCentre.x(), objectCentre.y());
  turn.rotate(25);
  return turn.map(QPolygonF(QRectF(-50, -20, 100, 40)));
}

QImage drawnPhoto() {
  QImage photo(static_cast<int>(sheetWidth * pixelsPerMillimetre), static_cast<int>(sheetHeight * pixelsPerMillimetre),
               QImage::Format_RGB32);
  photo.fill(Qt::white);
  QPainter painter(&photo);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setTransform(sheetToPhoto());
  painter.setPen(Qt::NoPen);
  QPainterPath card;
  card.addRoundedRect(cardRect, 3.18, 3.18);
  painter.fillPath(card, cardColour);
  QPainterPath object;
  object.addPolygon(objectCorners());
  object.closeSubpath();
  painter.fillPath(object, QColor(70, 70, 70));
  return photo;
}

// The middles of a closed polygon's sides.
std::vector<QPointF> sideMiddles(const QPolygonF& corners) {
  std::vector<QPointF> middles;
  for (int i = 0; i < corners.size(); ++i) middles.push_back((corners[i] + corners[(i + 1) % corners.size()]) / 2);
  return middles;
}

// A colour as drawn over an opaque background, its own alpha blended in.
QColor over(QColor colour, QColor background) {
  const double a = colour.alphaF();
  return QColor::fromRgbF(static_cast<float>(a * colour.redF() + (1 - a) * background.redF()),
                          static_cast<float>(a * colour.greenF() + (1 - a) * background.greenF()),
                          static_cast<float>(a * colour.blueF() + (1 - a) * background.blueF()));
}

double distance(QColor a, QColor b) {
  return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

// Whether a pixel within 3 pixels of `at` has nearly that colour.
bool colourNear(const QImage& shot, QPoint at, QColor colour, double tolerance = 45) {
  for (int dy = -3; dy <= 3; ++dy) {
    for (int dx = -3; dx <= 3; ++dx) {
      const QPoint p = at + QPoint(dx, dy);
      if (shot.rect().contains(p) && distance(shot.pixelColor(p), colour) < tolerance) return true;
    }
  }
  return false;
}

QString artefact(const char* name) {
  QDir().mkpath(ZELTO_ARTIFACTS);
  return QString(ZELTO_ARTIFACTS) + "/" + name;
}

// As a user meets it: a photo pasted into the sheet is measured, drawn over and turned into an
// insert that builds.
TEST(PhotoMeasureViewDisplayTests, APastedPhotoIsMeasuredDrawnOverAndBecomesAnInsert) {
  QSettingsUserDefaults defaults;
  defaults.setString(QString::fromUtf8(displayUnitDefaultsKey), QStringLiteral("millimeters"));
  std::vector<MeasuredDesign> designs;
  PhotoMeasureView view(defaults, [&](const MeasuredDesign& design) { designs.push_back(design); });
  // Tall enough for the photo to take the column's whole width.
  view.resize(600, 900);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));

  const QImage photo = drawnPhoto();
  QApplication::clipboard()->setImage(photo);
  QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
  using Case = PhotoMeasureViewModel::State::Case;
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.model().state().stateCase() == Case::measured; }, 120'000))
      << static_cast<int>(view.model().state().stateCase());
  const PhotoMeasurement measurement = *view.model().state().measurement();
  EXPECT_NEAR(measurement.length, 100, 1);
  EXPECT_NEAR(measurement.width, 40, 1);
  bool sizeShown = false;
  for (const QLabel* label : view.findChildren<QLabel*>()) {
    sizeShown = sizeShown || (label->isVisible() &&
                              label->text() == photoLengthText(measurement.length, DisplayUnit::millimeters) + " × " +
                                                   photoLengthText(measurement.width, DisplayUnit::millimeters));
  }
  EXPECT_TRUE(sizeShown);

  QTest::qWait(100);
  const QImage shot = view.grab().toImage();
  ASSERT_TRUE(shot.save(artefact("PhotoMeasureView.png")));
  // The whole sheet as it scrolls, the measurement panel below the photo included.
  ASSERT_TRUE(view.findChild<QScrollArea*>()->widget()->grab().save(artefact("PhotoMeasureViewScrolled.png")));
  const PhotoPreview* preview = view.findChild<PhotoPreview*>();
  ASSERT_TRUE(preview);
  const QRectF shown = preview->photoRect();
  const double ratio = shot.devicePixelRatio();
  const auto onScreen = [&](QPointF sheetPoint) {
    const QPointF pixel = sheetToPhoto().map(sheetPoint);
    const QPointF inPreview(shown.left() + pixel.x() / photo.width() * shown.width(),
                            shown.top() + pixel.y() / photo.height() * shown.height());
    return (QPointF(preview->mapTo(&view, QPoint(0, 0))) + inPreview) * ratio;
  };
  for (const QPointF& middle : sideMiddles(objectCorners())) {
    EXPECT_TRUE(colourNear(shot, onScreen(middle).toPoint(), SystemColor::accent()))
        << middle.x() << ", " << middle.y();
  }
  // The card's outline is stroked along its edge, over the sheet or over the card (the secondary
  // colour may be translucent): close enough to tell it from both.
  const QPolygonF cardCorners({cardRect.topLeft(), cardRect.topRight(), cardRect.bottomRight(), cardRect.bottomLeft()});
  for (const QPointF& middle : sideMiddles(cardCorners)) {
    const QPoint at = onScreen(middle).toPoint();
    EXPECT_TRUE(colourNear(shot, at, over(SystemColor::secondaryLabel(), Qt::white), 15) ||
                colourNear(shot, at, over(SystemColor::secondaryLabel(), cardColour), 15))
        << middle.x() << ", " << middle.y();
  }
  // Away from both outlines, no accent colour: the outline follows the object, not the photo.
  EXPECT_FALSE(colourNear(shot, onScreen(QPointF(150, 190)).toPoint(), SystemColor::accent()));

  QPushButton* insert = nullptr;
  for (QPushButton* button : view.findChildren<QPushButton*>()) {
    if (button->text() == "Insert à empreinte") insert = button;
  }
  ASSERT_TRUE(insert);
  insert->click();
  ASSERT_EQ(designs.size(), 1u);
  ASSERT_TRUE(designs[0].asRecipe());
  const Solid solid = RecipeInterpreter::build(*designs[0].asRecipe());
  EXPECT_EQ(solid.genus(), 0);
  const std::optional<BoundingBox> box = solid.boundingBox();
  ASSERT_TRUE(box);
  // The grown outline and 4 mm of wall on each side, 10 mm deep over a 2 mm floor.
  EXPECT_NEAR(box->size().x.value, measurement.length + 2 * 0.5 + 8, 1.5);
  EXPECT_NEAR(box->size().y.value, measurement.width + 2 * 0.5 + 8, 1.5);
  EXPECT_NEAR(box->size().z.value, 12, 1e-6);
  // The block less the imprint of the rectangle grown by 0.5 mm, 10 mm deep.
  const double block = box->size().x.value * box->size().y.value * 12;
  const double imprint = (measurement.length + 1) * (measurement.width + 1) * 10;
  EXPECT_NEAR(solid.volume().value, block - imprint, 0.02 * imprint);
}

// A landscape photo opened in the sheet at its smallest size: the whole photo, then below it the
// result, all without scrolling.
TEST(PhotoMeasureViewDisplayTests, AtTheSheetsSmallestSizeTheResultShowsUnderTheWholePhoto) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ZeltoApp app(folder.filePath("projects.sqlite"));
  // The menus follow the window in front.
  CommandRouter router;
  MainWindow window(app, router, {}, WindowStorage(), std::nullopt, startedMainWindow::stubOptions());
  ASSERT_TRUE(startedMainWindow::showUntilStarted(window));
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
  QDialog* sheet = window.mainView()->presentations().photoSheet();
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
  sheet->resize(sheet->minimumSize());
  ASSERT_EQ(sheet->size(), QSize(600, 560));
  auto* view = sheet->findChild<PhotoMeasureView*>();
  ASSERT_NE(view, nullptr);
  const QScrollArea* scroll = view->findChild<QScrollArea*>();
  const PhotoPreview* preview = view->findChild<PhotoPreview*>();
  ASSERT_TRUE(scroll && preview);

  struct Case {
    const char* name;
    QImage photo;
    std::vector<QString> shown;  // texts of labels, badges and buttons that must be in sight
    const char* screenshot;
  };
  QImage cardless(2400, 1600, QImage::Format_RGB32);
  cardless.fill(Qt::white);
  QPainter(&cardless).fillRect(QRect(900, 600, 600, 300), QColor(70, 70, 70));
  const Case cases[] = {
      {"measured",
       drawnPhoto(),
       {"Plaque au contour", "Insert à empreinte", "Bac Gridfinity à la taille"},
       "PhotoSheetMeasured.png"},
      {"no card",
       cardless,
       {"Aucune carte bancaire reconnue. Placez-la entière et à plat, bien éclairée, sans reflet."},
       "PhotoSheetNoCard.png"},
  };
  using Case_ = PhotoMeasureViewModel::State::Case;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QApplication::clipboard()->setImage(c.photo);
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    const qint64 before = view->model().image().cacheKey();
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          const Case_ state = view->model().state().stateCase();
          return view->model().image().cacheKey() != before && (state == Case_::measured || state == Case_::failed);
        },
        120'000));
    QTest::qWait(100);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    const QRect visible(scroll->viewport()->mapTo(sheet, QPoint(0, 0)), scroll->viewport()->size());
    const auto inSight = [&](const QWidget* widget) {
      return widget->isVisible() && visible.contains(QRect(widget->mapTo(sheet, QPoint(0, 0)), widget->size()));
    };
    // The photo first, fitted whole, with its proportions.
    ASSERT_TRUE(preview->isVisible());
    const QRectF photo = preview->photoRect();
    EXPECT_GE(photo.height(), PhotoMeasureView::minimumPreviewHeight - 1);
    EXPECT_NEAR(photo.width() / photo.height(), static_cast<double>(c.photo.width()) / c.photo.height(), 0.02);
    EXPECT_TRUE(inSight(preview));
    const int photoBottom = preview->mapTo(sheet, QPoint(0, preview->height())).y();
    std::set<QString> found;
    for (const QWidget* widget : view->findChildren<QWidget*>()) {
      QString text;
      if (const auto* label = qobject_cast<const QLabel*>(widget)) text = label->text();
      if (const auto* button = qobject_cast<const QPushButton*>(widget)) text = button->text();
      if (const auto* badge = qobject_cast<const StatusBadge*>(widget)) text = badge->text();
      if (std::find(c.shown.begin(), c.shown.end(), text) == c.shown.end() || !widget->isVisible()) continue;
      EXPECT_TRUE(inSight(widget)) << text.toStdString();
      EXPECT_GE(widget->mapTo(sheet, QPoint(0, 0)).y(), photoBottom) << text.toStdString();
      found.insert(text);
    }
    EXPECT_EQ(found.size(), c.shown.size());
    if (const PhotoMeasurement* measurement = view->model().state().measurement()) {
      // The size line, under the photo and in sight.
      bool sizeInSight = false;
      for (const QLabel* label : view->findChildren<QLabel*>()) {
        sizeInSight =
            sizeInSight || (label->text() == photoLengthText(measurement->length, DisplayUnit::millimeters) + " × " +
                                                 photoLengthText(measurement->width, DisplayUnit::millimeters) &&
                            inSight(label) && label->mapTo(sheet, QPoint(0, 0)).y() >= photoBottom);
      }
      EXPECT_TRUE(sizeInSight);
    }
    ASSERT_TRUE(sheet->grab().save(artefact(c.screenshot)));
  }
}

// The spiral portrait bound to its demonstration picture.
TemplateDescriptor spiralPortrait() {
  for (const TemplateDescriptor& descriptor : TemplateRegistry::imageTemplates()) {
    if (descriptor.id() == SpiralPortrait::id()) return descriptor;
  }
  throw std::logic_error("no spiral portrait among the image templates");
}

// The portrait section in the inspector's width, its thumbnail showing the crop circle.
TEST(PhotoMeasureViewDisplayTests, ThePortraitSectionShowsThePhotoWithItsCircle) {
  MemoryUserDefaults defaults;
  PrintProfileStore store(defaults);
  WorkspaceViewModel workspace(spiralPortrait(), std::nullopt, store, std::make_shared<TemplateModelGenerator>(),
                               std::chrono::milliseconds(10));
  PortraitPhotoSection section(workspace, *workspace.templateDescriptor()->image());
  section.resize(320, 200);
  section.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&section));
  QTest::qWait(100);
  const QImage shot = section.grab().toImage();
  ASSERT_TRUE(shot.save(artefact("PortraitPhotoSection.png")));

  const PortraitThumbnail& thumbnail = section.thumbnail();
  const std::optional<QRectF> circle = thumbnail.circleRect();
  ASSERT_TRUE(circle);
  const QPointF origin = thumbnail.mapTo(&section, QPoint(0, 0));
  const double ratio = shot.devicePixelRatio();
  // The circle's leftmost and topmost points are drawn in the accent colour; its centre is photo.
  const QPointF left = origin + QPointF(circle->left() + 1, circle->center().y());
  const QPointF top = origin + QPointF(circle->center().x(), circle->top() + 1);
  EXPECT_TRUE(colourNear(shot, (left * ratio).toPoint(), SystemColor::accent()));
  EXPECT_TRUE(colourNear(shot, (top * ratio).toPoint(), SystemColor::accent()));
  const QColor centre = shot.pixelColor(((origin + circle->center()) * ratio).toPoint());
  EXPECT_EQ(centre.red(), centre.green());
  EXPECT_EQ(centre.green(), centre.blue());
}

}  // namespace zelto::photoMeasureViewDisplayTests
