#pragma once

#include <string>

#include "ZeltoGeometry/Mesh.hpp"

namespace zelto {

// One named mesh of a 3MF package.
struct ThreeMFObject {
  std::string name;
  Mesh mesh;

  friend bool operator==(const ThreeMFObject&, const ThreeMFObject&) = default;
};

}  // namespace zelto
