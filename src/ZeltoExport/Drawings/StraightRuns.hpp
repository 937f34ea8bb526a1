#pragma once

#include <vector>

#include "ZeltoExport/Drawings/ProjectedPolyline.hpp"

namespace zelto {

// The segments with every straight run made one segment: where exactly two segments share an end
// point, they continue in the same direction and the shared point lies within `epsilon` of the line
// through their far ends, they are joined. Boolean cuts split edges at points lying on them (where a
// cutter's facets cross a face); without this, the short pieces they leave would vanish as too
// short to draw and open gaps in outlines. Runs keep the order of their earliest segment; segments
// with a non-finite end are left out.
std::vector<ProjectedPolyline::Segment> straightRuns(const std::vector<ProjectedPolyline::Segment>& segments,
                                                     double epsilon);

}  // namespace zelto
