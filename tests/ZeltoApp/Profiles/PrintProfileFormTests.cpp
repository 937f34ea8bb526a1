#include "ZeltoApp/Profiles/PrintProfileForm.hpp"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ZeltoDesignSystem/InspectorRow.hpp"
#include "ZeltoDesignSystem/ParameterRow.hpp"

namespace zelto::printProfileFormTests {

// A host that keeps the settings and counts the writes.
struct Host {
  PrintProfile profile = PrintProfile::standard();
  int writes = 0;
  int calibrations = 0;
  PrintProfileForm form{{[this] { return profile; },
                         [this](const PrintProfile& changed) {
                           profile = changed;
                           ++writes;
                         }},
                        [this] { ++calibrations; },
                        DisplayUnit::millimeters};

  explicit Host(PrintProfile start = PrintProfile::standard()) {
    profile = start;
    form.refresh();
  }

  void type(ProfileLength length, const QString& text) {
    QLineEdit* field = form.lengthField(length);
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
  }

  void chooseNozzle(int index) {
    form.nozzleChoice()->setCurrentIndex(index);
    emit form.nozzleChoice()->activated(index);
  }
};

PrintProfile withNozzle(double nozzle) {
  PrintProfile profile = PrintProfile::standard();
  profile.nozzleDiameter = Millimeters(nozzle);
  return profile;
}

struct TypingCase {
  ProfileLength length;
  const char* typed;
  double stored;
};

TEST(PrintProfileFormTests, CommittedLengthsAreClampedIntoTheirRowsRange) {
  const TypingCase cases[] = {
      {ProfileLength::bedWidth, "1200", 1000},         {ProfileLength::bedWidth, "10", 50},
      {ProfileLength::bedDepth, "300", 300},           {ProfileLength::holeCompensation, "-1", -0.5},
      {ProfileLength::holeCompensation, "0,25", 0.25}, {ProfileLength::layerHeight, "0,5", 0.32},
      {ProfileLength::layerHeight, "0,01", 0.04},      {ProfileLength::fitClearance, "3", 1},
      {ProfileLength::edgeRadius, "1,2", 1.2},
  };
  for (const TypingCase& test : cases) {
    SCOPED_TRACE(std::string(profileLengthLabel(test.length)) + " ← " + test.typed);
    Host host;
    host.type(test.length, QString::fromUtf8(test.typed));
    EXPECT_EQ(host.writes, 1);
    EXPECT_DOUBLE_EQ(profileLengthValue(test.length, host.profile), test.stored);
    // Every other setting is written back as it was.
    EXPECT_EQ(host.profile,
              withProfileLength(PrintProfile::standard(), test.length, profileLengthValue(test.length, host.profile)));
  }
}

TEST(PrintProfileFormTests, TextThatIsNoFiniteNumberWritesNothing) {
  for (ProfileLength length : allProfileLengths) {
    Host host;
    host.type(length, "inf");
    EXPECT_EQ(host.writes, 0) << profileLengthLabel(length);
    EXPECT_EQ(host.profile, PrintProfile::standard());
    EXPECT_EQ(host.form.lengthField(length)->text().toStdString(),
              lengthFieldText(profileLengthValue(length, PrintProfile::standard()), "fr_FR"));
  }
}

TEST(PrintProfileFormTests, ANewNozzleClampsTheLayerHeightOnlyWhenThatRowIsEdited) {
  PrintProfile start = withNozzle(0.8);
  start.layerHeight = Millimeters(0.5);
  Host host(start);
  host.chooseNozzle(0);
  EXPECT_EQ(host.profile.nozzleDiameter.value, 0.2);
  EXPECT_EQ(host.profile.layerHeight.value, 0.5);
  EXPECT_EQ(host.form.lengthField(ProfileLength::layerHeight)->text(), "0,5");
  EXPECT_EQ(host.form.lengthField(ProfileLength::layerHeight)->toolTip(), "De 0 à 0,2");
  host.type(ProfileLength::layerHeight, "0,3");
  EXPECT_DOUBLE_EQ(host.profile.layerHeight.value, 0.16);
}

TEST(PrintProfileFormTests, ValuesFromElsewhereAreShownAndKeptUntilTheirRowIsCommitted) {
  PrintProfile received = withNozzle(0.5);
  received.fitClearance = Millimeters(1.5);
  Host host(received);
  EXPECT_EQ(host.form.nozzleChoice()->currentIndex(), -1);
  EXPECT_EQ(host.form.lengthField(ProfileLength::fitClearance)->text(), "1,5");

  // Leaving the field untouched and editing other settings keeps both.
  emit host.form.lengthField(ProfileLength::fitClearance)->editingFinished();
  host.type(ProfileLength::edgeRadius, "1");
  host.form.supportFreeBox()->click();
  EXPECT_EQ(host.writes, 2);
  EXPECT_EQ(host.profile.nozzleDiameter.value, 0.5);
  EXPECT_EQ(host.profile.fitClearance.value, 1.5);
  EXPECT_FALSE(host.profile.supportFree);

  host.type(ProfileLength::fitClearance, "1,5");
  EXPECT_EQ(host.profile.fitClearance.value, 1);
  EXPECT_EQ(host.profile.nozzleDiameter.value, 0.5);
}

TEST(PrintProfileFormTests, AnInvertedLayerRangeStaysUsable) {
  Host host(withNozzle(0.01));
  EXPECT_EQ(host.form.lengthField(ProfileLength::layerHeight)->toolTip(), "De 0 à 0");
  host.type(ProfileLength::layerHeight, "0,2");
  EXPECT_DOUBLE_EQ(host.profile.layerHeight.value, 0.04);
}

TEST(PrintProfileFormTests, ChoicesAndCheckboxesWriteOneSettingEach) {
  Host host;
  host.form.materialChoice()->setCurrentIndex(3);
  emit host.form.materialChoice()->activated(3);
  EXPECT_EQ(host.profile.material, Material::tpu);
  host.form.polyholesBox()->click();
  EXPECT_EQ(host.profile.polyholes, !PrintProfile::standard().polyholes);
  PrintProfile expected = PrintProfile::standard();
  expected.material = Material::tpu;
  expected.polyholes = !expected.polyholes;
  EXPECT_EQ(host.profile, expected);
  EXPECT_EQ(host.writes, 2);
  // Showing a value written elsewhere writes nothing back.
  host.profile.material = Material::abs;
  host.profile.supportFree = !host.profile.supportFree;
  host.form.refresh();
  EXPECT_EQ(host.form.materialChoice()->currentText(), "ABS");
  EXPECT_EQ(host.form.supportFreeBox()->isChecked(), host.profile.supportFree);
  EXPECT_EQ(host.writes, 2);
}

TEST(PrintProfileFormTests, CalibrateRunsTheActionOnceAndChangesNothing) {
  Host host;
  EXPECT_EQ(host.form.calibrateButton()->objectName(), "zelto.calibrate");
  EXPECT_EQ(host.form.calibrateButton()->text(), "Calibrer…");
  host.form.calibrateButton()->click();
  EXPECT_EQ(host.calibrations, 1);
  EXPECT_EQ(host.writes, 0);
  EXPECT_EQ(host.profile, PrintProfile::standard());
}

TEST(PrintProfileFormTests, LabelsHelpAndUnits) {
  Host host;
  QStringList labels;
  for (ProfileLength length : allProfileLengths) labels << host.form.lengthRow(length)->labelText();
  EXPECT_EQ(labels, (QStringList{"Hauteur de couche", "Jeu d'emboîtement", "Chanfrein du bas", "Largeur du plateau (X)",
                                 "Profondeur du plateau (Y)", "Compensation des trous"}));
  QStringList headers;
  for (const PanelSectionHeader* header : host.form.findChildren<PanelSectionHeader*>()) headers << header->title();
  EXPECT_EQ(headers, (QStringList{"Profil d'impression", "Plateau de l'imprimante", "Précision des trous"}));
  EXPECT_EQ(host.form.lengthField(ProfileLength::edgeRadius)->toolTip(), "De 0 à 5");
  EXPECT_EQ(host.form.lengthField(ProfileLength::holeCompensation)->toolTip(), "De -0,5 à 0,5");
  EXPECT_EQ(host.form.supportFreeBox()->text(), "Sans support (surplombs à 45°)");
  EXPECT_EQ(host.form.polyholesBox()->text(), "Trous polygonaux corrigés (polyholes)");
  EXPECT_EQ(host.form.bedGroup()->toolTip(),
            "Surface utile du plateau : la vue 3D la montre, et une pièce qui la dépasse est signalée.");

  host.form.setDisplayUnit(DisplayUnit::inches);
  QStringList nozzles;
  for (int index = 0; index < host.form.nozzleChoice()->count(); ++index) {
    nozzles << host.form.nozzleChoice()->itemText(index);
  }
  EXPECT_EQ(nozzles, (QStringList{"0,008 in", "0,016 in", "0,024 in", "0,031 in"}));
  EXPECT_EQ(host.form.nozzleChoice()->currentIndex(), 1);
  for (ProfileLength length : allProfileLengths) {
    const auto* unitField = qobject_cast<const UnitField*>(host.form.lengthRow(length)->content());
    ASSERT_NE(unitField, nullptr);
    const auto* unit = qobject_cast<const QLabel*>(unitField->accessory());
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->text(), "mm");
  }
}

}  // namespace zelto::printProfileFormTests
