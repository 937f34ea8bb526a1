#include "ZeltoTemplates/Model/PolygonProfile.hpp"

#include <utility>

namespace zelto {

Profile2D polygonProfile(std::vector<Point2D> points) {
  return Profile2D(std::move(points));
}

}  // namespace zelto
