#include "ZeltoFoundation/Json/JsonEncoding.hpp"

#include <cmath>
#include <utility>
#include <vector>

#include "ZeltoFoundation/Text/NumberText.hpp"

namespace zelto {

namespace {

EncodingError nonFinite(double value) {
  return EncodingError("Unable to encode " + numberText(value) + " directly in JSON.");
}

// Walks the tree without recursion, so that the check itself cannot run out of stack.
void requireFiniteNumbers(const nlohmann::json& root) {
  std::vector<const nlohmann::json*> pending{&root};
  while (!pending.empty()) {
    const nlohmann::json* value = pending.back();
    pending.pop_back();
    if (value->is_number_float()) {
      const double number = value->get<double>();
      if (!std::isfinite(number)) {
        throw nonFinite(number);
      }
    } else if (value->is_structured()) {
      for (const nlohmann::json& child : *value) {
        pending.push_back(&child);
      }
    }
  }
}

}  // namespace

nlohmann::json encodeNumber(double value) {
  if (!std::isfinite(value)) {
    throw nonFinite(value);
  }
  return value;
}

nlohmann::json encodeKeyedValue(std::string_view caseName, nlohmann::json value) {
  nlohmann::json payload = nlohmann::json::object();
  payload["_0"] = std::move(value);
  return encodeKeyedCase(caseName, std::move(payload));
}

nlohmann::json encodeKeyedCase(std::string_view caseName, nlohmann::json payload) {
  nlohmann::json object = nlohmann::json::object();
  object[std::string(caseName)] = std::move(payload);
  return object;
}

std::string jsonText(const nlohmann::json& value, int indent) {
  requireFiniteNumbers(value);
  try {
    return value.dump(indent);
  } catch (const nlohmann::json::type_error&) {
    throw EncodingError("Unable to encode text that is not valid UTF-8 in JSON.");
  }
}

}  // namespace zelto
