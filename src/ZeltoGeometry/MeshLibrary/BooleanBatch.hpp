#pragma once

// How a batch Boolean is broken into corefinements, shared by the inexact and the exact pass.
// Operands whose boxes do not touch share nothing and are placed side by side; touching ones are
// united in a balanced tree; the cutters of a subtraction are united first (usually apart, so
// nearly free) and subtracted once.
//
// `Steps` supplies the kernel: `Mesh`, `Mesh load(operands)` (the operands side by side) and
// `void apply(operation, Mesh& a, Mesh& b, const MeshBox& bBox)` (the result replaces a; b may be
// changed). Both throw to abandon the batch.

#include <algorithm>
#include <cstddef>
#include <future>
#include <numeric>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/BooleanEngine.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/SurfaceMeshes.hpp"

namespace zelto::meshlib {

template <class Steps>
class BooleanBatch {
 public:
  using Mesh = typename Steps::Mesh;

  explicit BooleanBatch(Steps& steps) : steps_(steps) {}

  // The operands are non-empty; subtract and intersect take at least two.
  Mesh run(BooleanOperation operation, const std::vector<const BooleanOperand*>& operands) {
    switch (operation) {
      case BooleanOperation::subtract: {
        const std::vector<const BooleanOperand*> cutters(operands.begin() + 1, operands.end());
        Piece cutter = unionAll(cutters);
        Mesh base = steps_.load({operands.front()});
        steps_.apply(BooleanOperation::subtract, base, cutter.mesh, cutter.box);
        return base;
      }
      case BooleanOperation::intersect: {
        Mesh result = steps_.load({operands.front()});
        for (std::size_t i = 1; i < operands.size(); ++i) {
          Mesh next = steps_.load({operands[i]});
          steps_.apply(BooleanOperation::intersect, result, next, operands[i]->box);
          if (result.number_of_faces() == 0) break;
        }
        return result;
      }
      case BooleanOperation::add:
        break;
    }
    return unionAll(operands).mesh;
  }

 private:
  struct Piece {
    Mesh mesh;
    MeshBox box;
  };

  // Groups of boxes that touch, transitively; different groups never need corefinement.
  static std::vector<std::vector<std::size_t>> touchingGroups(const std::vector<MeshBox>& boxes) {
    const std::size_t n = boxes.size();
    std::vector<std::size_t> parent(n);
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    const auto find = [&parent](std::size_t i) {
      while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
      }
      return i;
    };
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&boxes](std::size_t x, std::size_t y) { return boxes[x].min[0] < boxes[y].min[0]; });
    for (std::size_t i = 0; i < n; ++i) {
      const MeshBox& box = boxes[order[i]];
      for (std::size_t j = i + 1; j < n && boxes[order[j]].min[0] <= box.max[0]; ++j) {
        if (box.touches(boxes[order[j]])) parent[find(order[i])] = find(order[j]);
      }
    }
    std::vector<std::vector<std::size_t>> groups;
    std::vector<std::size_t> groupOf(n, n);
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t root = find(i);
      if (groupOf[root] == n) {
        groupOf[root] = groups.size();
        groups.emplace_back();
      }
      groups[groupOf[root]].push_back(i);
    }
    return groups;
  }

  Piece unionAll(const std::vector<const BooleanOperand*>& operands) {
    std::vector<MeshBox> boxes;
    boxes.reserve(operands.size());
    for (const BooleanOperand* operand : operands) boxes.push_back(operand->box);
    // Operands that touch nothing are loaded together in one go.
    std::vector<const BooleanOperand*> loose;
    std::vector<std::vector<std::size_t>> touching;
    for (auto& group : touchingGroups(boxes)) {
      if (group.size() == 1) {
        loose.push_back(operands[group.front()]);
      } else {
        touching.push_back(std::move(group));
      }
    }
    Piece result{steps_.load(loose), MeshBox{}};
    for (const BooleanOperand* operand : loose) result.box.add(operand->box);
    for (const auto& group : touching) {
      std::vector<Piece> members;
      members.reserve(group.size());
      for (std::size_t i : group) members.push_back({steps_.load({operands[i]}), operands[i]->box});
      Piece united = unionTree(members, 0, members.size());
      result.mesh += united.mesh;
      result.box.add(united.box);
    }
    return result;
  }

  // Split along the widest spread of the box centres, so that pairs are neighbours and each mesh
  // takes part in few corefinements. The halves of the upper levels are united on threads of
  // their own: they share nothing, and the steps keep no state.
  Piece unionTree(std::vector<Piece>& pieces, std::size_t begin, std::size_t end, int level = 0) {
    if (end - begin == 1) return std::move(pieces[begin]);
    int axis = 0;
    double widest = -1.0;
    for (int i = 0; i < 3; ++i) {
      double low = pieces[begin].box.centre(i);
      double high = low;
      for (std::size_t k = begin; k < end; ++k) {
        low = std::min(low, pieces[k].box.centre(i));
        high = std::max(high, pieces[k].box.centre(i));
      }
      if (high - low > widest) {
        widest = high - low;
        axis = i;
      }
    }
    const std::size_t middle = begin + (end - begin) / 2;
    const auto at = [&pieces](std::size_t i) { return pieces.begin() + static_cast<std::ptrdiff_t>(i); };
    std::nth_element(at(begin), at(middle), at(end),
                     [axis](const Piece& x, const Piece& y) { return x.box.centre(axis) < y.box.centre(axis); });
    constexpr int threadedLevels = 3;
    Piece left;
    Piece right;
    if (level < threadedLevels) {
      auto pendingLeft = std::async(std::launch::async, [&] { return unionTree(pieces, begin, middle, level + 1); });
      right = unionTree(pieces, middle, end, level + 1);
      left = pendingLeft.get();
    } else {
      left = unionTree(pieces, begin, middle, level + 1);
      right = unionTree(pieces, middle, end, level + 1);
    }
    // The halves of a level may still be apart even when the group as a whole touches.
    const bool touching = left.box.touches(right.box);
    MeshBox box = left.box;
    box.add(right.box);
    if (touching) {
      steps_.apply(BooleanOperation::add, left.mesh, right.mesh, right.box);
    } else {
      left.mesh += right.mesh;
    }
    left.box = box;
    return left;
  }

  Steps& steps_;
};

}  // namespace zelto::meshlib
