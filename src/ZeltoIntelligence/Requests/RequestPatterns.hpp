#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ZeltoIntelligence/Requests/TextPattern.hpp"

// The fixed patterns of request reading, each compiled once on first use.
namespace zelto::requestPatterns {

const TextPattern& grid();          // A x B or A x B x C, numbers captured
const TextPattern& gridWithUnit();  // the same grid followed by a length unit
const TextPattern& metricSize();    // "m3", "m 2.5"
const TextPattern& length();        // a number with a length unit
const TextPattern& number();        // a decimal number inside a match
const TextPattern& freeNumber();    // a number not glued to a letter before it
const TextPattern& diameterNumberFirst();
const TextPattern& diameterWordFirst();
const TextPattern& integer();  // the digits inside a match
const TextPattern& gearModule();
const TextPattern& scaleNumber();  // a scale factor inside a match: whole or a half

// The scale patterns in the order they are tried.
const TextPattern& scaleAfterWord();
const TextPattern& scaleAfterSign();
const TextPattern& scaleBeforeWord();

// A number, at most one word of letters, then `word` ("20 grandes dents"); cached per word.
const TextPattern& countedWord(std::string_view word);

// The integer that the counted-word pattern on `word` finds first in `text`, or nothing when
// there is none or it does not fit.
std::optional<std::int64_t> countBefore(std::string_view word, std::string_view text);

}  // namespace zelto::requestPatterns
