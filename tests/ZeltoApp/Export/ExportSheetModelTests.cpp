#include "ZeltoApp/Export/ExportSheetModel.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QSignalSpy>
#include <QTest>

#include "QtSupport/TestApplication.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Support/ExportSources.hpp"
#include "ZeltoApp/Support/RecordingDesktopApplications.hpp"
#include "ZeltoFoundation/Support/PartTitleStems.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace zelto::exportSheetModelTests {

namespace fs = std::filesystem;
using testing::RecordingDesktopApplications;

PrintFinding finding(PrintFinding::Level level, const char* title, const char* solution) {
  return PrintFinding{PrintFinding::Kind::overhang, level, title, solution, {}};
}

class ExportSheetModelTests : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(testApplication::homeFolder().toStdString()) /
              ("sheet-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder_);
    std::ofstream(folder_ / "chosen-slicer") << "#!/bin/sh\n";
    desktop_.defaults["model/3mf"] = RecordingDesktopApplications::named("PrusaSlicer");
    desktop_.defaults["model/stl"] = RecordingDesktopApplications::named("Visionneuse");
    desktop_.defaults["application/pdf"] = RecordingDesktopApplications::named("Lecteur PDF");
    desktop_.chosen[folder_ / "chosen-slicer"] = RecordingDesktopApplications::named("Choisi");
  }

  void chooseSlicer() {
    defaults_.setString("slicer.application", QString::fromStdString((folder_ / "chosen-slicer").string()));
  }
  void installDruvel() {
    desktop_.installed[std::string(druvelDesktopId)] = RecordingDesktopApplications::named("Druvel");
  }

  // Waits for the build to end, as the user's thread does.
  static void waitForBuild(const ExportSheetModel& model) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isBuilding(); }, 60000));
  }

  fs::path folder_;
  MemoryUserDefaults defaults_;
  RecordingDesktopApplications desktop_;
};

TEST_F(ExportSheetModelTests, SavedFilesAreHandedOnAsChosen) {
  struct Row {
    const char* name;
    ExportFormat format;
    bool opensSlicer, addsToDruvel, druvelInstalled, chosenSlicer;
    const char* saved;
    std::vector<std::string> calls;  // with "<file>" for the saved path
  };
  const Row rows[] = {
      {"3MF in the chosen slicer", ExportFormat::threeMF, true, false, false, true, "x.3mf", {"open Choisi <file>"}},
      {"3MF without a chosen slicer", ExportFormat::threeMF, true, false, false, false, "x.3mf", {"default <file>"}},
      {"STL never in the chosen slicer", ExportFormat::stl, true, false, false, true, "x.stl", {"default <file>"}},
      {"a drawing always opens, never in Druvel",
       ExportFormat::drawing,
       false,
       true,
       true,
       true,
       "x.pdf",
       {"default <file>"}},
      {"3MF saved under another name", ExportFormat::threeMF, true, false, false, true, "x.bin", {"default <file>"}},
      {"Druvel missing", ExportFormat::threeMF, false, true, false, true, "x.3mf", {}},
      {"Druvel alone", ExportFormat::threeMF, false, true, true, true, "x.3mf", {"open Druvel <file>"}},
      {"slicer and Druvel",
       ExportFormat::stl,
       true,
       true,
       true,
       false,
       "x.stl",
       {"default <file>", "open Druvel <file>"}},
      {"nothing", ExportFormat::stl, false, false, true, true, "x.stl", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    desktop_.calls.clear();
    desktop_.installed.clear();
    defaults_.remove("slicer.application");
    if (row.druvelInstalled) installDruvel();
    if (row.chosenSlicer) chooseSlicer();
    ExportSheetModel model(testing::boxSource("Bac"), "résumé", defaults_, desktop_);
    model.setFormat(row.format);
    model.setOpensSlicer(row.opensSlicer);
    model.setAddsToDruvel(row.addsToDruvel);
    QSignalSpy closed(&model, &ExportSheetModel::closeRequested);
    const fs::path saved = folder_ / row.saved;
    model.finishExport(saved);
    std::vector<std::string> expected;
    for (std::string call : row.calls) {
      expected.push_back(call.replace(call.find("<file>"), 6, saved.string()));
    }
    EXPECT_EQ(desktop_.calls, expected);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(model.failure());
  }
}

TEST_F(ExportSheetModelTests, TextsOfTheSheet) {
  ExportSheetModel model(testing::boxSource("Bac"), "10 × 20 × 30 mm · 6,0 cm³", defaults_, desktop_);
  EXPECT_EQ(model.headerText(), "Exporter « Bac »");
  EXPECT_EQ(model.summary(), "10 × 20 × 30 mm · 6,0 cm³");
  EXPECT_EQ(model.slicerToggleText(), "Ouvrir dans le trancheur par défaut (PrusaSlicer)");
  EXPECT_EQ(ExportSheetModel::druvelToggleText(), "Ajouter à Druvel");
  EXPECT_EQ(ExportSheetModel::druvelHelpText(),
            "Druvel catalogue le fichier là où vous l’enregistrez ; gardez-le dans un dossier durable.");
  EXPECT_EQ(ExportSheetModel::fixedOrientationText(), "Telle qu’affichée (conseillée)");

  struct Row {
    std::vector<PrintFinding> findings;
    StatusLevel level;
    QString title, solution;
    std::optional<QString> more;
  };
  const PrintFinding first = finding(PrintFinding::Level::blocking, "Trop grand", "Réduisez la pièce.");
  const PrintFinding other = finding(PrintFinding::Level::info, "Autre", "Rien.");
  const Row rows[] = {
      {{}, StatusLevel::ok, "Aucun problème d’impression détecté.", "", std::nullopt},
      {{first}, StatusLevel::blocking, "Trop grand", "Réduisez la pièce.", std::nullopt},
      {{first, other},
       StatusLevel::blocking,
       "Trop grand",
       "Réduisez la pièce.",
       "Et 1 autre constat dans la barre d’état."},
      {{first, other, other},
       StatusLevel::blocking,
       "Trop grand",
       "Réduisez la pièce.",
       "Et 2 autres constats dans la barre d’état."},
      {{finding(PrintFinding::Level::warning, "Surplomb", "Tournez-la."), other},
       StatusLevel::warning,
       "Surplomb",
       "Tournez-la.",
       "Et 1 autre constat dans la barre d’état."},
  };
  for (const Row& row : rows) {
    PrintReport report;
    report.findings = row.findings;
    const ExportSheetModel withFindings(testing::boxSource("Bac", report), "", defaults_, desktop_);
    const ExportSheetModel::Printability printability = withFindings.printability();
    EXPECT_EQ(printability.level, row.level);
    EXPECT_EQ(printability.title, row.title);
    EXPECT_EQ(printability.solution, row.solution);
    EXPECT_EQ(printability.moreFindings, row.more);
  }
}

// The save panel proposes the name every way out gives the part.
TEST_F(ExportSheetModelTests, TheProposedNameFollowsTheRuleOfEveryPartName) {
  for (const testing::PartTitleStem& row : testing::partTitleStems()) {
    const ExportSheetModel model(testing::boxSource(row.title), "", defaults_, desktop_);
    EXPECT_EQ(model.defaultFileName(), QString::fromStdString(row.stem)) << row.title;
  }
}

TEST_F(ExportSheetModelTests, TheOrientationIsOfferedOnlyForAnotherFace) {
  const std::pair<PrintReport, bool> rows[] = {
      {PrintReport{}, false}, {testing::suggesting(90, 0, true), false}, {testing::suggesting(90, 0), true}};
  for (const auto& [report, offered] : rows) {
    ExportSheetModel model(testing::boxSource("Bac", report), "", defaults_, desktop_);
    EXPECT_EQ(model.offersOrientationChoice(), offered);
    EXPECT_EQ(model.orientation(), ExportOrientation::suggested);
  }
}

TEST_F(ExportSheetModelTests, WhatEachFormatShows) {
  installDruvel();
  chooseSlicer();
  ExportSheetModel model(testing::boxSource("Bac"), "", defaults_, desktop_);
  EXPECT_TRUE(model.unitEnabled());
  EXPECT_TRUE(model.includesDesignEnabled());
  EXPECT_EQ(model.slicerToggleText(), "Ouvrir dans le trancheur par défaut (Choisi)");
  EXPECT_TRUE(model.showsDruvelToggle());

  model.setFormat(ExportFormat::stl);
  EXPECT_TRUE(model.unitEnabled());
  EXPECT_FALSE(model.includesDesignEnabled());
  EXPECT_EQ(model.slicerToggleText(), "Ouvrir dans le trancheur par défaut (Visionneuse)");
  EXPECT_TRUE(model.showsDruvelToggle());

  model.setFormat(ExportFormat::drawing);
  EXPECT_FALSE(model.unitEnabled());
  EXPECT_FALSE(model.includesDesignEnabled());
  EXPECT_FALSE(model.slicerToggleText());
  EXPECT_FALSE(model.showsDruvelToggle());

  // Without an application for the format the toggle is hidden.
  desktop_.defaults.erase("model/stl");
  model.setFormat(ExportFormat::stl);
  EXPECT_FALSE(model.slicerToggleText());
  // Drawing the sheet again does not look anything up.
  const int lookUps = desktop_.lookUps;
  for (int repaint = 0; repaint < 5; ++repaint) {
    model.slicerToggleText();
    model.showsDruvelToggle();
  }
  EXPECT_EQ(desktop_.lookUps, lookUps);
}

TEST_F(ExportSheetModelTests, ChoicesAreKeptFromOneSheetToTheNext) {
  {
    const ExportSheetModel fresh(testing::boxSource("Bac"), "", defaults_, desktop_);
    EXPECT_EQ(fresh.format(), ExportFormat::threeMF);
    EXPECT_EQ(fresh.unit(), LengthUnit::millimeters);
    EXPECT_TRUE(fresh.includesDesign());
    EXPECT_FALSE(fresh.opensSlicer());
    EXPECT_FALSE(fresh.addsToDruvel());
  }
  const std::pair<const char*, const char*> unreadable[] = {
      {"export.format", "3MF"}, {"export.format", "pdf"}, {"export.unit", "mm"}, {"export.includesDesign", "1"}};
  for (const auto& [key, text] : unreadable) {
    defaults_.setString(key, text);
  }
  {
    const ExportSheetModel stored(testing::boxSource("Bac"), "", defaults_, desktop_);
    EXPECT_EQ(stored.format(), ExportFormat::threeMF);
    EXPECT_EQ(stored.unit(), LengthUnit::millimeters);
    EXPECT_TRUE(stored.includesDesign());
  }
  {
    ExportSheetModel first(testing::boxSource("Bac"), "", defaults_, desktop_);
    first.setFormat(ExportFormat::drawing);
    first.setUnit(LengthUnit::inches);
    first.setIncludesDesign(false);
    first.setOpensSlicer(true);
    first.setAddsToDruvel(true);
    first.setOrientation(ExportOrientation::asDisplayed);
    EXPECT_EQ(defaults_.string("export.format"), "drawing");
    EXPECT_EQ(defaults_.string("export.unit"), "inches");
  }
  const ExportSheetModel second(testing::boxSource("Bac"), "", defaults_, desktop_);
  EXPECT_EQ(second.format(), ExportFormat::drawing);
  EXPECT_EQ(second.unit(), LengthUnit::inches);
  EXPECT_FALSE(second.includesDesign());
  EXPECT_TRUE(second.opensSlicer());
  EXPECT_TRUE(second.addsToDruvel());
  EXPECT_EQ(second.orientation(), ExportOrientation::suggested);
}

TEST_F(ExportSheetModelTests, OneBuildAtATimeGivesTheFile) {
  const ExportSource source = testing::boxSource("Bac", testing::suggesting(90, 0));
  ExportSheetModel model(source, "", defaults_, desktop_);
  model.setFormat(ExportFormat::stl);
  model.setUnit(LengthUnit::inches);
  QSignalSpy saving(&model, &ExportSheetModel::saveRequested);
  model.export_();
  EXPECT_TRUE(model.isBuilding());
  model.export_();
  waitForBuild(model);
  QCoreApplication::processEvents();
  EXPECT_EQ(saving.count(), 1);
  EXPECT_TRUE(model.isSaving());
  ASSERT_TRUE(model.file());
  EXPECT_EQ(model.file()->data,
            source.data({ExportFormat::stl, ExportOrientation::suggested, LengthUnit::inches, true}));

  model.save(folder_ / "Bac.stl");
  EXPECT_FALSE(model.isSaving());
  std::ifstream stream(folder_ / "Bac.stl", std::ios::binary);
  const std::vector<std::uint8_t> written((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, source.data({ExportFormat::stl, ExportOrientation::suggested, LengthUnit::inches, true}));
}

TEST_F(ExportSheetModelTests, TheSavedFileKeepsTheFormatItWasBuiltIn) {
  installDruvel();
  ExportSheetModel model(testing::boxSource("Bac"), "", defaults_, desktop_);
  model.setFormat(ExportFormat::drawing);
  model.setAddsToDruvel(true);
  model.export_();
  model.setFormat(ExportFormat::threeMF);
  waitForBuild(model);
  EXPECT_EQ(model.fileFormat(), ExportFormat::drawing);
  ASSERT_TRUE(model.file());
  EXPECT_EQ(std::string(model.file()->data.begin(), model.file()->data.begin() + 5), "%PDF-");
  const fs::path saved = folder_ / "Bac.pdf";
  model.save(saved);
  // Saved as a drawing: opened, never handed to Druvel.
  EXPECT_THAT(desktop_.calls, ::testing::ElementsAre("default " + saved.string()));
}

TEST_F(ExportSheetModelTests, FailuresAreShownAndTheSheetStays) {
  ExportSource open = testing::boxSource("Ouvert", testing::suggesting(90, 0));
  open.mesh.triangles.pop_back();
  std::string description;
  try {
    Solid solid(open.mesh);
    ADD_FAILURE() << "an open mesh became a solid";
  } catch (const GeometryError& error) {
    description = error.description();
  }
  ExportSheetModel failing(open, "", defaults_, desktop_);
  QSignalSpy saving(&failing, &ExportSheetModel::saveRequested);
  failing.export_();
  waitForBuild(failing);
  EXPECT_EQ(failing.failure(), QString::fromStdString("Export impossible : " + description));
  EXPECT_EQ(saving.count(), 0);
  EXPECT_FALSE(failing.isBuilding());
  // The text stays until the next press, which clears it.
  failing.setOrientation(ExportOrientation::asDisplayed);
  EXPECT_TRUE(failing.failure());
  failing.export_();
  EXPECT_FALSE(failing.failure());
  waitForBuild(failing);
  QCoreApplication::processEvents();
  EXPECT_EQ(saving.count(), 1);

  ExportSource empty = testing::boxSource("Vide");
  empty.mesh = Mesh{};
  ExportSheetModel drawing(empty, "", defaults_, desktop_);
  drawing.setFormat(ExportFormat::drawing);
  drawing.export_();
  waitForBuild(drawing);
  EXPECT_EQ(drawing.failure(), "Export impossible : la pièce est vide.");

  ExportSheetModel saved(testing::boxSource("Bac"), "", defaults_, desktop_);
  QSignalSpy closed(&saved, &ExportSheetModel::closeRequested);
  saved.export_();
  waitForBuild(saved);
  std::ofstream(folder_ / "plain") << "x";
  const fs::path impossible = folder_ / "plain" / "Bac.3mf";
  saved.save(impossible);
  EXPECT_EQ(saved.failure(), QString::fromStdString("Impossible d’écrire « " + impossible.string() + " » : « " +
                                                    impossible.parent_path().string() + " » n’est pas un dossier."));
  EXPECT_EQ(closed.count(), 0);
  EXPECT_TRUE(desktop_.calls.empty());
}

}  // namespace zelto::exportSheetModelTests
