#include "ZeltoGeometry/Tessellation.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <numbers>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"

namespace zelto {

namespace {

constexpr std::int64_t minimumSegments = 8;
constexpr std::int64_t maximumSegments = 1024;
using std::numbers::pi;

std::int64_t clampedToMultipleOfFour(std::int64_t count) {
  if (count < minimumSegments) {
    count = minimumSegments;
  }
  if (count > maximumSegments) {
    count = maximumSegments;
  }
  return (count + 3) & ~std::int64_t{3};
}

std::int64_t segmentsForTolerance(double tolerance, double radius) {
  // Zero and negative radii must not divide by zero; NaN stays NaN and ends at 8 below.
  constexpr double smallest = std::numeric_limits<double>::denorm_min();
  if (radius <= smallest) {
    radius = smallest;
  }
  const double ratio = tolerance / radius;
  if (!(ratio > 0.0 && ratio < 1.0)) {
    return minimumSegments;
  }
  const double count = std::ceil(pi / std::acos(1.0 - ratio));
  // When 1 - ratio rounds to 1 the quotient is infinite; any count past the ceiling is the
  // ceiling, and comparing first keeps the conversion to an integer defined.
  if (!(count < static_cast<double>(maximumSegments))) {
    return maximumSegments;
  }
  return static_cast<std::int64_t>(count);
}

}  // namespace

std::int64_t Tessellation::segmentsForRadius(Millimeters radius) const {
  if (const auto* count = std::get_if<std::int64_t>(&storage_)) {
    return clampedToMultipleOfFour(*count);
  }
  return clampedToMultipleOfFour(segmentsForTolerance(std::get<Millimeters>(storage_).value, radius.value));
}

}  // namespace zelto

void nlohmann::adl_serializer<zelto::Tessellation>::to_json(nlohmann::json& json,
                                                            const zelto::Tessellation& tessellation) {
  using namespace zelto;
  nlohmann::json storage;
  if (const auto* count = std::get_if<std::int64_t>(&tessellation.storage())) {
    storage = encodeKeyedValue("fixed", *count);
  } else {
    storage = encodeKeyedValue("tolerance", std::get<Millimeters>(tessellation.storage()));
  }
  json = nlohmann::json::object();
  json["storage"] = std::move(storage);
}

zelto::Tessellation nlohmann::adl_serializer<zelto::Tessellation>::from_json(const nlohmann::json& json) {
  using namespace zelto;
  const JsonKeyedCase storage = JsonReader(json).required("storage").keyedCase({"tolerance", "fixed"});
  if (storage.index == 0) {
    return Tessellation::tolerance(storage.payload.decode<Millimeters>("_0"));
  }
  return Tessellation::segments(storage.payload.decode<std::int64_t>("_0"));
}

std::size_t std::hash<zelto::Tessellation>::operator()(const zelto::Tessellation& tessellation) const noexcept {
  const auto& storage = tessellation.storage();
  const std::size_t payload = std::holds_alternative<std::int64_t>(storage)
                                  ? std::hash<std::int64_t>{}(std::get<std::int64_t>(storage))
                                  : zelto::hashDouble(std::get<zelto::Millimeters>(storage).value);
  return zelto::hashCombine(storage.index(), payload);
}
