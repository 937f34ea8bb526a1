#include "ZeltoApp/Outlines/ImageOutlineSheet.hpp"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include "ZeltoApp/Outlines/ImportValueRow.hpp"
#include "ZeltoApp/Outlines/SegmentedPicker.hpp"
#include "ZeltoApp/Support/OutlinePictures.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoImport/ProfileImportError.hpp"
#include "ZeltoTemplates/Recipes/RecipeInterpreter.hpp"

namespace zelto::imageOutlineSheetTests {

using namespace outlinePictures;
using Operation = OutlineRecipe::Operation;

constexpr int waitMilliseconds = 20000;

std::shared_ptr<ImageOutlineViewModel> model(const QImage& picture, ImageOutlineViewModel::Tracer tracer = {}) {
  if (!tracer) return std::make_shared<ImageOutlineViewModel>("logo", png(picture));
  return std::make_shared<ImageOutlineViewModel>("logo", png(picture), std::move(tracer));
}

TEST(ImageOutlineSheetTests, TheSheetShowsThePictureTheContourCountAndTheRowsOfAnOpaquePicture) {
  ImageOutlineSheet sheet(model(discPicture()), [](const Recipe&) {});
  EXPECT_EQ(sheet.windowTitle(), QString::fromUtf8("Détourer « logo »"));
  ASSERT_NE(sheet.preview(), nullptr);
  EXPECT_EQ(sheet.preview()->accessibleName(), QString::fromUtf8("Image et contour proposé"));
  EXPECT_EQ(sheet.preview()->traced(), sheet.model().traced());
  EXPECT_LE(sheet.preview()->heightForWidth(472), 240);
  EXPECT_FALSE(sheet.contourCount().isHidden());
  EXPECT_EQ(sheet.contourCount().text(), "Contours : 2");
  EXPECT_TRUE(sheet.traceBadge().isHidden());
  EXPECT_FALSE(sheet.showsRow(&sheet.channelPicker()));
  EXPECT_TRUE(sheet.showsRow(&sheet.invertedToggle()));
  EXPECT_TRUE(sheet.holesToggle().isChecked());
  EXPECT_EQ(sheet.holesToggle().accessibleName(), QString::fromUtf8("Garder les contours intérieurs (trous)"));
  EXPECT_EQ(sheet.sizeRow().title(), "Taille");
  EXPECT_TRUE(sheet.showsRow(&sheet.heightRow()));
  EXPECT_FALSE(sheet.showsRow(&sheet.angleRow()));
  EXPECT_EQ(sheet.explanation().text(),
            QString::fromUtf8("Le contour est extrudé selon la verticale, centré sur la pièce."));
  EXPECT_TRUE(sheet.importButton().isEnabled());
}

TEST(ImageOutlineSheetTests, APictureWithTransparencyOffersTheChannelAndHidesTheInversionForOpacity) {
  ImageOutlineSheet sheet(model(discPicture(true)), [](const Recipe&) {});
  EXPECT_TRUE(sheet.showsRow(&sheet.channelPicker()));
  QStringList labels;
  for (QToolButton* segment : sheet.channelPicker().segments()) labels << segment->text();
  EXPECT_EQ(labels, QStringList({"Transparence", QString::fromUtf8("Luminosité")}));
  EXPECT_FALSE(sheet.showsRow(&sheet.invertedToggle()));
  sheet.channelPicker().segment(static_cast<int>(TraceSettings::Channel::luminance))->click();
  EXPECT_EQ(sheet.model().settings().channel, TraceSettings::Channel::luminance);
  EXPECT_TRUE(sheet.showsRow(&sheet.invertedToggle()));
}

TEST(ImageOutlineSheetTests, TheSpeckToolTipGivesTheShareOfThePictureInTheLocale) {
  const QLocale french(QLocale::French, QLocale::France);
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  // French puts the locale's no-break space before the sign (narrow in recent locale data).
  const QRegularExpression tenth(QString::fromUtf8("^Taches de moins de 0,1[\u00a0\u202f]% de l’image$"));
  const QRegularExpression one(QString::fromUtf8("^Taches de moins de 1[\u00a0\u202f]% de l’image$"));
  EXPECT_TRUE(tenth.match(ImageOutlineSheet::speckToolTip(0.001, french)).hasMatch());
  EXPECT_TRUE(one.match(ImageOutlineSheet::speckToolTip(0.01, french)).hasMatch());
  EXPECT_EQ(ImageOutlineSheet::speckToolTip(0.001, english), QString::fromUtf8("Taches de moins de 0.1% de l’image"));
  ImageOutlineSheet sheet(model(discPicture()), [](const Recipe&) {});
  EXPECT_EQ(sheet.speckSlider().toolTip(), ImageOutlineSheet::speckToolTip(0.001, QLocale()));
}

TEST(ImageOutlineSheetTests, AFailedTraceShowsItsReasonInPlaceOfTheCountAndBlocksImporting) {
  QImage blank(200, 100, QImage::Format_RGB32);
  blank.fill(Qt::white);
  ImageOutlineSheet sheet(model(blank), [](const Recipe&) {});
  EXPECT_TRUE(sheet.contourCount().isHidden());
  EXPECT_FALSE(sheet.traceBadge().isHidden());
  EXPECT_EQ(sheet.traceBadge().level(), StatusLevel::blocking);
  EXPECT_EQ(sheet.traceBadge().text(), QString::fromStdString(ProfileImportError::noContour().errorDescription()));
  EXPECT_FALSE(sheet.importButton().isEnabled());
}

TEST(ImageOutlineSheetTests, SlidersAndTogglesWriteTheTraceSettings) {
  ImageOutlineSheet sheet(model(discPicture()), [](const Recipe&) {});
  sheet.thresholdSlider().setValue(0);
  EXPECT_DOUBLE_EQ(sheet.model().settings().threshold, 0.02);
  sheet.thresholdSlider().setValue(ImageOutlineSheet::sliderSteps);
  EXPECT_DOUBLE_EQ(sheet.model().settings().threshold, 0.98);
  sheet.speckSlider().setValue(ImageOutlineSheet::sliderSteps / 2);
  EXPECT_DOUBLE_EQ(sheet.model().settings().minimumArea, 0.01);
  EXPECT_EQ(sheet.speckSlider().toolTip(), ImageOutlineSheet::speckToolTip(0.01, QLocale()));
  sheet.holesToggle().click();
  EXPECT_FALSE(sheet.model().settings().keepsHoles);
  sheet.thresholdSlider().setValue(ImageOutlineSheet::sliderSteps / 2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.model().isTracing(); }, waitMilliseconds));
  EXPECT_EQ(sheet.contourCount().text(), "Contours : 1");
}

TEST(ImageOutlineSheetTests, RevolvingSwapsTheMeasureRowAndExplanationAndImportsABuildableRecipe) {
  std::vector<Recipe> imported;
  ImageOutlineSheet sheet(model(discPicture()), [&](const Recipe& recipe) { imported.push_back(recipe); });
  sheet.show();
  sheet.operationPicker().segment(static_cast<int>(Operation::revolve))->click();
  EXPECT_FALSE(sheet.showsRow(&sheet.heightRow()));
  EXPECT_TRUE(sheet.showsRow(&sheet.angleRow()));
  EXPECT_EQ(sheet.explanation().text(),
            QString::fromUtf8("Le contour tourne autour de son bord gauche ; la pièce repose sur le plateau."));
  sheet.angleRow().enter("90");
  QTest::keyClick(&sheet, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !imported.empty(); }, waitMilliseconds));
  EXPECT_EQ(imported.front().title, "logo");
  EXPECT_EQ(imported.front().steps.front().angle, 90);
  EXPECT_NO_THROW(RecipeInterpreter::verify(imported.front()));
  EXPECT_TRUE(sheet.isVisible());
}

TEST(ImageOutlineSheetTests, AnUnbuildableRecipeShowsItsReasonUntilTheSizeIsChanged) {
  int imports = 0;
  ImageOutlineSheet sheet(
      model(discPicture(),
            [](const InkImage&, const TraceSettings&) {
              TracedImage traced;
              traced.width = 100;
              traced.height = 100;
              traced.contours = {{{10, 10}, {10, 50}, {50, 50}, {50, 10}}, {{30, 30}, {30, 70}, {70, 70}, {70, 30}}};
              traced.depths = {0, 0};
              return traced;
            }),
      [&](const Recipe&) { ++imports; });
  sheet.show();
  EXPECT_TRUE(sheet.failureBadge().isHidden());
  QTest::keyClick(&sheet, Qt::Key_Return);
  EXPECT_FALSE(sheet.importButton().isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isImporting(); }, waitMilliseconds));
  EXPECT_EQ(imports, 0);
  EXPECT_FALSE(sheet.failureBadge().isHidden());
  EXPECT_EQ(sheet.failureBadge().text(), QString::fromUtf8("Ce contour ne se construit pas avec ces réglages."));
  EXPECT_FALSE(sheet.importButton().isEnabled());
  EXPECT_TRUE(sheet.isVisible());

  sheet.sizeRow().enter("60");
  EXPECT_TRUE(sheet.failureBadge().isHidden());
  EXPECT_TRUE(sheet.importButton().isEnabled());
}

TEST(ImageOutlineSheetTests, ClosingTheSheetDuringATrialBuildDropsItsOutcome) {
  int imports = 0;
  const auto disc = model(discPicture());
  {
    ImageOutlineSheet sheet(disc, [&](const Recipe&) { ++imports; });
    sheet.import();
    EXPECT_TRUE(sheet.isImporting());
  }
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::processEvents();
  EXPECT_EQ(imports, 0);
  EXPECT_FALSE(disc->failure());
}

}  // namespace zelto::imageOutlineSheetTests
