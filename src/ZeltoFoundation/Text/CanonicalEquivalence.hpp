#pragma once

#include <string>
#include <string_view>

namespace zelto {

// `text` in Unicode Normalization Form C: canonically equivalent texts ("é" as one scalar, or "e"
// followed by U+0301) give the same bytes. ASCII text comes back as it is without calling ICU.
// Ill-formed UTF-8 is normalised as ICU reads it (each ill-formed sequence as U+FFFD).
std::string canonicalComposition(std::string_view text);

// Whether the two texts are canonically equivalent: equal bytes, or equal compositions.
bool canonicallyEquivalent(std::string_view a, std::string_view b);

// True when every byte is ASCII, which is its own normal form.
bool isAscii(std::string_view text);

}  // namespace zelto
