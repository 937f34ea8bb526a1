#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ZeltoImport/Drawing.hpp"
#include "ZeltoImport/DrawingUnit.hpp"

namespace zelto {

// Reads ASCII DXF: the group-code/value line pairs, the SECTION structure, the header's
// $INSUNITS and the planar outline entities of the ENTITIES section (LINE, CIRCLE, ARC, LWPOLYLINE,
// POLYLINE with its VERTEX and SEQEND entities), bulges and mirrored object coordinate systems
// included. Every failure is a ProfileImportError; no partial drawing leaves the reader.
namespace DXFReader {

// One group-code/value pair. The value views the text it was read from, without its leading and
// trailing blanks; `line` is the 1-based number of the pair's code line.
struct Pair {
  std::int64_t code = 0;
  std::string_view value;
  std::int64_t line = 0;
  friend bool operator==(const Pair&, const Pair&) = default;
};

// One entity of the ENTITIES section: its group-0 value and line, and its other pairs in file order.
struct Entity {
  std::string_view name;
  std::int64_t line = 0;
  std::span<const Pair> fields;
};

// The entity names refused with a request to convert them into lines and arcs.
const std::set<std::string, std::less<>>& unsupportedNames();

// The drawing of the file's ENTITIES section, every point in millimetres. `assumedUnit` is the unit
// of a file that states none; without it such a file throws unknownUnit.
Drawing read(std::string_view bytes, std::optional<DrawingUnit> assumedUnit);

// The pairs of decoded text up to and including the 0/EOF pair. Throws malformed at a code line
// that is not a decimal integer, and malformed when the text ends before 0/EOF: without a line when
// it holds no pair, else at the line where the next pair would begin.
std::vector<Pair> pairs(std::string_view text);

}  // namespace DXFReader

}  // namespace zelto
