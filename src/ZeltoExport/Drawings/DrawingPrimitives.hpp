#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "ZeltoExport/Drawings/DraftingStandard.hpp"
#include "ZeltoExport/Drawings/DrawingCanvas.hpp"
#include "ZeltoExport/Drawings/PlanePoint.hpp"

// The small drawing operations every part of a sheet uses. Sheet millimetres, y up. Every stroke
// is at least `minimumLineWidth` wide (one device pixel for bitmaps, 0 for PDF). Each operation
// leaves the canvas's state as it found it.
namespace zelto {

// The width a line of nominal width `width` is stroked with.
double strokedWidth(double width, double minimumLineWidth);

// One stroke in its own saved state, with round joins; an empty dash is continuous. A polyline
// without points draws nothing.
void strokeLine(DrawingCanvas& canvas, PlanePoint a, PlanePoint b, double width, const std::vector<double>& dash = {},
                double phase = 0);
void strokePolyline(DrawingCanvas& canvas, const std::vector<PlanePoint>& points, bool closed, double width,
                    const std::vector<double>& dash = {}, double phase = 0);

// A line type's pattern for the A4 line group.
std::vector<double> dashLengths(DraftingStandard::LineType type);
// Made once for the life of the process.
const std::vector<double>& dashedPattern();
const std::vector<double>& chainPattern();

// A filled triangle with its tip at `tip` pointing along `direction`; nothing for a zero direction.
void drawArrowhead(DrawingCanvas& canvas, PlanePoint tip, PlanePoint direction, double length);

// A linear dimension between two feature points; `line` is the y of a horizontal dimension line
// or the x of a vertical one. `labelCentre`, when given, is where the figures' middle goes along
// the line instead of their usual place; the line then runs on beneath figures placed beyond it.
void drawDimension(bool horizontal, std::string_view label, bool labelAtLow, DrawingCanvas& canvas, PlanePoint from,
                   PlanePoint to, double line, double minimumLineWidth,
                   std::optional<double> labelCentre = std::nullopt);

// The two centre lines of a drawn circle.
void drawCenterMark(DrawingCanvas& canvas, PlanePoint center, double radius, double minimumLineWidth);

// A cut face: hatched at 45°, or filled black when thinner than one hatching pitch; outlined.
void drawSection(const std::vector<std::vector<PlanePoint>>& contours, DrawingCanvas& canvas, double minimumLineWidth);

void drawFirstAngleSymbol(const DraftingStandard::FirstAngleSymbol& symbol, DrawingCanvas& canvas, PlanePoint origin,
                          double minimumLineWidth);

}  // namespace zelto
