#pragma once

#include <vector>

#include "ZeltoExport/Drawings/ProjectedPolyline.hpp"

namespace zelto {

// The line work of one view: visible outlines and hidden edges.
struct ProjectedView {
  std::vector<ProjectedPolyline> visible;
  std::vector<ProjectedPolyline> hidden;

  friend bool operator==(const ProjectedView&, const ProjectedView&) = default;
};

}  // namespace zelto
