#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ZeltoFoundation/Hashing.hpp"

namespace zelto {

// A hash map from the cells of a plane grid to the indices registered in them, in order of
// registration.
class PlaneCellMap {
 public:
  using Cell = std::pair<std::int64_t, std::int64_t>;

  void add(Cell cell, std::int64_t index) { cells_[cell].push_back(index); }

  // The indices of one cell, empty for a cell never used.
  const std::vector<std::int64_t>& at(Cell cell) const {
    static const std::vector<std::int64_t> none;
    const auto found = cells_.find(cell);
    return found == cells_.end() ? none : found->second;
  }

 private:
  struct CellHash {
    std::size_t operator()(const Cell& cell) const noexcept {
      return hashCombine(std::hash<std::int64_t>{}(cell.first), std::hash<std::int64_t>{}(cell.second));
    }
  };

  std::unordered_map<Cell, std::vector<std::int64_t>, CellHash> cells_;
};

}  // namespace zelto
