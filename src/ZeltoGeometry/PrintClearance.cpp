#include "ZeltoGeometry/PrintClearance.hpp"

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"

namespace zelto {

void to_json(nlohmann::json& json, const PrintClearance& clearance) {
  json = nlohmann::json{
      {"nozzleDiameter", clearance.nozzleDiameter},
      {"material", clearance.material},
      {"clearance", clearance.clearance},
  };
}

void from_json(const nlohmann::json& json, PrintClearance& clearance) {
  const JsonReader reader(json);
  clearance = PrintClearance{
      reader.decode<Millimeters>("nozzleDiameter"),
      reader.decode<std::string>("material"),
      reader.decode<Millimeters>("clearance"),
  };
}

}  // namespace zelto

std::size_t std::hash<zelto::PrintClearance>::operator()(const zelto::PrintClearance& clearance) const noexcept {
  std::size_t seed = zelto::hashDouble(clearance.nozzleDiameter.value);
  seed = zelto::hashCombine(seed, std::hash<std::string>{}(clearance.material));
  return zelto::hashCombine(seed, zelto::hashDouble(clearance.clearance.value));
}
