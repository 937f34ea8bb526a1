#pragma once

#include <set>
#include <string>
#include <vector>

#include "ZeltoImport/DrawingUnit.hpp"
#include "ZeltoImport/Segment.hpp"

namespace zelto {

// What a file reader delivers: the outline's segments in file order, every point they yield in
// millimetres, the unit the file's numbers were read in, and the names of the elements skipped
// because they describe no outline.
struct Drawing {
  std::vector<Segment> segments;
  DrawingUnit unit = DrawingUnit::millimeter;
  std::set<std::string> ignored;

  // Adds one segment at the end. Throws ProfileImportError tooManyEntities when the drawing already
  // holds ImportLimits::maximumEntities segments, so no drawing ever holds more.
  void append(Segment segment);
  // Throws tooManyEntities when no further segment may be added; for readers that test before
  // building what they would add.
  void requireRoom() const;

  friend bool operator==(const Drawing&, const Drawing&) = default;
};

}  // namespace zelto
