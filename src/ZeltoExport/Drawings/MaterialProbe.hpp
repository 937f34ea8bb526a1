#pragma once

#include <array>
#include <vector>

#include "ZeltoExport/Drawings/PartMeasures.hpp"

namespace zelto {

// The triangles of a part, ready to be crossed by many probing lines parallel to the axes.
class MaterialProbe {
 public:
  explicit MaterialProbe(std::vector<PartMeasures::Triangle> triangles);
  // The mesh's triangles in double precision, without those that name a missing vertex.
  explicit MaterialProbe(const Mesh& mesh);

  // As PartMeasures::materialSpans.
  std::vector<PartMeasures::Span> spans(FunctionalDimension::Axis axis, PlanePoint point) const;

 private:
  struct Box {
    SpacePoint lower;
    SpacePoint upper;
  };

  std::vector<PartMeasures::Triangle> triangles_;
  std::vector<Box> boxes_;  // per triangle, to pass over those the line cannot meet
};

}  // namespace zelto
