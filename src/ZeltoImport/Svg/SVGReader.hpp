#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "ZeltoImport/Drawing.hpp"
#include "ZeltoImport/DrawingUnit.hpp"

namespace zelto {

// Reads an SVG file into a drawing: the outlines of its path, rect, circle, ellipse, line, polygon
// and polyline elements in millimetres, y pointing up, the root's user units scaled by its size and
// view box. Hidden subtrees, subtrees in foreign namespaces and metadata are skipped silently;
// elements that draw nothing the import can use (text, images, definitions, ...) are skipped and
// named in the drawing's ignored set. External entities are never loaded.
namespace SVGReader {

// Skipped without a report.
inline constexpr std::array<std::string_view, 3> metadataElements = {"title", "desc", "metadata"};

// Skipped with their subtree and reported; "svg" is an svg element nested inside the root.
inline constexpr std::array<std::string_view, 18> skippedElements = {
    "text",  "image",  "use",           "defs",           "symbol",         "clipPath", "mask", "pattern", "marker",
    "style", "script", "foreignObject", "linearGradient", "radialGradient", "filter",   "svg",  "switch",  "a",
};

// Most elements open at once, the root included. Expat keeps a few hundred bytes for every open
// element, so 5 MiB of nothing but start tags would take it hundreds of megabytes; no drawing
// program nests anywhere near this deep. Deeper nesting is malformed at the line of the element.
inline constexpr std::int64_t maximumDepth = 10000;

// A root width or height: its length in millimetres and its unit, or no unit when the value gives
// no length (absent, blank or a percentage).
struct Length {
  double millimeters = 0.0;
  std::optional<DrawingUnit> unit;
  friend bool operator==(const Length&, const Length&) = default;
};

// Throws ProfileImportError: malformed (at `line`) for a length not above 0, malformed without a
// line for a bad number, unsupportedUnit for a unit other than px, mm, cm and in.
Length parseLength(std::optional<std::string_view> value, std::optional<int> line);

// A shape attribute: 0 when absent or blank; a unit other than px throws unsupportedUnit.
double parseNumber(std::optional<std::string_view> value);

// Throws ProfileImportError; no partial drawing leaves the reader.
Drawing read(std::string_view bytes);

}  // namespace SVGReader

}  // namespace zelto
