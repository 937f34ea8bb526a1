#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoImport/DrawingUnit.hpp"
#include "ZeltoImport/ProfileFormat.hpp"

namespace zelto {

// The outline an import delivers: closed contours in millimetres, outlines counter-clockwise and
// holes clockwise, with what was read and how finely curves were cut.
struct ImportedProfile {
  struct Size {
    double width = 0.0;
    double height = 0.0;
    friend bool operator==(const Size&, const Size&) = default;
  };

  Profile2D profile;
  ProfileFormat format = ProfileFormat::svg;
  DrawingUnit unit = DrawingUnit::millimeter;
  // The names the drawing skipped, once each, in ascending byte order.
  std::vector<std::string> ignored;
  // The chord tolerance, in mm, at which curves and arcs became straight edges.
  double chordTolerance = 0.0;

  // The profile moved so that the centre of its bounds lies on the origin; unchanged without points.
  Profile2D centered() const;
  // The profile moved up or down so that its lowest point lies on y = 0; unchanged without points.
  Profile2D grounded() const;
  // Width and height of the bounds; (0, 0) without points.
  Size size() const;

  friend bool operator==(const ImportedProfile&, const ImportedProfile&) = default;
};

std::size_t hashValue(const ImportedProfile& imported);

}  // namespace zelto

template <>
struct std::hash<zelto::ImportedProfile> {
  std::size_t operator()(const zelto::ImportedProfile& imported) const { return zelto::hashValue(imported); }
};
