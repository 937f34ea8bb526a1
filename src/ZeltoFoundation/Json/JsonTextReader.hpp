#pragma once

#include <string_view>

#include "ZeltoFoundation/Json/JSON.hpp"

namespace zelto {

// JSON text read straight into a value, as `JSON::parse` says: in one pass after a cheap count of
// array lengths, so that a long text costs itself and one tree, every array allocated once at its
// final size. Fails with a data-corrupted DecodingError.
JSON readJsonText(std::string_view text, int maximumDepth);

}  // namespace zelto
