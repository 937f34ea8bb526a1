#pragma once

#include <optional>
#include <string_view>

#include "ZeltoImport/Affine.hpp"

namespace zelto {

// The transform of one SVG `transform` attribute: nothing when the attribute is absent or blank
// (spaces, tabs and other Unicode space separators; line breaks count as content). The functions
// of the list apply to a point from right to left. `line` is the XML line being read, named in
// the errors of the list's own syntax; number errors carry no line. Throws ProfileImportError
// malformed for a missing parenthesis, an unknown function (names are case-sensitive), a wrong
// argument count or a composed transform that is not finite.
std::optional<Affine> parseTransform(std::optional<std::string_view> attribute, std::optional<int> line);

}  // namespace zelto
