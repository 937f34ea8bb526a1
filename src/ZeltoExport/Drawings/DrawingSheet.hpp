#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ZeltoExport/Drawings/DimensionCollector.hpp"
#include "ZeltoExport/Drawings/DimensionStacking.hpp"
#include "ZeltoExport/Drawings/DrawingCanvas.hpp"
#include "ZeltoExport/Drawings/DrawingInfo.hpp"
#include "ZeltoExport/Drawings/PartMeasures.hpp"
#include "ZeltoExport/Drawings/PlanePoint.hpp"
#include "ZeltoExport/Drawings/ProjectedPolyline.hpp"
#include "ZeltoExport/Drawings/ProjectedView.hpp"
#include "ZeltoExport/Drawings/SheetLayout.hpp"
#include "ZeltoExport/Drawings/SheetView.hpp"
#include "ZeltoExport/Drawings/ViewDimension.hpp"
#include "ZeltoGeometry/BoundingBox.hpp"
#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace zelto::TechnicalDrawing {

// One group of equal round holes of section A-A.
struct Hole {
  double diameter = 0;              // millimetres, in tenths
  std::vector<PlanePoint> centers;  // (x, y) of the part, in the order their contours come
  friend bool operator==(const Hole&, const Hole&) = default;
};

struct PartSize {
  double w = 0;
  double d = 0;
  double h = 0;
  friend bool operator==(const PartSize&, const PartSize&) = default;
};

// Everything a drawing sheet shows, composed from a part's mesh: which body is drawn, its views and
// sections, its holes, the dimensions and callouts and the scale and place of every view on the
// A4 sheet. Model millimetres, except the views' origins, which are sheet millimetres.
struct Sheet {
  struct SectionB {
    std::vector<ProjectedPolyline> edges;           // visible edges behind the plane
    std::vector<std::vector<PlanePoint>> contours;  // the cut face
  };

  Mesh mesh;                         // the main part: the first body
  std::vector<PartSize> otherParts;  // every further body with a box, in body order
  BoundingBox box;
  bool hasDeclaredDimensions = false;
  ProjectedView frontEdges;
  ProjectedView topEdges;
  std::optional<ProjectedView> part2Edges;
  double cutHeight = 0;
  Profile2D section;
  std::vector<Hole> holes;
  PartMeasures measures;
  double planeX = 0;
  SectionB sectionB;
  std::map<SheetView::Kind, SheetView> views;
  std::vector<ViewDimension> dimensions;
  std::vector<RadiusCallout> callouts;
  std::vector<int> rows;
  SheetLayout::MarginMap margins;
  SheetLayout::Arrangement arrangement = SheetLayout::Arrangement::sectionBeside;
  double scale = 1;

  // Throws ExportError (emptyMesh) when the main part has no box. Geometry that cannot be built or
  // cut leaves its piece empty. `measure` gives label widths; `locale` writes the labels (empty: the
  // current one).
  Sheet(const Mesh& mesh, const DrawingInfo& info, const TextMeasurer& measure, std::string_view locale = {});
};

// The drawing scales tried, largest first: 10:1 down to 1:100.
const std::vector<double>& sheetScales();

// The scale a box of these extents is drawn at with empty margins, and its arrangement.
std::pair<double, SheetLayout::Arrangement> estimatedScale(double width, double depth, double height);

// The round holes among the clockwise contours of a section, largest diameter first.
std::vector<Hole> holes(const std::vector<Profile2D::Contour>& contours);

// The x where a vertical cut of `solid` shows a typical section: the middle, unless its area stands
// out from the cuts around it.
double defaultPlaneX(const Solid& solid, double from, double to);

// The solid turned so that its x runs up the height axis, as the B-B cuts are taken.
Solid turnedForSectionB(const Solid& solid);

// The caption of a view whose section A-A lies `aboveBed` over the bed; an empty title for the front
// and top views.
ViewCaption viewCaption(SheetView::Kind kind, double aboveBed, std::string_view locale = {});
std::map<SheetView::Kind, ViewCaption> viewCaptions(const std::set<SheetView::Kind>& kinds, double cutHeight,
                                                    double floor, std::string_view locale = {});

// A text of the drawings' catalogue, for the current locale.
std::string localized(const char* key, std::vector<std::string> arguments = {});

}  // namespace zelto::TechnicalDrawing
