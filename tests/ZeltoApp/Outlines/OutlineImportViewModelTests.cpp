#include "ZeltoApp/Outlines/OutlineImportViewModel.hpp"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ZeltoApp/Support/OutlineFixtures.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoImport/ProfileImportError.hpp"
#include "ZeltoImport/ProfileImporter.hpp"
#include "ZeltoTemplates/Recipes/RecipeInterpreter.hpp"

namespace zelto::outlineImportViewModelTests {

using outlineFixtures::fixture;
using Operation = OutlineRecipe::Operation;

// Coordinates read from decimal text and volumes of faceted solids: well within these.
constexpr double lengthTolerance = 1e-6;
constexpr double volumeTolerance = 1e-3;

std::shared_ptr<OutlineImportViewModel> model(const char* name) {
  return std::make_shared<OutlineImportViewModel>("plaque", fixture(name), ProfileFormat::dxf);
}

Profile2D::Contour square(double x, double y, double side) {
  return {{Millimeters(x), Millimeters(y)},
          {Millimeters(x + side), Millimeters(y)},
          {Millimeters(x + side), Millimeters(y + side)},
          {Millimeters(x), Millimeters(y + side)}};
}

Profile2D::Contour reversed(Profile2D::Contour contour) {
  std::reverse(contour.begin(), contour.end());
  return contour;
}

ImportedProfile injected(std::vector<Profile2D::Contour> contours) {
  ImportedProfile imported;
  imported.profile = Profile2D(std::move(contours));
  imported.format = ProfileFormat::dxf;
  return imported;
}

TEST(OutlineImportViewModelTests, AFileThatStatesItsUnitIsReadInItAndExtrudedCentred) {
  const auto plate = model("plate-mm.dxf");
  EXPECT_FALSE(plate->asksUnit());
  EXPECT_EQ(plate->imported().unit, DrawingUnit::millimeter);
  EXPECT_EQ(plate->imported().size(), (ImportedProfile::Size{20, 30}));
  EXPECT_EQ(plate->operation(), Operation::extrude);
  EXPECT_EQ(plate->height(), 5);
  EXPECT_EQ(plate->angle(), 360);
  EXPECT_FALSE(plate->failure());

  const std::optional<Recipe> recipe = plate->makeRecipe();
  ASSERT_TRUE(recipe);
  EXPECT_EQ(recipe->title, "plaque");
  const Solid solid = RecipeInterpreter::build(*recipe);
  const BoundingBox box = *solid.boundingBox();
  EXPECT_NEAR(box.min.x.value, -10, lengthTolerance);
  EXPECT_NEAR(box.max.x.value, 10, lengthTolerance);
  EXPECT_NEAR(box.min.y.value, -15, lengthTolerance);
  EXPECT_NEAR(box.max.y.value, 15, lengthTolerance);
  EXPECT_NEAR(box.min.z.value, 0, lengthTolerance);
  EXPECT_NEAR(box.max.z.value, 5, lengthTolerance);
  EXPECT_NEAR(solid.volume().value, 20 * 30 * 5, volumeTolerance);
  EXPECT_EQ(solid.genus(), 0);
}

TEST(OutlineImportViewModelTests, AFileWithoutUnitAsksForItAndIsReadAgainInEachUnitChosen) {
  const auto square = model("square-no-unit.dxf");
  EXPECT_TRUE(square->asksUnit());
  EXPECT_EQ(square->unit(), DrawingUnit::millimeter);
  EXPECT_EQ(square->imported().size(), (ImportedProfile::Size{10, 10}));

  QSignalSpy importedChanges(square.get(), &OutlineImportViewModel::importedChanged);
  QSignalSpy unitChanges(square.get(), &OutlineImportViewModel::unitChanged);
  square->setUnit(DrawingUnit::inch);
  EXPECT_EQ(square->unit(), DrawingUnit::inch);
  EXPECT_NEAR(square->imported().size().width, 254, lengthTolerance);
  EXPECT_NEAR(square->imported().size().height, 254, lengthTolerance);
  EXPECT_EQ(square->imported().unit, DrawingUnit::inch);
  square->setUnit(DrawingUnit::millimeter);
  EXPECT_EQ(square->imported().size(), (ImportedProfile::Size{10, 10}));
  EXPECT_EQ(importedChanges.count(), 2);
  // The same unit again reads the file again, to the same outline: nothing to tell.
  square->setUnit(DrawingUnit::millimeter);
  EXPECT_EQ(importedChanges.count(), 2);
  EXPECT_EQ(unitChanges.count(), 2);
  EXPECT_TRUE(square->asksUnit());
}

TEST(OutlineImportViewModelTests, AUnitThatMakesTheOutlineTooLargeKeepsTheLastOutlineAndRefusesUntilTheNextChange) {
  const auto panel = model("panel-no-unit.dxf");
  const ImportedProfile before = panel->imported();
  std::optional<ProfileImportError> expected;
  try {
    ProfileImporter::read(fixture("panel-no-unit.dxf").toStdString(), ProfileFormat::dxf, DrawingUnit::inch);
  } catch (const ProfileImportError& error) {
    expected = error;
  }
  ASSERT_TRUE(expected);
  ASSERT_EQ(expected->errorCase(), ProfileImportError::Case::tooLarge);

  panel->setUnit(DrawingUnit::inch);
  EXPECT_EQ(panel->failure(), QString::fromStdString(expected->errorDescription()));
  EXPECT_EQ(panel->imported(), before);
  EXPECT_EQ(panel->unit(), DrawingUnit::inch);
  EXPECT_FALSE(panel->makeRecipe());
  EXPECT_FALSE(panel->makeRecipe());
  EXPECT_EQ(panel->failure(), QString::fromStdString(expected->errorDescription()));

  panel->setUnit(DrawingUnit::millimeter);
  EXPECT_FALSE(panel->failure());
  EXPECT_TRUE(panel->makeRecipe());
}

TEST(OutlineImportViewModelTests, AnOutlineReachingLeftOfTheAxisExtrudesButDoesNotRevolve) {
  const auto straddling = model("straddling-axis-mm.dxf");
  straddling->setOperation(Operation::revolve);
  EXPECT_FALSE(straddling->makeRecipe());
  EXPECT_EQ(straddling->failure(),
            QString::fromUtf8("Le contour passe de l’autre côté de l’axe de révolution (x = 0 dans le fichier)."));
  straddling->setOperation(Operation::extrude);
  EXPECT_FALSE(straddling->failure());
  EXPECT_TRUE(straddling->makeRecipe());
}

TEST(OutlineImportViewModelTests, ARevolvedOutlineIsLiftedOntoTheBedAndTurnedByTheAngle) {
  const auto plate = model("plate-mm.dxf");
  plate->setOperation(Operation::revolve);
  plate->setAngle(180);
  const std::optional<Recipe> recipe = plate->makeRecipe();
  ASSERT_TRUE(recipe);
  ASSERT_EQ(recipe->steps.size(), 1u);
  const RecipeStep& step = recipe->steps.front();
  EXPECT_EQ(step.operation, RecipeOperation::revolve);
  EXPECT_EQ(step.angle, 180);
  ASSERT_TRUE(step.profile);
  const Profile2D::Bounds bounds = *step.profile->bounds();
  EXPECT_NEAR(bounds.min.x.value, 5, lengthTolerance);
  EXPECT_NEAR(bounds.max.x.value, 25, lengthTolerance);
  EXPECT_NEAR(bounds.min.y.value, 0, lengthTolerance);
  EXPECT_NEAR(bounds.max.y.value, 30, lengthTolerance);

  // Half a tube 5 to 25 mm from the axis, standing 30 mm tall on the bed.
  const Solid solid = RecipeInterpreter::build(*recipe);
  const BoundingBox box = *solid.boundingBox();
  EXPECT_NEAR(box.min.z.value, 0, lengthTolerance);
  EXPECT_NEAR(box.max.z.value, 30, lengthTolerance);
  const double halfTube = std::numbers::pi * (25 * 25 - 5 * 5) * 30 / 2;
  EXPECT_NEAR(solid.volume().value, halfTube, halfTube * 0.01);  // faceted arcs lie inside the true ones
  EXPECT_EQ(solid.genus(), 0);
}

TEST(OutlineImportViewModelTests, OutlinesThatCannotBecomeARecipeOrASolidAreRefusedWithTheirReason) {
  std::vector<Profile2D::Contour> perforated{square(0, 0, 400)};
  for (int row = 0; row < 20; ++row) {
    for (int column = 0; column < 20; ++column)
      perforated.push_back(reversed(square(5 + 19.5 * column, 5 + 19.5 * row, 10)));
  }
  // A hole that runs out through its outline's edge.
  const std::vector<Profile2D::Contour> crossing{square(0, 0, 20), reversed(square(10, 10, 20))};
  const struct {
    const char* name;
    std::vector<Profile2D::Contour> contours;
    const char* failure;
  } cases[] = {
      {"hundreds of holes", perforated, "Ce contour compte trop de trous pour une seule pièce."},
      {"a hole crossing its outline", crossing, "Ce contour ne se construit pas avec ces réglages."},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    OutlineImportViewModel outline("plaque", injected(testCase.contours));
    EXPECT_FALSE(outline.makeRecipe());
    EXPECT_EQ(outline.failure(), QString::fromUtf8(testCase.failure));
  }
}

TEST(OutlineImportViewModelTests, EveryAssignmentOfAChoiceClearsTheFailureEvenOfTheSameValue) {
  const std::function<void(OutlineImportViewModel&)> assignments[] = {
      [](OutlineImportViewModel& outline) { outline.setHeight(outline.height()); },
      [](OutlineImportViewModel& outline) { outline.setAngle(outline.angle()); },
      [](OutlineImportViewModel& outline) { outline.setOperation(Operation::revolve); },
  };
  for (const auto& assign : assignments) {
    const auto straddling = model("straddling-axis-mm.dxf");
    straddling->setOperation(Operation::revolve);
    ASSERT_FALSE(straddling->makeRecipe());
    ASSERT_TRUE(straddling->failure());
    QSignalSpy failureChanges(straddling.get(), &OutlineImportViewModel::failureChanged);
    QSignalSpy heightChanges(straddling.get(), &OutlineImportViewModel::heightChanged);
    assign(*straddling);
    EXPECT_FALSE(straddling->failure());
    EXPECT_EQ(failureChanges.count(), 1);
    EXPECT_EQ(heightChanges.count(), 0);
  }
}

TEST(OutlineImportViewModelTests, AFileThatCannotBeReadMakesNoModel) {
  const QByteArray binary = QByteArray("AutoCAD Binary DXF\r\n\x1a", 22) + QByteArray(64, '\0');
  try {
    OutlineImportViewModel outline("plaque", binary, std::nullopt);
    FAIL() << "a binary DXF was read";
  } catch (const ProfileImportError& error) {
    EXPECT_EQ(error, ProfileImportError::binaryDXF());
  }
  EXPECT_THROW(OutlineImportViewModel("vide", QByteArray("  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n"),
                                      ProfileFormat::dxf),
               ProfileImportError);
}

}  // namespace zelto::outlineImportViewModelTests
