#pragma once

#include <array>
#include <optional>

#include <QLocale>
#include <QObject>
#include <QString>
#include <QUuid>

#include "ZeltoApp/Profiles/NamedPrintProfile.hpp"
#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// The state of one calibration of a printer profile: the step shown, the caliper's readings of the
// coupon's six test holes, and the fit pin the user chose. It derives the hole compensation from
// the readings and writes nothing itself: the sheet applies the result to the profile. Main thread
// only; signals fire only when a value really changed.
class CalibrationAssistantModel : public QObject {
  Q_OBJECT

 public:
  enum class Step { why = 0, print = 1, holes = 2, fit = 3, apply = 4 };
  static constexpr int stepCount = 5;
  // One entry per test hole of the coupon, in its order.
  using Measurements = std::array<std::optional<double>, 6>;

  explicit CalibrationAssistantModel(const NamedPrintProfile& profile, QObject* parent = nullptr);

  // Nothing for a raw value outside 0 … 4.
  static std::optional<Step> stepFromRawValue(int rawValue);

  Step step() const { return step_; }
  // The step as the user counts it, 1 … 5.
  int stepNumber() const { return static_cast<int>(step_) + 1; }
  const Measurements& measured() const { return measured_; }
  Millimeters bestFit() const { return bestFit_; }
  // The profile the result will be written into.
  QUuid profileID() const { return profileID_; }

  // To the next step; nothing on the last one.
  void advance();
  // To the previous step; nothing on the first one.
  void goBack();
  // Entry `index` of the readings; an index past the holes is ignored.
  void setMeasured(std::size_t index, std::optional<double> millimeters);
  void setBestFit(Millimeters clearance);
  // Binds the calibration to another profile, when the one it was made for is gone.
  void rebind(const QUuid& profileID);

  // The compensation the readings call for; nothing while fewer than three holes have a usable
  // reading.
  std::optional<Millimeters> holeCompensation() const;
  // Whether the reading of hole `index` strays too far from its nominal diameter.
  bool isImplausible(std::size_t index) const;
  // Whether the primary button may go on from the current step.
  bool canAdvance() const;

  // A field's text as a reading: the finite number of the locale as parsed, every fraction digit
  // kept. Nothing for an empty field or for text that is no such number.
  static std::optional<double> measurementFromText(const QString& text, const QLocale& locale = QLocale());

 signals:
  void stepChanged();
  void measuredChanged();
  void bestFitChanged();
  void profileIDChanged();

 private:
  Step step_ = Step::why;
  Measurements measured_{};
  Millimeters bestFit_;
  QUuid profileID_;
};

}  // namespace zelto
