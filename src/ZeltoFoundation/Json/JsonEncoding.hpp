#pragma once

// The JSON writing helpers. Numbers go through `encodeNumber`, which refuses NaN and the
// infinities, so that no value is ever written as null or as invalid JSON.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "ZeltoFoundation/Json/EncodingError.hpp"

namespace zelto {

// The JSON number for `value`; throws EncodingError when it is NaN or infinite.
nlohmann::json encodeNumber(double value);

// A keyed tagged-union case with one unlabelled value: {"caseName": {"_0": value}}.
nlohmann::json encodeKeyedValue(std::string_view caseName, nlohmann::json value);

// A keyed tagged-union case with its payload object: {"caseName": payload}.
nlohmann::json encodeKeyedCase(std::string_view caseName, nlohmann::json payload);

// The JSON text of `value`: keys sorted, "/" not escaped, compact unless `indent` is 0 or more.
// Throws EncodingError when the value holds a non-finite number or a string that is not UTF-8.
std::string jsonText(const nlohmann::json& value, int indent = -1);

}  // namespace zelto
