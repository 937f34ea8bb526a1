#include "ZeltoExport/Drawings/DraftingStandard.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "ZeltoFoundation/Hashing.hpp"

namespace zelto::DraftingStandard {

namespace {

// The figure of a scale rounded half away from zero, or nothing when it leaves the 64-bit range
// (2^63 is exact as a double; anything at or above it does not fit).
std::optional<std::int64_t> scaleFigure(double value) {
  const double rounded = std::round(value);
  if (!std::isfinite(rounded) || rounded >= 9223372036854775808.0) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(rounded);
}

}  // namespace

bool isThick(LineType type) { return type == LineType::continuousThick; }

double width(LineType type, LineGroup group) { return isThick(type) ? group.thick : group.thin(); }

std::vector<double> pattern(LineType type, LineGroup group) {
  const double d = group.thin();
  switch (type) {
    case LineType::continuousThick:
    case LineType::continuousThin:
      return {};
    case LineType::dashedThin:
      return {12 * d, 3 * d};
    case LineType::chainThin:
    case LineType::cuttingPlane:
      return {24 * d, 3 * d, 0.5 * d, 3 * d};
    case LineType::doubleChainThin:
      return {24 * d, 3 * d, 0.5 * d, 3 * d, 0.5 * d, 3 * d};
  }
  return {};
}

int priority(LineType type) {
  switch (type) {
    case LineType::continuousThick:
      return 0;
    case LineType::dashedThin:
      return 1;
    case LineType::cuttingPlane:
      return 2;
    case LineType::chainThin:
      return 3;
    case LineType::doubleChainThin:
      return 4;
    case LineType::continuousThin:
      return 5;
  }
  return 5;
}

std::string Scale::label(double ratio) {
  if (!(ratio > 0) || !std::isfinite(ratio)) {
    return {};
  }
  const bool enlarges = ratio >= 1;
  const std::optional<std::int64_t> figure = scaleFigure(enlarges ? ratio : 1 / ratio);
  if (!figure) {
    return {};
  }
  return enlarges ? std::to_string(*figure) + ":1" : "1:" + std::to_string(*figure);
}

std::string Section::designation(char letter) { return std::string{letter, '-', letter}; }

double Hatching::pitch(double extent) { return std::min(std::max(extent / 25, minimumPitch), maximumPitch); }

std::string Dimensioning::repeated(std::int64_t count, std::string_view text) {
  if (count < 2) {
    return std::string(text);
  }
  return std::to_string(count) + " × " + std::string(text);
}

FirstAngleSymbol::FirstAngleSymbol(double h)
    : trapezoid{{0, 0.5 * h}, {2 * h, 0}, {2 * h, 2 * h}, {0, 1.5 * h}},
      circleCenter{4 * h, h},
      circleRadii{0.5 * h, h},
      axes{{{-h / 3, h}, {5 * h + h / 3, h}}, {{4 * h, -h / 3}, {4 * h, 2 * h + h / 3}}},
      width(5 * h),
      height(2 * h) {}

}  // namespace zelto::DraftingStandard

std::size_t std::hash<zelto::DraftingStandard::LineGroup>::operator()(
    const zelto::DraftingStandard::LineGroup& group) const noexcept {
  return zelto::hashDouble(group.thick);
}
