#include "ZeltoApp/Main/MainPresentations.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "QtSupport/TestApplication.hpp"
#include "ZeltoApp/Core/ZeltoFile.hpp"
#include "ZeltoApp/Export/ExportSheet.hpp"
#include "ZeltoApp/Main/MainToolbar.hpp"
#include "ZeltoApp/Main/MainView.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Outlines/OutlineImportViewModel.hpp"
#include "ZeltoApp/Outlines/OutlineSheets.hpp"
#include "ZeltoApp/Support/MainWindowFakes.hpp"
#include "ZeltoApp/Support/OutlineFixtures.hpp"
#include "ZeltoApp/Support/RecordingDesktopApplications.hpp"
#include "ZeltoExport/Documents/PrintProfileDocument.hpp"

namespace zelto::mainPresentationsTests {

namespace fs = std::filesystem;
using mainWindowFakes::Window;

// A folder of its own under the test's home.
fs::path freshFolder(const char* name) {
  const fs::path folder = fs::path(testApplication::homeFolder().toStdString()) / "presentations" / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

QUrl local(const fs::path& path) { return QUrl::fromLocalFile(QString::fromStdString(path.string())); }

// A main view whose slicer answers as the test says.
struct View {
  View() {
    view = std::make_unique<MainView>(
        *window.model, WindowStorage(), std::nullopt,
        MainView::Dependencies{.defaults = window.defaults,
                               .desktop = &desktop,
                               .delegate = nullptr,
                               .openWindow = {},
                               .sixAxis = nullptr,
                               .drawingBoard = nullptr,
                               .openDrawing = {},
                               .makeViewport =
                                   [](ViewportOrientation&) {
                                     return WorkspaceView::Viewport{new QWidget, [](ViewportInputs) {}, [] {}, {}, {}};
                                   },
                               .presentCalibration = {},
                               .slice = [this](const ExportSource&) -> bool { return slice(); },
                               .publishOpenPart = [](const std::optional<ZeltoDocument>&, bool) {}});
    view->resize(1200, 700);
    view->show();
    started = QTest::qWaitFor([&] { return view->hasStarted(); }, 5000);
  }

  void openBin() {
    window.model->browseTemplate(*window.model->descriptor("gridfinity.bin"));
    window.settle();
  }

  MainPresentations& presentations() const { return view->presentations(); }

  // Drops `urls` on the view: whether the drop was accepted.
  bool drop(const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(600, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &enter);
    QDropEvent dropped(QPointF(600, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &dropped);
    EXPECT_EQ(enter.isAccepted(), dropped.isAccepted());
    return dropped.isAccepted();
  }

  Window window{MainViewModel::catalogue()};
  testing::RecordingDesktopApplications desktop;
  std::function<bool()> slice = [] { return true; };
  std::unique_ptr<MainView> view;
  bool started = false;
};

QString text(QMessageBox* alert) { return alert->text() + "|" + alert->informativeText(); }

void click(QMessageBox* alert, const char* title) {
  for (QAbstractButton* button : alert->buttons()) {
    if (button->text() == QString::fromUtf8(title)) {
      button->click();
      return;
    }
  }
  ADD_FAILURE() << "no button " << title;
}

TEST(MainPresentationsTests, ADropTakesTheFirstFileOfAKnownKind) {
  struct Row {
    const char* name;
    QList<QUrl> urls;
    std::optional<QUrl> taken;
  };
  const QUrl pdf = QUrl::fromLocalFile("/tmp/a.pdf");
  const QUrl svg = QUrl::fromLocalFile("/tmp/b.svg");
  const QUrl otherSvg = QUrl::fromLocalFile("/tmp/d.svg");
  const QUrl capitals = QUrl::fromLocalFile("/tmp/c.SVG");
  const QUrl bare = QUrl::fromLocalFile("/tmp/sans-extension");
  const QUrl remote(QStringLiteral("https://zelto.io/e.svg"));
  const Row rows[] = {
      {"pdf then svg", {pdf, svg}, svg},
      {"two svg files", {svg, otherSvg}, svg},
      {"extension in capitals", {capitals}, capitals},
      {"no extension", {bare}, std::nullopt},
      {"remote file", {remote}, std::nullopt},
      {"remote before local", {remote, otherSvg}, otherSvg},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(MainPresentations::acceptedDrop(row.urls), row.taken);
  }
  for (const char* name : {"a.zelto", "a.zeltoprofile", "a.dxf", "a.png", "a.jpg", "a.JPEG"}) {
    EXPECT_TRUE(MainPresentations::acceptedDrop({QUrl::fromLocalFile(QString("/tmp/") + name)})) << name;
  }
}

TEST(MainPresentationsTests, DroppedFilesReachTheViewModel) {
  const fs::path folder = freshFolder("drops");
  std::ofstream(folder / "a.pdf") << "%PDF";
  std::ofstream(folder / "b.svg") << outlineFixtures::fixture("bracket.svg").toStdString();
  std::ofstream(folder / "sans-extension") << "rien";
  const PrintProfileDocument received("Atelier", PrintProfile::standard(), std::nullopt, "Zelto 1");
  const std::vector<std::uint8_t> bytes = received.data();
  std::ofstream(folder / "atelier.zeltoprofile", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

  View fixture;
  ASSERT_TRUE(fixture.started);
  EXPECT_FALSE(fixture.drop({local(folder / "sans-extension")}));
  EXPECT_FALSE(fixture.drop({QUrl(QStringLiteral("https://zelto.io/b.svg"))}));
  EXPECT_EQ(fixture.window.model->outlineImport(), nullptr);

  EXPECT_TRUE(fixture.drop({local(folder / "a.pdf"), local(folder / "b.svg")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return fixture.window.model->outlineImport() != nullptr; }, 5000));
  const auto* sheet = static_cast<const mainWindowFakes::RecordedSheet*>(fixture.window.model->outlineImport().get());
  EXPECT_EQ(sheet->title, "b");

  // A received printer profile, which the open panel does not offer, is taken by a drop; received
  // twice, the second copy is told apart by its name.
  for (int copy = 0; copy < 2; ++copy) {
    if (QMessageBox* first = fixture.presentations().profileAlert()) click(first, "OK");
    EXPECT_TRUE(fixture.drop({local(folder / "atelier.zeltoprofile")}));
  }
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return fixture.window.model->importedProfileName() == QString("Atelier (reçu)"); }, 5000));
  QMessageBox* alert = fixture.presentations().profileAlert();
  EXPECT_EQ(alert->text(), "Profil d’impression ajouté");
  EXPECT_EQ(alert->informativeText(),
            "« Atelier (reçu) » rejoint vos profils, avec sa calibration. Choisissez-le dans l’onglet Impression de "
            "l’inspecteur.");
  click(alert, "OK");
  EXPECT_FALSE(fixture.window.model->importedProfileName());
}

TEST(MainPresentationsTests, TheErrorAlertShowsTheErrorUntilOK) {
  View fixture;
  fixture.window.model->setError(AppError::notFound());
  QMessageBox* alert = fixture.presentations().errorAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_TRUE(alert->isVisible());
  EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
  EXPECT_EQ(alert->text(), AppError::notFound().description());
  click(alert, "OK");
  EXPECT_FALSE(fixture.window.model->error());
}

TEST(MainPresentationsTests, ASaveThatFailsIsShownAndOneThatWorksIsSilent) {
  View fixture;
  fixture.openBin();
  const fs::path folder = freshFolder("saves");
  struct Row {
    const char* name;
    fs::path path;
    bool fails;
  };
  fs::create_directories(folder / "un dossier.zelto");
  std::vector<Row> rows = {
      {"into a missing folder", folder / "absent" / "Bac.zelto", true},
      {"over a folder", folder / "un dossier.zelto", true},
      {"into a folder of its own", folder / "Bac.zelto", false},
  };
  // The superuser writes through permissions: a read-only folder stops everyone else.
  if (::geteuid() != 0) {
    fs::create_directories(folder / "lecture seule");
    fs::permissions(folder / "lecture seule", fs::perms::owner_read | fs::perms::owner_exec);
    rows.push_back({"into a read-only folder", folder / "lecture seule" / "Bac.zelto", true});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fixture.window.model->setError(std::nullopt);
    fixture.presentations().save(row.path);
    EXPECT_EQ(bool(fixture.window.model->error()), row.fails);
    if (row.fails) {
      ASSERT_NE(fixture.presentations().errorAlert(), nullptr);
      EXPECT_TRUE(fixture.presentations().errorAlert()->text().startsWith("L’enregistrement a échoué : "))
          << fixture.presentations().errorAlert()->text().toStdString();
    } else {
      EXPECT_EQ(ZeltoFile::read(row.path).document.design, fixture.window.model->currentDocument()->design);
    }
  }
}

TEST(MainPresentationsTests, TheSavePanelProposesThePartsTitle) {
  View fixture;
  EXPECT_EQ(MainPresentations::proposedFileName(*fixture.window.model), "Zelto.zelto");
  fixture.view->commandContext().open();
  QFileDialog* openPanel = fixture.presentations().openPanel();
  ASSERT_NE(openPanel, nullptr);
  EXPECT_TRUE(openPanel->testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_EQ(openPanel->fileMode(), QFileDialog::ExistingFile);
  EXPECT_FALSE(openPanel->nameFilters().join(" ").contains("zeltoprofile"));

  fixture.openBin();
  const QString title = QString::fromStdString(fixture.window.model->workspace()->title().string());
  EXPECT_EQ(MainPresentations::proposedFileName(*fixture.window.model), title + ".zelto");
  fixture.view->commandContext().save();
  QFileDialog* savePanel = fixture.presentations().savePanel();
  ASSERT_NE(savePanel, nullptr);
  EXPECT_EQ(savePanel->acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(savePanel->defaultSuffix(), "zelto");
}

TEST(MainPresentationsTests, TheSlicerFailureAlertTellsWhyAndOffersTheExport) {
  struct Row {
    const char* name;
    std::function<bool()> slice;
    const char* message;
  };
  const Row rows[] = {
      {"no application for 3MF files", [] { return false; },
       "Aucune app de cet ordinateur n’ouvre les fichiers 3MF. Installez un trancheur, choisissez-le dans Réglages > "
       "Intégrations, ou exportez la pièce."},
      {"a failure", []() -> bool { throw std::runtime_error("Le dossier du trancheur est inaccessible."); },
       "Le dossier du trancheur est inaccessible."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    View fixture;
    fixture.slice = row.slice;
    fixture.openBin();
    ASSERT_TRUE(mainWindowFakes::finished(fixture.view->sliceOpenPart()));
    QCoreApplication::sendPostedEvents();
    QMessageBox* alert = fixture.presentations().sliceAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(text(alert), "Impossible d’ouvrir la pièce dans un trancheur|" + QString::fromUtf8(row.message));
    click(alert, "Exporter…");
    ASSERT_TRUE(QTest::qWaitFor([&] { return fixture.presentations().exportSheet() != nullptr; }, 2000));
    EXPECT_NE(qobject_cast<ExportSheet*>(fixture.presentations().exportSheet()), nullptr);
  }

  View working;
  working.openBin();
  ASSERT_TRUE(mainWindowFakes::finished(working.view->sliceOpenPart()));
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(working.presentations().sliceAlert(), nullptr);
}

TEST(MainPresentationsTests, TheExportSheetOpensOnlyForABuiltPart) {
  View fixture;
  fixture.presentations().showExportSheet();
  EXPECT_EQ(fixture.presentations().exportSheet(), nullptr);
  fixture.openBin();
  fixture.view->commandContext().exportPart();
  ASSERT_NE(fixture.presentations().exportSheet(), nullptr);
  EXPECT_EQ(fixture.presentations().exportSheet()->windowModality(), Qt::WindowModal);
}

TEST(MainPresentationsTests, TheMeasuredDesignClosesThePhotoSheetBeforeThePartOpens) {
  View fixture;
  fixture.view->commandContext().measurePhoto();
  QDialog* sheet = fixture.presentations().photoSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_GE(sheet->minimumWidth(), 600);
  EXPECT_GE(sheet->minimumHeight(), 560);
  bool hasClose = false;
  for (QPushButton* button : sheet->findChildren<QPushButton*>()) hasClose |= button->text() == "Fermer";
  EXPECT_TRUE(hasClose);

  fixture.presentations().openMeasuredDesign(MeasuredDesign::gridfinity(gridfinityValues(50, 30, 0.5)));
  EXPECT_TRUE(!fixture.presentations().photoSheet() || !fixture.presentations().photoSheet()->isVisible());
  EXPECT_EQ(fixture.window.model->workspace(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return fixture.window.model->workspace() != nullptr; }, 2000));
  EXPECT_EQ(fixture.window.model->workspace()->templateDescriptor()->id().rawValue, "gridfinity.bin");
}

TEST(MainPresentationsTests, OutlineSheetsFollowTheirModelByIdentity) {
  View fixture;
  OutlineSheets sheets;
  const QByteArray svg = outlineFixtures::fixture("bracket.svg");
  ASSERT_FALSE(svg.isEmpty());
  const auto first = sheets.makeOutlineImport("équerre", svg, ProfileFormat::svg);
  const auto second = sheets.makeOutlineImport("équerre", svg, ProfileFormat::svg);

  fixture.window.model->setOutlineImport(first);
  QPointer<QDialog> shown = fixture.presentations().outlineSheet();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->isVisible());
  fixture.window.model->setOutlineImport(second);
  EXPECT_TRUE(!shown || !shown->isVisible());
  QPointer<QDialog> next = fixture.presentations().outlineSheet();
  ASSERT_TRUE(next);
  EXPECT_NE(next.data(), shown.data());

  // Closing the sheet by its own controls lets the model go.
  next->reject();
  EXPECT_EQ(fixture.window.model->outlineImport(), nullptr);
}

// A screen reader's view of a window comes from the accessibility cache, keyed by the window's
// address: a sheet or alert that goes must leave no interface there, or the next window built at
// its address would be handed the dead one and never be found.
TEST(MainPresentationsTests, ClosedSheetsAndAlertsLeaveNoAccessibleInterfaceBehind) {
  View fixture;
  OutlineSheets sheets;
  const QByteArray svg = outlineFixtures::fixture("bracket.svg");
  ASSERT_FALSE(svg.isEmpty());
  struct Row {
    const char* name;
    std::function<QDialog*()> show;
    std::function<void(QDialog*)> close;
  };
  MainViewModel& model = *fixture.window.model;
  const Row rows[] = {
      {"sheet closed by its own controls",
       [&] {
         model.setOutlineImport(sheets.makeOutlineImport("a", svg, ProfileFormat::svg));
         return fixture.presentations().outlineSheet();
       },
       [](QDialog* sheet) { sheet->reject(); }},
      {"sheet replaced by the next file's",
       [&] {
         model.setOutlineImport(sheets.makeOutlineImport("b", svg, ProfileFormat::svg));
         return fixture.presentations().outlineSheet();
       },
       [&](QDialog*) { model.setOutlineImport(sheets.makeOutlineImport("c", svg, ProfileFormat::svg)); }},
      {"error alert",
       [&] {
         model.setError(AppError::notFound());
         return fixture.presentations().errorAlert();
       },
       [](QDialog* alert) { click(static_cast<QMessageBox*>(alert), "OK"); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QPointer<QDialog> shown = row.show();
    ASSERT_TRUE(shown);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(shown.data());
    ASSERT_NE(accessible, nullptr);
    const QAccessible::Id id = QAccessible::uniqueId(accessible);
    row.close(shown.data());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.isNull(); }, 5000));
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
  }
}
}  // namespace zelto::mainPresentationsTests

namespace zelto::mainPresentationsTests {

TEST(MainPresentationsTests, ToolbarItemsPresentWhatTheyName) {
  struct Row {
    const char* item;
    std::function<bool(View&)> presented;
  };
  const Row rows[] = {
      {"measurePhoto", [](View& fixture) { return fixture.presentations().photoSheet() != nullptr; }},
      {"export", [](View& fixture) { return fixture.presentations().exportSheet() != nullptr; }},
      {"inspector", [](View& fixture) { return !fixture.view->showsInspector(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.item);
    View fixture;
    fixture.openBin();
    EXPECT_FALSE(row.presented(fixture));
    fixture.view->toolbar().action(row.item).trigger();
    EXPECT_TRUE(row.presented(fixture));
  }

  View slicing;
  slicing.slice = [] { return false; };
  slicing.openBin();
  slicing.view->toolbar().sliceButton().click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return slicing.presentations().sliceAlert() != nullptr; }, 5000));
}

}  // namespace zelto::mainPresentationsTests
