#include "ZeltoApp/Profiles/Calibration/CalibrationTexts.hpp"

#include <gtest/gtest.h>

namespace zelto::calibrationTextsTests {

TEST(CalibrationTextsTests, SummarySaysWhichWayHolesStrayWithTheGapInFrench) {
  struct Case {
    double compensation;
    const char* expected;
  };
  const Case cases[] = {
      {0.15, "Vos trous sortent en moyenne 0,2 mm trop petits. Zelto les agrandira d’autant."},
      {0.1, "Vos trous sortent en moyenne 0,1 mm trop petits. Zelto les agrandira d’autant."},
      {-0.13, "Vos trous sortent en moyenne 0,1 mm trop grands. Zelto les réduira d’autant."},
      {-0.5, "Vos trous sortent en moyenne 0,5 mm trop grands. Zelto les réduira d’autant."},
      {0, "Vos trous sortent à la cote : aucune compensation n’est nécessaire."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compensationSummary(c.compensation, "fr_FR"), c.expected) << c.compensation;
  }
}

TEST(CalibrationTextsTests, OnlyAGapOfMoreThanOneMillimetreIsImplausible) {
  struct Case {
    std::optional<double> measured;
    double nominal;
    bool implausible;
  };
  const Case cases[] = {
      {std::nullopt, 3, false}, {2.0, 3, false},  {4.0, 3, false},  {1.99, 3, true},
      {11.5, 10, true},         {8.95, 10, true}, {9.0, 10, false}, {0.0, 3, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isImplausibleMeasurement(c.measured, c.nominal), c.implausible)
        << c.measured.value_or(-1) << " for " << c.nominal;
  }
}

TEST(CalibrationTextsTests, LengthsFollowTheUnitWhereTheyMayAndStayInMillimetresElsewhere) {
  EXPECT_EQ(profileLengthText(0.4, DisplayUnit::inches, "fr_FR"), "0,016 in");
  EXPECT_EQ(profileLengthText(0.4, DisplayUnit::millimeters, "fr_FR"), "0,4 mm");
  EXPECT_EQ(profileLengthText(0.2, DisplayUnit::inches, "en_US"), "0.008 in");
  EXPECT_EQ(millimeterText(3, "fr_FR"), "3 mm");
  EXPECT_EQ(millimeterText(0.25, "fr_FR"), "0,2 mm");
  EXPECT_EQ(fitPinText(0.3, "fr_FR"), "Jeu de 0,3 mm");
  EXPECT_EQ(measurementFieldLabel(10, "fr_FR"), "Diamètre mesuré du trou de 10 mm");
  EXPECT_EQ(measurementText(3.85, "fr_FR"), "3,85");
  EXPECT_EQ(measurementText(2.0, "fr_FR"), "2");
}

TEST(CalibrationTextsTests, ComparedValuesKeepTwoDigitsAndTheirSign) {
  EXPECT_EQ(resultValueText(0, "fr_FR"), "0,00 mm");
  EXPECT_EQ(resultValueText(0.4, "fr_FR"), "0,40 mm");
  EXPECT_EQ(resultValueText(0.25, "en_US"), "0.25 mm");
  const std::string negative = resultValueText(-0.25, "fr_FR");
  EXPECT_TRUE(negative.ends_with("0,25 mm")) << negative;
  EXPECT_NE(negative, "0,25 mm");
  EXPECT_TRUE(negative.starts_with("-") || negative.starts_with("−")) << negative;
}

TEST(CalibrationTextsTests, SentencesTakeTheirValuesWhole) {
  EXPECT_EQ(calibrationTitle("Mon imprimante"), "Calibrer « Mon imprimante »");
  EXPECT_EQ(stepProgressText(3), "Étape 3 sur 5");
  EXPECT_EQ(applyExplanation("Atelier %@"),
            "Ces valeurs s’appliquent au profil « Atelier %@ » et à toutes les pièces générées avec lui.");
  EXPECT_EQ(removedProfileNotice("Atelier"),
            "Le profil calibré a été supprimé : les valeurs s’appliqueront au profil « Atelier ».");
  EXPECT_EQ(couponSaveFailure("Pièce.3mf", "Permission non accordée"),
            "Impossible d’enregistrer « Pièce.3mf » : Permission non accordée.");
  EXPECT_EQ(couponHoleLabel("3"), "3 mm");
  EXPECT_EQ(couponPinLabel("0,1"), "jeu 0,1");
}

}  // namespace zelto::calibrationTextsTests
