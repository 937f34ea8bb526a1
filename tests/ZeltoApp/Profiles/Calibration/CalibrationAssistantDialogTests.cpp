#include "ZeltoApp/Profiles/Calibration/CalibrationAssistantDialog.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <semaphore>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "QtSupport/TestApplication.hpp"
#include "ZeltoApp/Core/GenerationError.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Export/SlicerHandOff.hpp"
#include "ZeltoApp/Profiles/Calibration/CalibrationAssistantModel.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Support/RecordingDesktopApplications.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"

namespace zelto::calibrationAssistantDialogTests {

using Step = CalibrationAssistantModel::Step;
namespace fs = std::filesystem;

const std::chrono::system_clock::time_point calibrationTime =
    std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
constexpr int couponWait = 120'000;

// A store over its own defaults with a fixed clock, counting the writes of the stored profiles.
struct Harness {
  MemoryUserDefaults defaults;
  testing::RecordingDesktopApplications desktop;
  int writes = 0;
  std::unique_ptr<PrintProfileStore> store;

  Harness() {
    store = std::make_unique<PrintProfileStore>(defaults, [] { return calibrationTime; });
    QObject::connect(&defaults, &UserDefaults::changed,
                     [this](const QString& key) { writes += key == QStringLiteral("printProfiles"); });
  }

  std::unique_ptr<CalibrationAssistantDialog> open(const QUuid& id,
                                                   CalibrationAssistantDialog::SlicerOpener opener = {}) {
    return std::make_unique<CalibrationAssistantDialog>(*store, id, defaults, desktop, std::move(opener));
  }
};

template <typename W>
W& child(const QWidget& dialog, const char* name) {
  W* found = dialog.findChild<W*>(QString::fromUtf8(name));
  if (!found) throw std::runtime_error(std::string("no widget ") + name);
  return *found;
}

QString progressText(const QWidget& dialog) { return child<QLabel>(dialog, "stepCaption").text(); }

void typeMeasurement(const QWidget& dialog, int index, const QString& text) {
  QLineEdit& field = child<QLineEdit>(dialog, QStringLiteral("measurement%1").arg(index).toUtf8().constData());
  field.clear();
  QTest::keyClicks(&field, text);
}

TEST(CalibrationAssistantDialogTests, WalksTheFiveStepsWithItsTitleProgressAndButtons) {
  Harness harness;
  auto dialog = harness.open(harness.store->active().id);
  dialog->show();
  EXPECT_EQ(dialog->size(), QSize(580, 600));
  EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
  EXPECT_EQ(child<QLabel>(*dialog, "calibrationTitle").text(), "Calibrer « Mon imprimante »");
  QPushButton& back = child<QPushButton>(*dialog, "backButton");
  QPushButton& primary = child<QPushButton>(*dialog, "primaryButton");
  const QString expected[] = {"Étape 1 sur 5", "Étape 2 sur 5", "Étape 3 sur 5", "Étape 4 sur 5", "Étape 5 sur 5"};
  for (int step = 0; step < 5; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(progressText(*dialog), expected[step]);
    EXPECT_EQ(child<QProgressBar>(*dialog, "stepProgress").value(), step + 1);
    EXPECT_EQ(child<QProgressBar>(*dialog, "stepProgress").accessibleName(), expected[step]);
    EXPECT_EQ(back.isVisible(), step > 0);
    EXPECT_EQ(primary.text(), step == 4 ? "Appliquer au profil" : "Suivant");
    if (step == 2) {
      EXPECT_FALSE(primary.isEnabled());
      EXPECT_FALSE(primary.isDefault());
      EXPECT_TRUE(child<QLabel>(*dialog, "holesCaption").isVisible());
      typeMeasurement(*dialog, 0, "2,8");
      typeMeasurement(*dialog, 1, "3,85");
      EXPECT_FALSE(primary.isEnabled());
      typeMeasurement(*dialog, 2, "4,9");
      EXPECT_TRUE(primary.isEnabled());
      EXPECT_FALSE(child<QLabel>(*dialog, "holesCaption").isVisible());
      EXPECT_EQ(child<QLabel>(*dialog, "compensationSummary").text(),
                "Vos trous sortent en moyenne 0,2 mm trop petits. Zelto les agrandira d’autant.");
      // Return in a field does not go on from the measurements.
      QTest::keyClick(&child<QLineEdit>(*dialog, "measurement2"), Qt::Key_Return);
      EXPECT_EQ(dialog->model().step(), Step::holes);
    } else {
      EXPECT_TRUE(primary.isDefault());
    }
    if (step < 4) QTest::mouseClick(&primary, Qt::LeftButton);
  }
  // Going back and forth keeps the readings.
  QTest::mouseClick(&back, Qt::LeftButton);
  QTest::mouseClick(&back, Qt::LeftButton);
  EXPECT_EQ(child<QLineEdit>(*dialog, "measurement1").text(), "3,85");
  EXPECT_EQ(harness.writes, 0);
}

TEST(CalibrationAssistantDialogTests, ReadingsWithThreeDecimalsCountAsTyped) {
  Harness harness;
  auto dialog = harness.open(harness.store->active().id);
  dialog->show();
  QPushButton& primary = child<QPushButton>(*dialog, "primaryButton");
  QTest::mouseClick(&primary, Qt::LeftButton);
  QTest::mouseClick(&primary, Qt::LeftButton);
  ASSERT_EQ(dialog->model().step(), Step::holes);
  typeMeasurement(*dialog, 0, "2,855");
  typeMeasurement(*dialog, 1, "3,845");
  typeMeasurement(*dialog, 2, "4,85");
  EXPECT_EQ(dialog->model().measured()[0], 2.855);
  EXPECT_EQ(dialog->model().measured()[1], 3.845);
  EXPECT_EQ(dialog->model().holeCompensation(), std::optional<Millimeters>(0.15));
  EXPECT_TRUE(primary.isEnabled());
  EXPECT_FALSE(child<QLabel>(*dialog, "holesCaption").isVisible());
}

TEST(CalibrationAssistantDialogTests, ReturnGoesOnAndCancelOrEscapeWriteNothing) {
  for (const bool escape : {false, true}) {
    Harness harness;
    auto dialog = harness.open(harness.store->active().id);
    dialog->show();
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_EQ(dialog->model().step(), Step::print);
    QSignalSpy rejected(dialog.get(), &QDialog::rejected);
    if (escape) {
      QTest::keyClick(dialog.get(), Qt::Key_Escape);
    } else {
      QTest::mouseClick(&child<QPushButton>(*dialog, "cancelButton"), Qt::LeftButton);
    }
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(harness.writes, 0);
    EXPECT_FALSE(harness.store->active().calibratedAt);
  }
}

TEST(CalibrationAssistantDialogTests, AFitOffThePinsIsKeptAndAppliedWithTheCompensationAndDate) {
  Harness harness;
  PrintProfile settings = harness.store->active().settings;
  settings.fitClearance = 0.25;
  harness.store->update(harness.store->active().id, settings);
  harness.writes = 0;
  auto dialog = harness.open(harness.store->active().id);
  dialog->show();
  dialog->model().advance();
  dialog->model().advance();
  typeMeasurement(*dialog, 0, "2,8");
  typeMeasurement(*dialog, 1, "3,85");
  typeMeasurement(*dialog, 2, "4,9");
  dialog->model().advance();
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(child<QRadioButton>(*dialog, QStringLiteral("pin%1").arg(i).toUtf8().constData()).isChecked());
  }
  EXPECT_EQ(child<QRadioButton>(*dialog, "pin1").text(), "Jeu de 0,2 mm");
  dialog->model().advance();
  EXPECT_EQ(child<QLabel>(*dialog, "newFitClearance").text(), "0,2 mm");  // 0.25 with one digit, halves to even
  QSignalSpy accepted(dialog.get(), &QDialog::accepted);
  QTest::keyClick(dialog.get(), Qt::Key_Return);
  EXPECT_EQ(accepted.count(), 1);
  EXPECT_EQ(harness.writes, 1);
  const NamedPrintProfile written = harness.store->active();
  EXPECT_EQ(written.settings.fitClearance, Millimeters(0.25));
  EXPECT_NEAR(written.settings.holeCompensation.value, 0.15, 1e-9);
  EXPECT_EQ(written.calibratedAt, calibrationTime);
}

TEST(CalibrationAssistantDialogTests, AnUnknownProfileCalibratesTheActiveOne) {
  Harness harness;
  const NamedPrintProfile second = harness.store->duplicate();
  harness.store->rename(second.id, "Atelier");
  auto dialog = harness.open(QUuid::createUuid());
  EXPECT_EQ(child<QLabel>(*dialog, "calibrationTitle").text(), "Calibrer « Atelier »");
  for (int i = 0; i < 4; ++i) dialog->model().advance();
  dialog->apply();
  EXPECT_EQ(harness.store->profile(second.id)->calibratedAt, calibrationTime);
  EXPECT_FALSE(harness.store->profiles().front().calibratedAt);
}

TEST(CalibrationAssistantDialogTests, ARemovedProfileIsSaidAndTheShownProfileIsCalibrated) {
  Harness harness;
  const QUuid first = harness.store->active().id;
  const NamedPrintProfile second = harness.store->duplicate();
  harness.store->rename(second.id, "Atelier");
  auto dialog = harness.open(second.id);
  dialog->show();
  dialog->model().setBestFit(0.3);
  EXPECT_FALSE(child<StatusBadge>(*dialog, "rebindNotice").isVisible());
  harness.store->remove(second.id);
  const StatusBadge& notice = child<StatusBadge>(*dialog, "rebindNotice");
  EXPECT_TRUE(notice.isVisible());
  EXPECT_EQ(notice.text(),
            "Le profil calibré a été supprimé : les valeurs s’appliqueront au profil « Mon imprimante ».");
  EXPECT_EQ(child<QLabel>(*dialog, "calibrationTitle").text(), "Calibrer « Mon imprimante »");
  EXPECT_EQ(dialog->model().profileID(), first);
  for (int i = 0; i < 4; ++i) dialog->model().advance();
  EXPECT_EQ(child<QLabel>(*dialog, "applyExplanation").text(),
            "Ces valeurs s’appliquent au profil « Mon imprimante » et à toutes les pièces générées avec lui.");
  dialog->apply();
  EXPECT_EQ(harness.store->profile(first)->calibratedAt, calibrationTime);
  EXPECT_EQ(harness.store->profile(first)->settings.fitClearance, Millimeters(0.3));
}

TEST(CalibrationAssistantDialogTests, ProfileLengthsFollowTheDisplayUnitButHoleSizesStayInMillimetres) {
  Harness harness;
  harness.defaults.setString("display.unit", "inches");
  auto dialog = harness.open(harness.store->active().id);
  EXPECT_EQ(child<QLabel>(*dialog, "profileNozzle").text(), "0,016 in");
  EXPECT_EQ(child<QLabel>(*dialog, "profileMaterial").text(), "PLA");
  EXPECT_EQ(dialog->findChild<QLabel*>("profileCalibrated"), nullptr);
  dialog->model().advance();
  dialog->model().advance();
  EXPECT_EQ(child<QLineEdit>(*dialog, "measurement0").accessibleName(), "Diamètre mesuré du trou de 3 mm");
  bool foundNominal = false;
  for (const QLabel* label : dialog->findChildren<QLabel*>()) foundNominal |= label->text() == "3 mm";
  EXPECT_TRUE(foundNominal);
}

TEST(CalibrationAssistantDialogTests, SlicingWithoutA3mfApplicationSaysSoAndANewPressClearsIt) {
  Harness harness;
  std::binary_semaphore release(0);
  std::atomic<bool> blocks = false;
  std::atomic<int> calls = 0;
  auto dialog = harness.open(harness.store->active().id, [&](const ExportSource& source) {
    ++calls;
    EXPECT_FALSE(source.mesh.triangles.empty());
    if (blocks) release.acquire();
    return false;
  });
  dialog->show();
  dialog->model().advance();
  QSignalSpy finished(dialog.get(), &CalibrationAssistantDialog::couponTaskFinished);
  QTest::mouseClick(&child<QPushButton>(*dialog, "sliceButton"), Qt::LeftButton);
  ASSERT_TRUE(finished.wait(couponWait));
  const QString noApplication =
      "Aucune app n’ouvre les fichiers 3MF : enregistrez la pièce, puis ouvrez-la dans votre trancheur.";
  EXPECT_EQ(dialog->couponMessage(), noApplication);
  EXPECT_EQ(child<StatusBadge>(*dialog, "couponMessage").text(), noApplication);
  EXPECT_TRUE(child<StatusBadge>(*dialog, "couponMessage").isVisible());

  blocks = true;
  QTest::mouseClick(&child<QPushButton>(*dialog, "sliceButton"), Qt::LeftButton);
  EXPECT_FALSE(dialog->couponMessage());
  EXPECT_FALSE(child<StatusBadge>(*dialog, "couponMessage").isVisible());
  EXPECT_TRUE(dialog->isCouponTaskRunning());
  EXPECT_FALSE(child<QPushButton>(*dialog, "sliceButton").isEnabled());
  EXPECT_FALSE(child<QPushButton>(*dialog, "saveButton").isEnabled());
  dialog->sliceCoupon();  // a press while it runs starts nothing
  dialog->saveCoupon();
  release.release();
  ASSERT_TRUE(finished.wait(couponWait));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(dialog->couponMessage(), noApplication);
  EXPECT_TRUE(child<QPushButton>(*dialog, "sliceButton").isEnabled());
}

TEST(CalibrationAssistantDialogTests, TheChosenSlicerReceivesOneReadable3mfInThePrivateFolder) {
  Harness harness;
  XdgDesktopApplications desktop;
  QTemporaryDir folder;
  const QString record = folder.filePath("arguments.txt");
  const QString program = folder.filePath("slicer");
  {
    std::ofstream script(program.toStdString());
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.toStdString() << ".part'\nmv '"
           << record.toStdString() << ".part' '" << record.toStdString() << "'\n";
  }
  ASSERT_EQ(::chmod(program.toLocal8Bit().constData(), 0700), 0);
  harness.defaults.setString("slicer.application", program);
  CalibrationAssistantDialog dialog(*harness.store, harness.store->active().id, harness.defaults, desktop);
  QSignalSpy finished(&dialog, &CalibrationAssistantDialog::couponTaskFinished);
  dialog.sliceCoupon();
  ASSERT_TRUE(finished.wait(couponWait));
  EXPECT_FALSE(dialog.couponMessage()) << dialog.couponMessage().value_or("").toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record); }, 20'000));
  QFile file(record);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], "1");
  const fs::path handed(lines[1].toStdString());
  EXPECT_TRUE(handed.is_absolute());
  EXPECT_EQ(handed.extension(), ".3mf");
  EXPECT_EQ(handed.parent_path(), slicerFolder());
  std::ifstream package(handed, std::ios::binary);
  char magic[2] = {};
  package.read(magic, 2);
  EXPECT_EQ(std::string(magic, 2), "PK");
}

// A little-endian number of a ZIP archive.
unsigned le16(const QByteArray& bytes, qsizetype at) {
  return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}
unsigned le32(const QByteArray& bytes, qsizetype at) { return le16(bytes, at) | le16(bytes, at + 2) << 16; }

// Where each entry's record in a ZIP archive's central directory starts; none when the directory
// cannot be read.
std::vector<qsizetype> centralRecords(const QByteArray& bytes) {
  const qsizetype end = bytes.lastIndexOf(QByteArray("PK\x05\x06", 4));
  if (end < 0 || end + 22 > bytes.size()) return {};
  std::vector<qsizetype> records;
  qsizetype at = le32(bytes, end + 16);
  for (unsigned i = 0; i < le16(bytes, end + 10); ++i) {
    if (at + 46 > bytes.size() || bytes.mid(at, 4) != QByteArray("PK\x01\x02", 4)) return {};
    records.push_back(at);
    at += 46 + le16(bytes, at + 28) + le16(bytes, at + 30) + le16(bytes, at + 32);
  }
  return records;
}

// The names of a ZIP archive's entries, read from its central directory.
std::vector<std::string> zipEntryNames(const QByteArray& bytes) {
  std::vector<std::string> names;
  for (const qsizetype at : centralRecords(bytes))
    names.push_back(bytes.mid(at + 46, le16(bytes, at + 28)).toStdString());
  return names;
}

// Presses "Enregistrer en 3MF…" and returns the save dialog it shows, without waiting for the
// coupon.
QFileDialog* pressSave(CalibrationAssistantDialog& dialog) {
  QTest::mouseClick(&child<QPushButton>(dialog, "saveButton"), Qt::LeftButton);
  for (QFileDialog* chooser : dialog.findChildren<QFileDialog*>("couponSaveDialog")) {
    if (chooser->isVisible()) return chooser;
  }
  return nullptr;
}

// Chooses the file in the dialog as its "Enregistrer" button does.
void choose(QFileDialog& chooser, const QString& path) {
  chooser.selectFile(path);
  QMetaObject::invokeMethod(&chooser, "accept");
}

// Waits for the save under way to end, written or not.
bool awaitSaved(CalibrationAssistantDialog& dialog) {
  if (!dialog.isCouponTaskRunning()) return true;
  QSignalSpy finished(&dialog, &CalibrationAssistantDialog::couponTaskFinished);
  return finished.wait(couponWait);
}

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A ZIP archive with the time and date of each entry, in its local header and in the central
// directory, set to zero: two packages of the same content made at other times compare equal.
QByteArray withoutTimes(QByteArray bytes) {
  const std::vector<qsizetype> records = centralRecords(bytes);
  if (records.empty()) return {};
  for (const qsizetype at : records) {
    const qsizetype local = le32(bytes, at + 42);
    if (local + 30 > bytes.size() || bytes.mid(local, 4) != QByteArray("PK\x03\x04", 4)) return {};
    bytes.replace(at + 12, 4, QByteArray(4, '\0'));
    bytes.replace(local + 10, 4, QByteArray(4, '\0'));
  }
  return bytes;
}

// The coupon's package as the sheet made it before it asked where: with the profile's settings.
QByteArray expectedCoupon(const PrintProfile& settings) {
  const std::vector<std::uint8_t> bytes = makeCouponSource(settings).data(
      {ExportFormat::threeMF, ExportOrientation::suggested, LengthUnit::millimeters, true});
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

TEST(CalibrationAssistantDialogTests, SavingAsksWhereAndSaysWhenTheFileCannotBeWritten) {
  Harness harness;
  auto dialog = harness.open(harness.store->active().id);
  dialog->show();
  dialog->model().advance();
  QTemporaryDir folder;

  QFileDialog* chooser = pressSave(*dialog);
  ASSERT_NE(chooser, nullptr);
  EXPECT_TRUE(chooser->testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_EQ(chooser->acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(chooser->nameFilters(), QStringList{"3MF (*.3mf)"});
  EXPECT_TRUE(chooser->selectedFiles().value(0).endsWith("/Pièce de calibration.3mf"));
  chooser->reject();
  QCoreApplication::processEvents();
  EXPECT_FALSE(dialog->couponMessage());

  QString locked = folder.filePath("verrouillé");
  ASSERT_TRUE(QDir().mkdir(locked));
  ASSERT_EQ(::chmod(locked.toLocal8Bit().constData(), 0500), 0);
  if (::access(locked.toLocal8Bit().constData(), W_OK) == 0) {
    // The superuser writes into any folder: a file standing where the folder should be refuses
    // the save to it too.
    ASSERT_TRUE(QDir(locked).removeRecursively());
    QFile standIn(locked);
    ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
  }
  chooser = pressSave(*dialog);
  ASSERT_NE(chooser, nullptr);
  // The chosen path as the dialog hands it over, without browsing a folder it cannot open.
  emit chooser->fileSelected(locked + "/Pièce de calibration.3mf");
  chooser->reject();
  ASSERT_TRUE(awaitSaved(*dialog));
  ASSERT_TRUE(dialog->couponMessage());
  EXPECT_TRUE(dialog->couponMessage()->startsWith("Impossible d’enregistrer « Pièce de calibration.3mf » : "))
      << dialog->couponMessage()->toStdString();
  EXPECT_TRUE(child<StatusBadge>(*dialog, "couponMessage").isVisible());

  const QString saved = folder.filePath("Pièce de calibration.3mf");
  chooser = pressSave(*dialog);
  ASSERT_NE(chooser, nullptr);
  EXPECT_FALSE(dialog->couponMessage());
  choose(*chooser, saved);
  ASSERT_TRUE(awaitSaved(*dialog));
  EXPECT_FALSE(dialog->couponMessage());
  QFile file(saved);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const std::vector<std::string> names = zipEntryNames(file.readAll());
  EXPECT_NE(std::find(names.begin(), names.end(), "3D/3dmodel.model"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "[Content_Types].xml"), names.end());
}

// The dialog is up before the coupon is made; the file then holds the same coupon as a package
// made first would; a cancelled save keeps the coupon made for the next one.
TEST(CalibrationAssistantDialogTests, TheSaveDialogOpensAtOnceAndTheFileHoldsTheProfilesCoupon) {
  Harness harness;
  PrintProfile settings = harness.store->active().settings;
  settings.edgeRadius = 0.6;
  harness.store->update(harness.store->active().id, settings);
  auto dialog = harness.open(harness.store->active().id);
  std::binary_semaphore release(0);
  std::atomic<int> makings = 0;
  dialog->setCouponMaker([&](const PrintProfile& made) {
    ++makings;
    release.acquire();
    return makeCouponSource(made);
  });
  dialog->show();
  dialog->model().advance();
  QTemporaryDir folder;

  QFileDialog* chooser = pressSave(*dialog);
  ASSERT_NE(chooser, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return makings == 1; }, couponWait));
  chooser->reject();
  EXPECT_FALSE(dialog->isCouponTaskRunning());
  EXPECT_FALSE(dialog->couponMessage());
  EXPECT_TRUE(child<QPushButton>(*dialog, "saveButton").isEnabled());

  chooser = pressSave(*dialog);
  ASSERT_NE(chooser, nullptr);
  const QString first = folder.filePath("Pièce de calibration.3mf");
  choose(*chooser, first);
  // The coupon is still being made: the sheet waits for it, its buttons busy.
  EXPECT_TRUE(dialog->isCouponTaskRunning());
  EXPECT_FALSE(child<QPushButton>(*dialog, "saveButton").isEnabled());
  EXPECT_FALSE(QFile::exists(first));
  release.release();
  ASSERT_TRUE(awaitSaved(*dialog));
  EXPECT_FALSE(dialog->couponMessage()) << dialog->couponMessage().value_or("").toStdString();
  const QByteArray expected = withoutTimes(expectedCoupon(settings));
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_EQ(withoutTimes(contents(first)), expected);
  // Another profile's coupon is another package.
  EXPECT_NE(withoutTimes(expectedCoupon(PrintProfile::standard())), expected);

  // Made once for the three saves; the last is written as soon as its file is chosen.
  chooser = pressSave(*dialog);
  ASSERT_NE(chooser, nullptr);
  const QString second = folder.filePath("Deuxième.3mf");
  choose(*chooser, second);
  EXPECT_FALSE(dialog->isCouponTaskRunning());
  EXPECT_EQ(contents(second), contents(first));
  EXPECT_EQ(makings, 1);
}

TEST(CalibrationAssistantDialogTests, ACouponThatCannotBeMadeIsSaidAndNothingIsWritten) {
  for (const bool chosenFirst : {false, true}) {
    Harness harness;
    auto dialog = harness.open(harness.store->active().id);
    std::binary_semaphore release(0);
    dialog->setCouponMaker([&](const PrintProfile&) -> ExportSource {
      release.acquire();
      throw GenerationError::geometry("Épaisseur nulle.");
    });
    dialog->show();
    dialog->model().advance();
    QTemporaryDir folder;
    const QString path = folder.filePath("Pièce de calibration.3mf");
    const QPointer<QFileDialog> chooser = pressSave(*dialog);
    ASSERT_NE(chooser, nullptr);
    if (chosenFirst) choose(*chooser, path);
    release.release();
    ASSERT_TRUE(awaitSaved(*dialog));
    EXPECT_EQ(dialog->couponMessage(), "La pièce de calibration n’a pas pu être construite. Épaisseur nulle.")
        << chosenFirst;
    EXPECT_TRUE(child<StatusBadge>(*dialog, "couponMessage").isVisible()) << chosenFirst;
    // Nothing is left to choose a file for.
    EXPECT_TRUE(!chooser || !chooser->isVisible()) << chosenFirst;
    EXPECT_FALSE(QFile::exists(path)) << chosenFirst;
    EXPECT_TRUE(child<QPushButton>(*dialog, "saveButton").isEnabled()) << chosenFirst;
  }
}

TEST(CalibrationAssistantDialogTests, CouponSourceIsTheCalibrationTemplateBuiltForTheProfile) {
  PrintProfile settings = PrintProfile::standard();
  const ExportSource source = makeCouponSource(settings);
  EXPECT_EQ(source.design, (std::map<std::string, std::string>{{"template", "calibration.fit"}}));
  EXPECT_FALSE(source.title.empty());
  EXPECT_TRUE(source.material.empty());
  EXPECT_TRUE(source.parameters.empty());
  EXPECT_TRUE(source.dimensions.empty());
  EXPECT_FALSE(source.sectionPlane);
  ASSERT_FALSE(source.mesh.vertices.empty());
  // A plate wide enough for six holes side by side, a few millimetres thick.
  float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
  for (const auto& vertex : source.mesh.vertices) {
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], vertex[axis]);
      high[axis] = std::max(high[axis], vertex[axis]);
    }
  }
  EXPECT_GT(high[0] - low[0], 36.0f);
  EXPECT_LT(high[2] - low[2], 20.0f);
}

TEST(CalibrationAssistantDialogTests, AFailedBuildIsSaidWithTheGeneratorsMessage) {
  const std::exception_ptr geometry = std::make_exception_ptr(GenerationError::geometry("Épaisseur nulle."));
  EXPECT_EQ(couponFailureText(geometry), "La pièce de calibration n’a pas pu être construite. Épaisseur nulle.");
  const std::exception_ptr invalid = std::make_exception_ptr(GenerationError::invalidParameters({}));
  EXPECT_EQ(couponFailureText(invalid), "La pièce de calibration n’a pas pu être construite.");
  EXPECT_EQ(couponFailureText(std::make_exception_ptr(CalibrationCouponMissing())),
            "La pièce de calibration est introuvable dans le catalogue.");
}

}  // namespace zelto::calibrationAssistantDialogTests
