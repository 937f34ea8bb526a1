#include "ZeltoApp/Photo/PhotoMeasureView.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "ZeltoApp/Core/CurrentDisplayUnit.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Photo/ImageIntake.hpp"
#include "ZeltoApp/Support/ScriptedPhotoDetectors.hpp"
#include "ZeltoDesignSystem/ParameterRow.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"

namespace zelto::photoMeasureViewTests {

using State = PhotoMeasureViewModel::State;

// One sheet over scripted detectors, with a file dialog that answers what the test says.
struct Harness {
  MemoryUserDefaults defaults;
  std::shared_ptr<ScriptedPhotoDetectors> detectors = std::make_shared<ScriptedPhotoDetectors>();
  std::vector<MeasuredDesign> designs;
  QString chosenFile;
  std::vector<QString> dialogFolders;
  QTemporaryDir folder;
  std::unique_ptr<PhotoMeasureView> view;

  Harness() {
    defaults.setString(QString::fromUtf8(displayUnitDefaultsKey), QStringLiteral("millimeters"));
    view = std::make_unique<PhotoMeasureView>(
        defaults, [this](const MeasuredDesign& design) { designs.push_back(design); }, nullptr,
        [this](QWidget*, const QString& folder) {
          dialogFolders.push_back(folder);
          return chosenFile;
        },
        new PhotoMeasureViewModel(detectors));
    view->resize(600, 560);
  }

  PhotoMeasureViewModel& model() { return view->model(); }

  QString file(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    return path;
  }

  // Every text the sheet shows now.
  QStringList visibleTexts() const {
    QStringList texts;
    for (const QLabel* label : view->findChildren<QLabel*>()) {
      if (label->isVisibleTo(view.get()) && !label->text().isEmpty()) texts << label->text();
    }
    for (const QPushButton* button : view->findChildren<QPushButton*>()) {
      if (button->isVisibleTo(view.get())) texts << button->text();
    }
    for (const PanelSectionHeader* header : view->findChildren<PanelSectionHeader*>()) {
      if (header->isVisibleTo(view.get())) texts << header->title();
    }
    return texts;
  }

  std::optional<StatusLevel> badgeLevel() const {
    for (const StatusBadge* badge : view->findChildren<StatusBadge*>()) {
      if (badge->isVisibleTo(view.get())) return badge->level();
    }
    return std::nullopt;
  }

  QPushButton* button(const QString& text) const {
    for (QPushButton* button : view->findChildren<QPushButton*>()) {
      if (button->text() == text) return button;
    }
    return nullptr;
  }

  PhotoMeasureStepper* stepper(const QString& label) const {
    for (PhotoMeasureStepper* stepper : view->findChildren<PhotoMeasureStepper*>()) {
      if (stepper->label() == label) return stepper;
    }
    return nullptr;
  }

  bool settles(State::Case stateCase) {
    return QTest::qWaitFor([&] { return model().state().stateCase() == stateCase; }, 20'000);
  }

  void drop(const QMimeData& data) {
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &drop);
  }
};

const QString instructions = QStringLiteral(
    "Posez l’objet à plat à côté d’une carte bancaire, sur un fond uni et contrasté, puis photographiez-les "
    "d’aplomb. La carte donne l’échelle et corrige la perspective.");
const QString unreadableText = QStringLiteral("Cette image ne peut pas être lue.");

TEST(PhotoMeasureViewTests, EachStateShowsItsTexts) {
  Harness harness;
  EXPECT_EQ(PhotoMeasureView::title(), "Mesurer par photo");
  EXPECT_EQ(harness.view->windowTitle(), "Mesurer par photo");

  // The measured state comes from a real load, so that the panel has a measurement to show.
  harness.model().load(plainPhoto(800, 600));
  ASSERT_TRUE(harness.settles(State::Case::measured));
  const State measured = harness.model().state();

  struct Case {
    State state;
    QStringList shown;
    QStringList hidden;
    std::optional<StatusLevel> badge;
  };
  const QStringList panel = {"Mesure",
                             "Créer une pièce",
                             "Épaisseur de la plaque",
                             "Profondeur de l’empreinte",
                             "Jeu autour de l’objet",
                             "Plaque au contour",
                             "Insert à empreinte",
                             "Bac Gridfinity à la taille"};
  const QString hint = QStringLiteral("Vous pouvez aussi glisser une photo ici ou la coller avec Ctrl+V.");
  const QString noCard =
      QStringLiteral("Aucune carte bancaire reconnue. Placez-la entière et à plat, bien éclairée, sans reflet.");
  const QString noObject =
      QStringLiteral("Aucun objet trouvé hors de la carte. Écartez-les un peu et cadrez l’objet en entier.");
  const std::vector<Case> cases = {
      {State::empty(), {hint}, panel + QStringList{"Mesure en cours…"}, std::nullopt},
      {State::measuring(), {"Mesure en cours…"}, panel + QStringList{hint}, std::nullopt},
      {State::failed(PhotoMeasureError(PhotoMeasureError::Case::noCard)), {noCard}, panel, StatusLevel::warning},
      {State::failed(PhotoMeasureError(PhotoMeasureError::Case::noObject)), {noObject}, panel, StatusLevel::warning},
      {State::unreadable(), {unreadableText}, panel + QStringList{hint}, StatusLevel::blocking},
      {measured, panel, {hint, "Mesure en cours…", unreadableText}, std::nullopt},
  };
  for (const Case& c : cases) {
    harness.model().setState(c.state);
    const QStringList texts = harness.visibleTexts();
    for (const QString& always :
         {instructions, QStringLiteral("Choisir une photo"), QStringLiteral("Ouvrir une image…")}) {
      EXPECT_TRUE(texts.contains(always)) << always.toStdString();
    }
    for (const QString& text : c.shown) EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    for (const QString& text : c.hidden) EXPECT_FALSE(texts.contains(text)) << text.toStdString();
    EXPECT_EQ(harness.badgeLevel(), c.badge) << static_cast<int>(c.state.stateCase());
  }
}

TEST(PhotoMeasureViewTests, TheMeasuredPanelShowsSizesAndHandsOverEachDesign) {
  Harness harness;
  harness.model().load(plainPhoto(800, 600));
  ASSERT_TRUE(harness.settles(State::Case::measured));
  const PhotoMeasurement measurement = *harness.model().state().measurement();
  const QStringList texts = harness.visibleTexts();
  EXPECT_TRUE(texts.contains(photoLengthText(measurement.length, DisplayUnit::millimeters) + " × " +
                             photoLengthText(measurement.width, DisplayUnit::millimeters)));
  EXPECT_TRUE(texts.contains(photoSurfaceText(measurement.area)));

  const std::pair<QString, PhotoDesignKind> buttons[] = {{"Plaque au contour", PhotoDesignKind::plate},
                                                         {"Insert à empreinte", PhotoDesignKind::insert},
                                                         {"Bac Gridfinity à la taille", PhotoDesignKind::gridfinity}};
  for (const auto& [text, kind] : buttons) {
    QPushButton* button = harness.button(text);
    ASSERT_TRUE(button);
    button->click();
    ASSERT_FALSE(harness.designs.empty());
    EXPECT_EQ(harness.designs.back(), *harness.model().design(kind)) << text.toStdString();
  }
  EXPECT_EQ(harness.designs.size(), 3u);
}

TEST(PhotoMeasureViewTests, LengthsAndSurfacesAreWrittenForTheLocaleAndUnit) {
  struct Case {
    const char* locale;
    DisplayUnit unit;
    double millimeters;
    const char* text;
  };
  const Case cases[] = {
      {"en_US", DisplayUnit::millimeters, 85.6, "85.6 mm"}, {"en_US", DisplayUnit::millimeters, 3.0, "3 mm"},
      {"en_US", DisplayUnit::inches, 63.5, "2.5 in"},       {"fr_FR", DisplayUnit::millimeters, 85.6, "85,6 mm"},
      {"fr_FR", DisplayUnit::inches, 3, "0,118 in"},        {"en_US", DisplayUnit::millimeters, 0.25, "0.2 mm"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(photoLengthText(c.millimeters, c.unit, QLocale(c.locale)), QString::fromUtf8(c.text)) << c.text;
  }
  EXPECT_EQ(photoSurfaceText(4620.69, QLocale("fr_FR")), "Surface 46,2 cm², à environ 0,5 mm près selon la photo.");
  EXPECT_EQ(photoSurfaceText(4620.69, QLocale("en_US")), "Surface 46.2 cm², à environ 0,5 mm près selon la photo.");
  EXPECT_EQ(photoSurfaceText(5000, QLocale("fr_FR")), "Surface 50,0 cm², à environ 0,5 mm près selon la photo.");
}

TEST(PhotoMeasureViewTests, SteppersKeepTheMeasuresInRangeAndFollowTheDisplayUnit) {
  Harness harness;
  struct Case {
    const char* label;
    double (PhotoMeasureViewModel::*read)() const;
    double minimum;
    double maximum;
    double step;
  };
  const Case cases[] = {
      {"Épaisseur de la plaque", &PhotoMeasureViewModel::thickness, 1, 10, 0.5},
      {"Profondeur de l’empreinte", &PhotoMeasureViewModel::depth, 3, 60, 1},
      {"Jeu autour de l’objet", &PhotoMeasureViewModel::clearance, 0, 3, 0.25},
  };
  for (const Case& c : cases) {
    PhotoMeasureStepper* stepper = harness.stepper(QString::fromUtf8(c.label));
    ASSERT_TRUE(stepper) << c.label;
    for (int i = 0; i < 100; ++i) stepper->stepDown();
    EXPECT_EQ((harness.model().*c.read)(), c.minimum) << c.label;
    int steps = 0;
    while ((harness.model().*c.read)() < c.maximum && steps < 1000) {
      const double before = (harness.model().*c.read)();
      stepper->stepUp();
      EXPECT_DOUBLE_EQ((harness.model().*c.read)() - before, c.step) << c.label;
      ++steps;
    }
    EXPECT_EQ(steps, static_cast<int>((c.maximum - c.minimum) / c.step)) << c.label;
    stepper->stepUp();
    EXPECT_EQ((harness.model().*c.read)(), c.maximum) << c.label;
  }

  harness.model().setThickness(3);
  PhotoMeasureStepper* thickness = harness.stepper("Épaisseur de la plaque");
  EXPECT_EQ(thickness->valueText(), "3 mm");
  harness.defaults.setString(QString::fromUtf8(displayUnitDefaultsKey), QStringLiteral("inches"));
  EXPECT_EQ(thickness->valueText(), "0,118 in");
  EXPECT_EQ(harness.model().thickness(), 3);
}

TEST(PhotoMeasureViewTests, DroppedAndPastedPhotosAreMeasured) {
  Harness harness;
  QMimeData dropped;
  dropped.setUrls({QUrl::fromLocalFile(harness.file("photo.png", plainPhoto(800, 600)))});
  harness.drop(dropped);
  ASSERT_TRUE(harness.settles(State::Case::measured));
  EXPECT_EQ(harness.model().image().size(), QSize(800, 600));

  QImage pasted(400, 300, QImage::Format_RGB32);
  pasted.fill(Qt::lightGray);
  QApplication::clipboard()->setImage(pasted);
  harness.view->paste();
  ASSERT_TRUE(QTest::qWaitFor([&] { return harness.model().image().size() == QSize(400, 300); }, 20'000));
  ASSERT_TRUE(harness.settles(State::Case::measured));

  QMimeData text;
  text.setUrls({QUrl::fromLocalFile(harness.file("notes.png", "Rien qu’un texte."))});
  harness.drop(text);
  ASSERT_TRUE(harness.settles(State::Case::unreadable));
  EXPECT_EQ(harness.model().image().size(), QSize(400, 300));
}

TEST(PhotoMeasureViewTests, FilesThatCannotBeReadClearThePhoto) {
  Harness harness;
  QFile large(harness.folder.filePath("large.jpg"));
  ASSERT_TRUE(large.open(QIODevice::WriteOnly));
  ASSERT_TRUE(large.resize(ImageIntake::maximumFileSize + 1024 * 1024));
  large.close();
  const QString unreadable[] = {harness.folder.path(), large.fileName(), harness.folder.filePath("absent.png")};
  for (const QString& path : unreadable) {
    harness.model().load(plainPhoto(800, 600));
    ASSERT_TRUE(harness.settles(State::Case::measured));
    harness.chosenFile = path;
    harness.button("Ouvrir une image…")->click();
    EXPECT_EQ(harness.model().state(), State::unreadable()) << path.toStdString();
    EXPECT_TRUE(harness.model().image().isNull()) << path.toStdString();
    EXPECT_TRUE(harness.visibleTexts().contains(unreadableText));
  }
}

TEST(PhotoMeasureViewTests, DialogsOpenInTheirFoldersAndACancelChangesNothing) {
  Harness harness;
  harness.chosenFile.clear();
  harness.button("Choisir une photo")->click();
  harness.button("Ouvrir une image…")->click();
  QTest::qWait(50);
  EXPECT_EQ(harness.model().state(), State::empty());
  EXPECT_TRUE(harness.model().image().isNull());
  ASSERT_EQ(harness.dialogFolders.size(), 2u);
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  EXPECT_EQ(harness.dialogFolders[0], QDir(pictures).exists() ? pictures : QDir::homePath());

  // The same file chosen twice is measured twice; the next file dialog opens where it lies.
  harness.chosenFile = harness.file("photo.png", plainPhoto(800, 600));
  for (int pick = 1; pick <= 2; ++pick) {
    harness.button("Ouvrir une image…")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.detectors->rectangleCalls == pick; }, 20'000));
    ASSERT_TRUE(harness.settles(State::Case::measured));
  }
  harness.chosenFile.clear();
  harness.button("Ouvrir une image…")->click();
  EXPECT_EQ(harness.dialogFolders.back(), harness.folder.path());
}

}  // namespace zelto::photoMeasureViewTests
