#include "ZeltoTemplates/Model/PrintProfile.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"

namespace zelto {

namespace {

Millimeters roundedToThousandth(double value) {
  // std::round rounds halves away from zero, which the wall sizes rely on.
  return Millimeters(std::round(value * 1000.0) / 1000.0);
}

}  // namespace

const PrintProfile& PrintProfile::standard() {
  static const PrintProfile profile{
      .nozzleDiameter = Millimeters(0.4),
      .layerHeight = Millimeters(0.2),
      .fitClearance = Millimeters(0.2),
      .edgeRadius = Millimeters(0.0),
      .material = Material::pla,
      .supportFree = true,
      .holeCompensation = Millimeters(0.0),
      .polyholes = false,
      .bedWidth = defaultBedSide(),
      .bedDepth = defaultBedSide(),
  };
  return profile;
}

Millimeters PrintProfile::minimumWall() const { return roundedToThousandth(2.0 * nozzleDiameter.value); }

Millimeters PrintProfile::recommendedWall() const { return roundedToThousandth(3.0 * nozzleDiameter.value); }

bool operator==(const PrintProfile& a, const PrintProfile& b) {
  return a.nozzleDiameter.value == b.nozzleDiameter.value && a.layerHeight.value == b.layerHeight.value &&
         a.fitClearance.value == b.fitClearance.value && a.edgeRadius.value == b.edgeRadius.value &&
         a.material == b.material && a.supportFree == b.supportFree &&
         a.holeCompensation.value == b.holeCompensation.value && a.polyholes == b.polyholes &&
         a.bedWidth.value == b.bedWidth.value && a.bedDepth.value == b.bedDepth.value;
}

std::size_t hashValue(const PrintProfile& profile) {
  std::size_t seed = hashDouble(profile.nozzleDiameter.value);
  seed = hashCombine(seed, hashDouble(profile.layerHeight.value));
  seed = hashCombine(seed, hashDouble(profile.fitClearance.value));
  seed = hashCombine(seed, hashDouble(profile.edgeRadius.value));
  seed = hashCombine(seed, std::hash<std::string_view>{}(rawValue(profile.material)));
  seed = hashCombine(seed, std::hash<bool>{}(profile.supportFree));
  seed = hashCombine(seed, hashDouble(profile.holeCompensation.value));
  seed = hashCombine(seed, std::hash<bool>{}(profile.polyholes));
  seed = hashCombine(seed, hashDouble(profile.bedWidth.value));
  return hashCombine(seed, hashDouble(profile.bedDepth.value));
}

void to_json(nlohmann::json& json, const PrintProfile& profile) {
  // Built aside and assigned last: a refused number must not leave a half-built target behind.
  nlohmann::json object = nlohmann::json::object();
  object["nozzleDiameter"] = profile.nozzleDiameter;
  object["layerHeight"] = profile.layerHeight;
  object["fitClearance"] = profile.fitClearance;
  object["edgeRadius"] = profile.edgeRadius;
  object["material"] = profile.material;
  object["supportFree"] = profile.supportFree;
  object["holeCompensation"] = profile.holeCompensation;
  object["polyholes"] = profile.polyholes;
  object["bedWidth"] = profile.bedWidth;
  object["bedDepth"] = profile.bedDepth;
  json = std::move(object);
}

void from_json(const nlohmann::json& json, PrintProfile& profile) {
  const JsonReader reader(json);
  const PrintProfile& standard = PrintProfile::standard();
  // Read everything before assigning, so a failure leaves nothing half-read behind.
  const auto length = [&](std::string_view key, Millimeters fallback) {
    const std::optional<double> value = reader.decodeIfPresent<double>(key);
    return value ? Millimeters(*value) : fallback;
  };
  PrintProfile decoded = standard;
  decoded.nozzleDiameter = length("nozzleDiameter", standard.nozzleDiameter);
  decoded.layerHeight = length("layerHeight", standard.layerHeight);
  decoded.fitClearance = length("fitClearance", standard.fitClearance);
  decoded.edgeRadius = length("edgeRadius", standard.edgeRadius);
  decoded.material = reader.decodeIfPresent<Material>("material").value_or(standard.material);
  decoded.supportFree = reader.decodeIfPresent<bool>("supportFree").value_or(standard.supportFree);
  decoded.holeCompensation = length("holeCompensation", standard.holeCompensation);
  decoded.polyholes = reader.decodeIfPresent<bool>("polyholes").value_or(standard.polyholes);
  decoded.bedWidth = length("bedWidth", standard.bedWidth);
  decoded.bedDepth = length("bedDepth", standard.bedDepth);
  profile = decoded;
}

}  // namespace zelto
