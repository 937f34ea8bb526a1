#pragma once

#include <string>

#include "ZeltoFoundation/Json/JSON.hpp"

namespace zelto {

// A value as the compact text of `JSON::jsonString`, written directly: members in key order as the
// map keeps them, strings escaped as the library escapes them (quote, backslash and the C0
// controls only). Fails with EncodingError for a number that is not finite or a string that is
// not UTF-8.
std::string writeJsonText(const JSON& value);

}  // namespace zelto
