#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Core/ZeltoFile.hpp"
#include "ZeltoApp/Profiles/Calibration/CalibrationAssistantDialog.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Settings/PrintSettings.hpp"
#include "ZeltoApp/Support/RecordingDesktopApplications.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoDesignSystem/SymbolIcon.hpp"

namespace zelto::printSettingsTests {

namespace fs = std::filesystem;
using namespace std::chrono;

// 12 January 2025 at noon, so that the calendar date is the same in every time zone of the tests.
const system_clock::time_point twelfthOfJanuary = sys_days{year{2025} / January / 12} + hours{12};

struct Tab {
  MemoryUserDefaults defaults;
  testing::RecordingDesktopApplications desktop;
  // Calibrations are dated at a whole second, as the shared file keeps them.
  PrintProfileStore store{defaults, [] { return twelfthOfJanuary; }};
  QTemporaryDir folder;
  std::optional<PrintSettings> view;

  explicit Tab(int profiles = 1) {
    store.rename(store.activeID(), "Atelier");
    for (int index = 1; index < profiles; ++index) store.duplicate();
    store.setActiveID(store.defaultID());
  }
  PrintSettings& make() {
    view.emplace(store, defaults, desktop);
    return *view;
  }
  PrintSettings& show() {
    make().show();
    return *view;
  }
  fs::path path(const std::string& name) const { return fs::path(folder.path().toStdString()) / name; }
  fs::path writeFile(const std::string& name, const QByteArray& bytes) const {
    std::ofstream(path(name), std::ios::binary).write(bytes.constData(), bytes.size());
    return path(name);
  }
  QStringList rowNames() const {
    QStringList names;
    for (int index = 0; index < view->profileList().count(); ++index) names << view->row(index)->nameLabel().text();
    return names;
  }
  static void deleteClosedDialogs() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

QByteArray documentBytes(const PrintProfileDocument& document) {
  const std::vector<std::uint8_t> data = document.data();
  return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
}

TEST(PrintSettings, ShowingSelectsTheActiveProfileAndItsEditor) {
  Tab tab;
  PrintSettings& view = tab.make();
  EXPECT_EQ(view.selection(), std::nullopt);
  EXPECT_EQ(view.editor(), nullptr);
  view.show();
  EXPECT_EQ(view.selection(), tab.store.activeID());
  ASSERT_NE(view.editor(), nullptr);
  EXPECT_EQ(view.editor()->nameField().text(), "Atelier");
  EXPECT_FALSE(view.removeButton().isEnabled());
  EXPECT_EQ(view.profileList().selectedItems().size(), 1);
}

TEST(PrintSettings, NewProfileCopiesTheActiveOneWithoutItsCalibration) {
  Tab tab;
  tab.store.applyCalibration(tab.store.activeID(), std::nullopt, Millimeters(0.2));
  PrintSettings& view = tab.make();
  QTest::mouseClick(&view.newButton(), Qt::LeftButton);
  ASSERT_EQ(tab.store.profiles().size(), 2);
  const NamedPrintProfile copy = tab.store.profiles().last();
  EXPECT_EQ(copy.name, "Atelier (copie)");
  EXPECT_EQ(view.selection(), copy.id);
  EXPECT_EQ(tab.store.activeID(), copy.id);
  ASSERT_NE(view.editor(), nullptr);
  EXPECT_EQ(view.editor()->calibrationLabel().text(), "Jamais calibré");
  EXPECT_TRUE(view.removeButton().isEnabled());
}

TEST(PrintSettings, ConfirmedRemovalSelectsTheDefaultAfterwards) {
  for (const bool removeDefault : {true, false}) {
    Tab tab(2);
    const QUuid first = tab.store.profiles().at(0).id;
    const QUuid second = tab.store.profiles().at(1).id;
    PrintSettings& view = tab.show();
    view.select(removeDefault ? first : second);
    view.confirmRemoval();
    QMessageBox* dialog = view.removalConfirmation();
    ASSERT_NE(dialog, nullptr);
    QAbstractButton* confirm = nullptr;
    for (QAbstractButton* button : dialog->buttons()) {
      if (button->text() == "Supprimer") confirm = button;
    }
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(tab.store.profiles().size(), 2) << "nothing goes before the confirmation";
    confirm->click();
    ASSERT_EQ(tab.store.profiles().size(), 1);
    EXPECT_EQ(tab.store.defaultID(), removeDefault ? second : first);
    EXPECT_EQ(view.selection(), tab.store.defaultID());
    EXPECT_FALSE(view.removeButton().isEnabled());
    Tab::deleteClosedDialogs();
  }
}

TEST(PrintSettings, RemovalWithNothingSelectedNamesNoOneAndRemovesNothing) {
  Tab tab(2);
  PrintSettings& view = tab.make();
  view.confirmRemoval();
  QMessageBox* dialog = view.removalConfirmation();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->text(), "Supprimer le profil «  » ?");
  EXPECT_EQ(dialog->informativeText(), "Ses réglages et sa calibration seront perdus.");
  view.removeSelected();
  EXPECT_EQ(tab.store.profiles().size(), 2);
  EXPECT_EQ(view.selection(), tab.store.defaultID());
  dialog->reject();
  Tab::deleteClosedDialogs();
}

TEST(PrintSettings, AReceivedProfileIsAddedUnderAFreeNameWithItsDate) {
  Tab tab;
  const QUuid active = tab.store.activeID();
  const QUuid byDefault = tab.store.defaultID();
  const fs::path file = tab.writeFile(
      "Atelier.zeltoprofile",
      documentBytes(PrintProfileDocument("Atelier", PrintProfile::standard(), twelfthOfJanuary, "Zelto 1.0")));
  PrintSettings& view = tab.show();
  view.importProfile(file);
  ASSERT_EQ(tab.store.profiles().size(), 2);
  const NamedPrintProfile received = tab.store.profiles().last();
  EXPECT_EQ(received.name, "Atelier (reçu)");
  EXPECT_EQ(received.calibratedAt, twelfthOfJanuary);
  EXPECT_EQ(view.selection(), received.id);
  EXPECT_EQ(tab.store.activeID(), active);
  EXPECT_EQ(tab.store.defaultID(), byDefault);
  EXPECT_EQ(tab.rowNames(), QStringList({"Atelier", "Atelier (reçu)"}));
  ASSERT_NE(view.editor(), nullptr);
  EXPECT_EQ(view.editor()->calibrationLabel().text(), "Calibré le 12 janv. 2025");
}

TEST(PrintSettings, AFileThatHoldsNoProfileChangesNothingAndSaysWhy) {
  Tab tab;
  QJsonObject newer = QJsonDocument::fromJson(documentBytes(PrintProfileDocument("Neuf", PrintProfile::standard(),
                                                                                 std::nullopt, "Zelto 9")))
                          .object();
  newer["version"] = 99;
  fs::create_directory(tab.path("folder.zeltoprofile"));
  const std::pair<fs::path, QString> cases[] = {
      {tab.writeFile("other.zeltoprofile", R"({"format":"io.example.other","version":1})"),
       "Ce fichier n’est pas un profil d’impression Zelto."},
      {tab.writeFile("newer.zeltoprofile", QJsonDocument(newer).toJson()),
       "Ce profil vient d’une version plus récente de Zelto."},
      {tab.writeFile("broken.zeltoprofile", "{\"format\":"), "Ce fichier n’est pas un profil d’impression Zelto."},
      {tab.writeFile("hollow.zeltoprofile", R"({"format":"io.zelto.zelto.profile","version":1})"),
       "Ce profil d’impression est incomplet ou abîmé."},
      {tab.writeFile("huge.zeltoprofile", QByteArray(2 * 1024 * 1024, ' ')),
       "Ce fichier n’est pas un profil d’impression Zelto."},
      {tab.path("folder.zeltoprofile"), "Impossible de lire ce fichier : ce n’est pas un fichier ordinaire."},
      {tab.path("missing.zeltoprofile"), "Impossible de lire ce fichier : il est introuvable."},
  };
  PrintSettings& view = tab.show();
  const auto selected = view.selection();
  for (const auto& [file, reason] : cases) {
    view.importProfile(file);
    EXPECT_EQ(tab.store.profiles().size(), 1) << file;
    EXPECT_EQ(view.selection(), selected);
    ASSERT_NE(view.importWarning(), nullptr) << file;
    EXPECT_EQ(view.importWarning()->windowTitle(), "Importer un profil");
    EXPECT_TRUE(view.importWarning()->text().startsWith(reason)) << file << view.importWarning()->text().toStdString();
  }
  view.importWarning()->accept();
  Tab::deleteClosedDialogs();
  EXPECT_TRUE(view.findChildren<QMessageBox*>().isEmpty());
}

TEST(PrintSettings, EveryKeystrokeRenamesTheProfileEvenToNothing) {
  Tab tab;
  PrintSettings& view = tab.show();
  QLineEdit& field = view.editor()->nameField();
  field.selectAll();
  QTest::keyClick(&field, Qt::Key_Backspace);
  EXPECT_EQ(tab.store.profile(tab.store.activeID())->name, "");
  QTest::keyClicks(&field, "P");
  EXPECT_EQ(tab.store.profile(tab.store.activeID())->name, "P");
  QTest::keyClicks(&field, "2");
  EXPECT_EQ(tab.store.profile(tab.store.activeID())->name, "P2");
  EXPECT_EQ(tab.rowNames(), QStringList({"P2"}));
  EXPECT_EQ(field.text(), "P2");
}

TEST(PrintSettings, MakingAProfileTheDefaultMovesTheMarkerAndTheBadge) {
  Tab tab(2);
  const QUuid other = tab.store.profiles().at(1).id;
  PrintSettings& view = tab.show();
  view.select(other);
  ASSERT_NE(view.editor(), nullptr);
  EXPECT_TRUE(view.editor()->makeDefaultButton().isVisible());
  EXPECT_FALSE(view.editor()->defaultBadge().isVisible());
  EXPECT_NE(view.row(0)->defaultLabel(), nullptr);
  QTest::mouseClick(&view.editor()->makeDefaultButton(), Qt::LeftButton);
  EXPECT_EQ(tab.store.defaultID(), other);
  EXPECT_EQ(view.row(0)->defaultLabel(), nullptr);
  ASSERT_NE(view.row(1)->defaultLabel(), nullptr);
  EXPECT_EQ(view.row(1)->defaultLabel()->text(), "Par défaut");
  EXPECT_FALSE(view.editor()->makeDefaultButton().isVisible());
  EXPECT_TRUE(view.editor()->defaultBadge().isVisible());
  EXPECT_EQ(view.editor()->defaultBadge().text(), "Profil par défaut");
  EXPECT_EQ(view.editor()->defaultBadge().level(), StatusLevel::ok);
}

TEST(PrintSettings, ClearingTheSelectionLeavesOnlyNewAndImport) {
  Tab tab;
  PrintSettings& view = tab.show();
  ASSERT_TRUE(view.shareButton().isVisible());
  view.profileList().clearSelection();
  EXPECT_EQ(view.selection(), std::nullopt);
  EXPECT_EQ(view.editor(), nullptr);
  EXPECT_FALSE(view.shareButton().isVisible());
  EXPECT_TRUE(view.newButton().isVisible());
  EXPECT_TRUE(view.importButton().isVisible());
}

TEST(PrintSettings, BarButtonsShowTheirSymbolAndSayWhatTheyDo) {
  Tab tab;
  PrintSettings& view = tab.show();
  struct Row {
    QToolButton* button;
    QString name;
    QString help;
  };
  const Row rows[] = {
      {&view.newButton(), "Nouveau profil", "Nouveau profil, copie du profil sélectionné"},
      {&view.removeButton(), "Supprimer le profil", "Supprimer le profil sélectionné"},
      {&view.shareButton(), "Partager le profil",
       "Enregistrer le profil sélectionné, avec sa calibration, dans un fichier .zeltoprofile à envoyer"},
      {&view.importButton(), "Importer un profil", "Ajouter un profil reçu (.zeltoprofile)"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.button->accessibleName(), row.name);
    EXPECT_EQ(row.button->toolTip(), row.help);
    EXPECT_EQ(row.button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_FALSE(row.button->icon().isNull());
  }
  for (const char* symbol : {"plus", "minus", "square.and.arrow.up", "square.and.arrow.down"}) {
    EXPECT_TRUE(SymbolIcon::hasGlyph(symbol)) << symbol;
  }
  EXPECT_EQ(view.profileList().width(), view.profileList().minimumWidth());
  EXPECT_GE(view.profileList().height(), 190);
}

TEST(PrintSettings, SharingSavesTheProfileWithItsCalibration) {
  Tab tab;
  tab.store.applyCalibration(tab.store.activeID(), std::nullopt, Millimeters(0.15));
  PrintSettings& view = tab.show();
  view.shareSelected();
  ASSERT_NE(view.shareDialog(), nullptr);
  EXPECT_TRUE(view.shareDialog()->selectedFiles().value(0).endsWith("/Atelier.zeltoprofile"));
  view.shareDialog()->reject();

  const fs::path file = tab.path("Atelier.zeltoprofile");
  ASSERT_TRUE(view.saveProfile(tab.store.activeID(), file));
  std::ifstream stream(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), {}};
  EXPECT_EQ(PrintProfileDocument::read(bytes), tab.store.document(tab.store.activeID()));
  EXPECT_EQ(view.saveWarning(), nullptr);
}

TEST(PrintSettings, AFailedSaveSaysSo) {
  Tab tab;
  const fs::path regular = tab.writeFile("plain", "x");
  PrintSettings& view = tab.show();
  EXPECT_FALSE(view.saveProfile(tab.store.activeID(), regular / "Atelier.zeltoprofile"));
  ASSERT_NE(view.saveWarning(), nullptr);
  EXPECT_TRUE(view.saveWarning()->text().startsWith("L’enregistrement a échoué : "))
      << view.saveWarning()->text().toStdString();
  view.saveWarning()->accept();
  Tab::deleteClosedDialogs();
}

TEST(PrintSettings, CalibratingOpensTheAssistantForThatProfile) {
  Tab tab(2);
  const QUuid other = tab.store.profiles().at(1).id;
  PrintSettings& view = tab.show();
  view.calibrate(other);
  ASSERT_NE(view.calibrationSheet(), nullptr);
  EXPECT_EQ(view.calibrationSheet()->profile().id, other);
  EXPECT_TRUE(view.calibrationSheet()->isModal() || view.calibrationSheet()->windowModality() != Qt::NonModal);
  view.calibrationSheet()->reject();
  Tab::deleteClosedDialogs();
}

// The editor's form writes into the store and its "Calibrer…" opens the assistant for that profile.
TEST(PrintSettings, TheEditorsFormEditsAndCalibratesTheSelectedProfile) {
  Tab tab(2);
  PrintSettings& view = tab.show();
  ASSERT_NE(view.editor(), nullptr);
  const QUuid selected = view.editor()->id();
  auto* calibrate = view.editor()->form().findChild<QPushButton*>("zelto.calibrate");
  ASSERT_NE(calibrate, nullptr);
  QTest::mouseClick(calibrate, Qt::LeftButton);
  ASSERT_NE(view.calibrationSheet(), nullptr);
  EXPECT_EQ(view.calibrationSheet()->profile().id, selected);
  view.calibrationSheet()->reject();
  Tab::deleteClosedDialogs();

  QLineEdit* fit = view.editor()->form().lengthField(ProfileLength::fitClearance);
  fit->selectAll();
  QTest::keyClicks(fit, "0,35");
  QTest::keyClick(fit, Qt::Key_Return);
  EXPECT_NEAR(tab.store.profile(selected)->settings.fitClearance.value, 0.35, 1e-12);
}

TEST(PrintSettings, CalibrationLineUsesTheLocalesAbbreviatedDate) {
  EXPECT_EQ(calibrationLine(std::nullopt), "Jamais calibré");
  EXPECT_EQ(calibrationLine(twelfthOfJanuary, QLocale("fr_FR")), "Calibré le 12 janv. 2025");
  EXPECT_EQ(calibrationLine(twelfthOfJanuary, QLocale("en_US")), "Calibré le Jan 12, 2025");
}

}  // namespace zelto::printSettingsTests
