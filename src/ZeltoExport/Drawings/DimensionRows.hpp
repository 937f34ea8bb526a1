#pragma once

#include <cstddef>
#include <vector>

// Packs the dimensions of one side of a view into rows outward from the view, so that no two of
// a row come closer than 1 and an outer dimension's extension lines miss inner figures where they
// can. Sheet millimetres along the dimension line.
namespace zelto::DimensionRows {

struct Item {
  double low = 0;
  double high = 0;
  double labelWidth = 0;
  bool labelAtLow = false;
  friend bool operator==(const Item&, const Item&) = default;
};

// The stretch of its row an item covers: its line, outside arrows and figures.
struct Extent {
  double low = 0;
  double high = 0;
  friend bool operator==(const Extent&, const Extent&) = default;
};

struct Assignment {
  std::vector<int> rows;  // one per item
  int count = 0;
  std::vector<std::size_t> crossings;  // items whose extension lines cut another's figures
};

Extent extent(const Item& item);
Assignment assign(const std::vector<Item>& items);

}  // namespace zelto::DimensionRows
