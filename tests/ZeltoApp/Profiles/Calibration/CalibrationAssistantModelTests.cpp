#include "ZeltoApp/Profiles/Calibration/CalibrationAssistantModel.hpp"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ZeltoApp/Profiles/Calibration/CalibrationTexts.hpp"

namespace zelto::calibrationAssistantModelTests {

using Step = CalibrationAssistantModel::Step;
using Measurements = CalibrationAssistantModel::Measurements;

NamedPrintProfile profileWithFit(double fit) {
  PrintProfile settings = PrintProfile::standard();
  settings.fitClearance = fit;
  return {QUuid::createUuid(), "Mon imprimante", settings, std::nullopt};
}

TEST(CalibrationAssistantModelTests, StartsOnTheFirstStepWithTheProfilesFitAndNoReadings) {
  const NamedPrintProfile profile = profileWithFit(0.25);
  const CalibrationAssistantModel model(profile);
  EXPECT_EQ(model.step(), Step::why);
  EXPECT_EQ(model.stepNumber(), 1);
  EXPECT_EQ(model.bestFit(), Millimeters(0.25));
  EXPECT_EQ(model.profileID(), profile.id);
  EXPECT_EQ(model.measured(), Measurements{});
  EXPECT_FALSE(model.holeCompensation());
}

TEST(CalibrationAssistantModelTests, ReadingsGiveTheCompensationTheSentenceAndTheWarnings) {
  struct Case {
    const char* name;
    Measurements readings;
    std::optional<double> compensation;
    const char* sentence;  // nothing: the caption asks for more readings
    std::array<bool, 6> implausible;
  };
  const std::optional<double> none;
  const Case cases[] = {
      {"too small",
       {2.8, 3.85, 4.9, none, none, none},
       0.15,
       "Vos trous sortent en moyenne 0,2 mm trop petits. Zelto les agrandira d’autant.",
       {}},
      {"too large",
       {3.1, 4.1, 5.2, none, none, none},
       -0.13,
       "Vos trous sortent en moyenne 0,1 mm trop grands. Zelto les réduira d’autant.",
       {}},
      {"two readings", {2.8, 3.85, none, none, none, none}, none, nullptr, {}},
      {"a third of zero", {2.8, 3.85, 0.0, none, none, none}, none, nullptr, {false, false, true, false, false, false}},
      {"clamped",
       {2.0, 3.0, 4.0, none, none, none},
       0.5,
       "Vos trous sortent en moyenne 0,5 mm trop petits. Zelto les agrandira d’autant.",
       {}},
      {"implausible still counts",
       {2.8, none, 4.9, none, none, 11.5},
       -0.4,
       "Vos trous sortent en moyenne 0,4 mm trop grands. Zelto les réduira d’autant.",
       {false, false, false, false, false, true}},
      {"exact",
       {3.0, 4.0, 5.0, 6.0, 8.0, 10.0},
       0.0,
       "Vos trous sortent à la cote : aucune compensation n’est nécessaire.",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CalibrationAssistantModel model(profileWithFit(0.2));
    for (std::size_t i = 0; i < c.readings.size(); ++i) model.setMeasured(i, c.readings[i]);
    while (model.step() != Step::holes) model.advance();
    const std::optional<Millimeters> compensation = model.holeCompensation();
    ASSERT_EQ(compensation.has_value(), c.compensation.has_value());
    EXPECT_EQ(model.canAdvance(), c.compensation.has_value());
    if (compensation) {
      EXPECT_NEAR(compensation->value, *c.compensation, 1e-9);
      EXPECT_EQ(compensationSummary(*compensation, "fr_FR"), c.sentence);
    }
    for (std::size_t i = 0; i < c.implausible.size(); ++i) EXPECT_EQ(model.isImplausible(i), c.implausible[i]) << i;
  }
}

TEST(CalibrationAssistantModelTests, StepsStopAtBothEndsAndKeepReadingsAndPin) {
  CalibrationAssistantModel model(profileWithFit(0.2));
  QSignalSpy steps(&model, &CalibrationAssistantModel::stepChanged);
  model.goBack();
  EXPECT_EQ(model.step(), Step::why);
  EXPECT_EQ(steps.count(), 0);
  model.setMeasured(0, 2.9);
  model.setBestFit(0.3);
  for (int i = 0; i < 10; ++i) model.advance();
  EXPECT_EQ(model.step(), Step::apply);
  EXPECT_EQ(model.stepNumber(), 5);
  EXPECT_EQ(steps.count(), 4);
  EXPECT_FALSE(model.canAdvance());
  model.goBack();
  model.goBack();
  EXPECT_EQ(model.step(), Step::holes);
  EXPECT_EQ(model.measured()[0], 2.9);
  EXPECT_EQ(model.bestFit(), Millimeters(0.3));
}

TEST(CalibrationAssistantModelTests, StepsComeFromRawValuesZeroToFourOnly) {
  EXPECT_EQ(CalibrationAssistantModel::stepFromRawValue(0), Step::why);
  EXPECT_EQ(CalibrationAssistantModel::stepFromRawValue(4), Step::apply);
  EXPECT_FALSE(CalibrationAssistantModel::stepFromRawValue(-1));
  EXPECT_FALSE(CalibrationAssistantModel::stepFromRawValue(5));
}

TEST(CalibrationAssistantModelTests, SignalsOnlyRealChanges) {
  CalibrationAssistantModel model(profileWithFit(0.2));
  QSignalSpy measured(&model, &CalibrationAssistantModel::measuredChanged);
  QSignalSpy fit(&model, &CalibrationAssistantModel::bestFitChanged);
  model.setMeasured(1, 3.9);
  model.setMeasured(1, 3.9);
  model.setMeasured(6, 1.0);  // past the holes
  model.setBestFit(0.2);
  model.setBestFit(0.4);
  EXPECT_EQ(measured.count(), 1);
  EXPECT_EQ(fit.count(), 1);
}

TEST(CalibrationAssistantModelTests, FieldsReadTheLocalesNumbersAsParsed) {
  const QLocale french(QLocale::French, QLocale::France);
  struct Case {
    const char* typed;
    std::optional<double> reading;
  };
  const Case cases[] = {
      {"2,8", 2.8},          {" 3,85 ", 3.85},      {"4", 4.0},
      {"", std::nullopt},    {"  ", std::nullopt},  {"3,855", 3.855},
      {"2,8456", 2.8456},    {"abc", std::nullopt}, {"1e3", std::nullopt},
      {"inf", std::nullopt}, {"nan", std::nullopt}, {"2.8", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CalibrationAssistantModel::measurementFromText(QString::fromUtf8(c.typed), french), c.reading) << c.typed;
  }
  EXPECT_EQ(CalibrationAssistantModel::measurementFromText("2.8", QLocale(QLocale::English, QLocale::UnitedStates)),
            2.8);
}

}  // namespace zelto::calibrationAssistantModelTests
