#include "ZeltoApp/Profiles/Calibration/CalibrationAssistantModel.hpp"

#include <cmath>
#include <vector>

#include "ZeltoApp/Profiles/Calibration/CalibrationTexts.hpp"
#include "ZeltoTemplates/Home/CalibrationCoupon.hpp"

namespace zelto {

CalibrationAssistantModel::CalibrationAssistantModel(const NamedPrintProfile& profile, QObject* parent)
    : QObject(parent), bestFit_(profile.settings.fitClearance), profileID_(profile.id) {}

std::optional<CalibrationAssistantModel::Step> CalibrationAssistantModel::stepFromRawValue(int rawValue) {
  if (rawValue < 0 || rawValue >= stepCount) return std::nullopt;
  return static_cast<Step>(rawValue);
}

void CalibrationAssistantModel::advance() {
  if (const std::optional<Step> next = stepFromRawValue(static_cast<int>(step_) + 1)) {
    step_ = *next;
    emit stepChanged();
  }
}

void CalibrationAssistantModel::goBack() {
  if (const std::optional<Step> previous = stepFromRawValue(static_cast<int>(step_) - 1)) {
    step_ = *previous;
    emit stepChanged();
  }
}

void CalibrationAssistantModel::setMeasured(std::size_t index, std::optional<double> millimeters) {
  if (index >= measured_.size() || measured_[index] == millimeters) return;
  measured_[index] = millimeters;
  emit measuredChanged();
}

void CalibrationAssistantModel::setBestFit(Millimeters clearance) {
  if (bestFit_ == clearance) return;
  bestFit_ = clearance;
  emit bestFitChanged();
}

void CalibrationAssistantModel::rebind(const QUuid& profileID) {
  if (profileID_ == profileID) return;
  profileID_ = profileID;
  emit profileIDChanged();
}

std::optional<Millimeters> CalibrationAssistantModel::holeCompensation() const {
  std::vector<std::optional<Millimeters>> readings;
  for (const std::optional<double>& entry : measured_) {
    readings.push_back(entry ? std::optional<Millimeters>(*entry) : std::nullopt);
  }
  return CalibrationCoupon::holeCompensation(readings);
}

bool CalibrationAssistantModel::isImplausible(std::size_t index) const {
  const auto nominals = CalibrationCoupon::holeDiameters();
  return index < measured_.size() && isImplausibleMeasurement(measured_[index], nominals[index]);
}

bool CalibrationAssistantModel::canAdvance() const {
  return step_ != Step::apply && (step_ != Step::holes || holeCompensation().has_value());
}

std::optional<double> CalibrationAssistantModel::measurementFromText(const QString& text, const QLocale& locale) {
  const QString trimmed = text.trimmed();
  // Exponents are no caliper reading.
  if (trimmed.isEmpty() || trimmed.contains(locale.exponential(), Qt::CaseInsensitive)) return std::nullopt;
  bool ok = false;
  const double value = locale.toDouble(trimmed, &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace zelto
