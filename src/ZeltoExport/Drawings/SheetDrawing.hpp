#pragma once

#include <map>
#include <string_view>

#include "ZeltoExport/Drawings/DrawingCanvas.hpp"
#include "ZeltoExport/Drawings/DrawingInfo.hpp"
#include "ZeltoExport/Drawings/DrawingSheet.hpp"
#include "ZeltoExport/Drawings/PartMeasures.hpp"
#include "ZeltoExport/Drawings/ProjectedView.hpp"
#include "ZeltoExport/Drawings/SheetView.hpp"
#include "ZeltoExport/Drawings/SpacePoint.hpp"
#include "ZeltoGeometry/Mesh.hpp"

// Puts a composed sheet on paper: frame, views, sections and their cutting lines, callouts,
// dimensions, captions, hole callouts and the title block, black on the canvas's sheet millimetres.
namespace zelto::TechnicalDrawing {

using ViewMap = std::map<SheetView::Kind, SheetView>;

// Where a model point lies on the sheet in a view; (0, 0) when the view is missing.
PlanePoint sheetPoint(SpacePoint point, SheetView::Kind kind, const ViewMap& views, double scale);
// Where a point of a view's own coordinates lies on the sheet; (0, 0) when the view is missing.
PlanePoint viewPoint(PlanePoint point, SheetView::Kind kind, const ViewMap& views, double scale);
// The same for section A-A.
PlanePoint sectionPoint(PlanePoint point, const ViewMap& views, double scale);

// A view's hidden lines (when asked) and then its visible lines; nothing when the view is missing.
void drawViewEdges(const ProjectedView& edges, SheetView::Kind kind, bool drawsHidden, const ViewMap& views,
                   DrawingCanvas& canvas, double scale, double minimumLineWidth);

// The corner radius callouts and, when `drawsSpans`, the span dimensions of a container, in
// section A-A.
void drawMeasureCallouts(const PartMeasures& measures, DrawingCanvas& canvas, bool drawsSpans, const ViewMap& views,
                         double minimumLineWidth, double scale, std::string_view locale = {});

// Draws a composed sheet.
void drawComposedSheet(const Sheet& sheet, const DrawingInfo& info, DrawingCanvas& canvas, double minimumLineWidth,
                       std::string_view locale = {});

// Composes the sheet, measuring texts with the canvas, and draws it. Throws ExportError (emptyMesh)
// before anything is drawn when the main part has no box.
void drawSheet(const Mesh& mesh, const DrawingInfo& info, DrawingCanvas& canvas, double minimumLineWidth,
               std::string_view locale = {});

}  // namespace zelto::TechnicalDrawing
