#pragma once

#include <optional>
#include <string_view>

#include "ZeltoImport/Affine.hpp"
#include "ZeltoImport/Drawing.hpp"
#include "ZeltoImport/PlanePoint.hpp"

namespace zelto {

// Appends the segments of one SVG path (its `d` attribute) to `drawing`, every line and curve point
// mapped by `transform`, every arc carrying it. An empty or blank text appends nothing. Throws
// ProfileImportError: malformed at `line` (the XML line where the path began) for numbers before
// any command, a first command other than a move, or numbers right after a close-path; malformed
// without a line for a bad number or flag; tooManyEntities when the drawing is full. Segments
// appended before a failure stay in the drawing.
void parsePathData(Drawing& drawing, std::string_view pathData, const Affine& transform, std::optional<int> line);

// Appends the line from `start` to `end` mapped by `transform`; nothing when the two points are
// equal before transforming. Throws tooManyEntities when the drawing is full.
void appendLine(Drawing& drawing, PlanePoint start, PlanePoint end, const Affine& transform);

// Appends the full ellipse of this centre and these radii (both in the element's own coordinates)
// carrying `transform`. Throws tooManyEntities when the drawing is full.
void appendEllipse(Drawing& drawing, PlanePoint center, PlanePoint radii, const Affine& transform);

}  // namespace zelto
