// The layout of the crossings where the Boolean core's operands touch: each cut face split as
// with a small real step of growth.
//
// Where the operands touch, crossings that the infinitely small growth told apart are at one
// place, and a cut face's pieces between them have no area. Each cut face is therefore split
// where the crossings would be with a small real step of growth, seen from its own operand (the
// moved one scaled back); the result still takes the rounded points themselves. The step follows
// the order of the perturbation's terms: each crossing at a contact moves along its edge at its
// first-order rate, by no more than a small share of its room there, so that a face's plane
// never passes a point or edge a hair off it (earlier cuts leave those), which the infinitely
// small step does not pass either.

#include "ZeltoGeometry/MeshLibrary/MeshBooleanCore.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

namespace zelto::meshlib::detail {

namespace {

// The layout of crossings where operands touch (CoreEvaluation::layOutContacts): the largest step
// of growth, far above rounding and far below any feature a part is drawn with; the share of a
// crossing's room along its edge the step may take; crossings nearer than this along an edge are
// at one place (rounding apart), not apart; and the translation's weight against the growth's.
constexpr double kCoreLayoutGrowth = 0x1p-18;
constexpr double kCoreLayoutShare = 0x1p-20;
constexpr double kCoreLayoutApart = 0x1p-40;
constexpr double kCoreLayoutTranslation = 0x1p-20;

}  // namespace

// How fast a crossing at a contact moves along its edge as the moved operand grows, to first
// order in the step: the growth's term, or where the growth leaves the face's plane in place (it
// passes through the centre), the translation's, which the predicates rank below it.
inline double CoreEvaluation::layoutRate(std::uint32_t c) {
  const CoreCrossing& crossing = crossings_[c];
  const CoreOperand& x = operands_[crossing.edgeOperand];
  const CoreOperand& y = operands_[1 - crossing.edgeOperand];
  const auto& t = y.mesh->triangles[crossing.face];
  const CorePoint& p = x.point(x.edges[crossing.edge][0]);
  const CorePoint& q = x.point(x.edges[crossing.edge][1]);
  const CorePoint& a = y.point(t[0]);
  const CorePoint normal = coreCross(coreMinus(y.point(t[1]), a), coreMinus(y.point(t[2]), a));
  const double across = coreDot(normal, coreMinus(p, q));
  if (across == 0.0 || !std::isfinite(across)) return 0.0;
  // Growing the edge's operand moves the plane's offset from the edge one way, growing the
  // face's operand moves it the other way.
  const double way = crossing.edgeOperand == 1 ? 1.0 : -1.0;
  const CorePoint offset = coreMinus(a, centreOf(crossing.edgeOperand == 1 ? x.edges[crossing.edge][0] : t[0]));
  double rate = way * growth() * coreDot(normal, offset) / across;
  if (rate == 0.0) {
    // δ = (ε², ε³, ε⁴): its first component along the plane's normal decides, an order below
    // the growth.
    const double length = std::max({std::abs(offset[0]), std::abs(offset[1]), std::abs(offset[2]), 1.0});
    int axis = 0;
    while (axis < 2 && normal[axis] == 0.0) ++axis;
    rate = way * kCoreLayoutTranslation * length * normal[axis] / across;
  }
  // Far-out coordinates can overflow; such a crossing then stays where it is.
  return std::isfinite(rate) ? rate : 0.0;
}

// The largest step for each crossing at a contact: a small share of its room along its edge, up
// to the nearest end or crossing that lies apart from it in the way it moves.
inline void CoreEvaluation::limitLayoutSteps() {
  std::vector<double> places;
  for (std::uint32_t o = 0; o < 2; ++o) {
    for (std::uint32_t e = 0; e + 1 < edgeCrossings_[o].start.size(); ++e) {
      const std::span<const std::uint32_t> list = edgeCrossings_[o].of(e);
      if (list.empty()) continue;
      places.assign({0.0, 1.0});
      for (const std::uint32_t c : list) places.push_back(crossings_[c].t);
      std::sort(places.begin(), places.end());
      for (const std::uint32_t c : list) {
        const double rate = layoutRates_[c];
        if (rate == 0.0) continue;
        const double at = crossings_[c].t;
        double room = 1.0;
        if (rate > 0) {
          const auto next = std::upper_bound(places.begin(), places.end(), at + kCoreLayoutApart);
          if (next != places.end()) room = *next - at;
        } else {
          const auto next = std::lower_bound(places.begin(), places.end(), at - kCoreLayoutApart);
          if (next != places.begin()) room = at - *std::prev(next);
        }
        layoutSteps_[c] = std::min(kCoreLayoutGrowth, kCoreLayoutShare * room / std::abs(rate));
      }
    }
  }
}

// The crossing's place after a step of growth, seen from operand `o`: along its edge in the
// edge's operand, scaled by the growth in the other (forth into the first operand, back into
// the moved one).
inline CorePoint CoreEvaluation::layoutPoint(std::uint32_t o, std::uint32_t c, double step) {
  const CoreCrossing& crossing = crossings_[c];
  if (!crossing.touching) return crossing.point;
  const CoreOperand& x = operands_[crossing.edgeOperand];
  const CorePoint& p = x.point(x.edges[crossing.edge][0]);
  const CorePoint& q = x.point(x.edges[crossing.edge][1]);
  const double along = std::clamp(crossing.t + step * layoutRates_[c], 0.0, 1.0);
  CorePoint onEdge = crossing.point;
  if (along != crossing.t) {
    onEdge = {p[0] + along * (q[0] - p[0]), p[1] + along * (q[1] - p[1]), p[2] + along * (q[2] - p[2])};
  }
  if (o == crossing.edgeOperand) return onEdge;
  const auto& t = operands_[1 - crossing.edgeOperand].mesh->triangles[crossing.face];
  const CorePoint& centre = centreOf(crossing.edgeOperand == 1 ? x.edges[crossing.edge][0] : t[0]);
  const double g = growth() * step;
  const double scale = crossing.edgeOperand == 1 ? g : -g / (1 + g);
  CorePoint other{};
  for (int i = 0; i < 3; ++i) other[i] = onEdge[i] + scale * (onEdge[i] - centre[i]);
  return other;
}

void CoreEvaluation::layOutContacts() {
  layoutRates_.assign(crossings_.size(), 0.0);
  layoutSteps_.assign(crossings_.size(), kCoreLayoutGrowth);
  // A crossing in general position is where it is; only those at a contact are spread, so
  // that the spreading cannot pass a small feature of the operands elsewhere.
  for (std::uint32_t c = 0; c < crossings_.size(); ++c) {
    if (crossings_[c].touching) layoutRates_[c] = layoutRate(c);
  }
  limitLayoutSteps();
  // Nearly in order along each edge, for `orderAlongEdge`.
  double step = kCoreLayoutGrowth;
  for (const double limit : layoutSteps_) step = std::min(step, limit);
  layoutAlong_.resize(crossings_.size());
  for (std::uint32_t c = 0; c < crossings_.size(); ++c) layoutAlong_[c] = crossings_[c].t + step * layoutRates_[c];
}

// The nodes of a cut face at their places in its layout: one step for the whole face, the
// smallest its crossings allow, so that crossings the infinitely small growth told apart keep
// its order.
// `share` scales that step down where it still passes a feature of the face (see
// `assembleCutFace`).
void CoreEvaluation::layOutFace(std::uint32_t o, const std::vector<std::uint32_t>& nodeCrossing, double share) {
  faceLayout_.resize(nodeCrossing.size());
  double step = kCoreLayoutGrowth;
  if (touching_) {
    for (std::size_t n = 3; n < nodeCrossing.size(); ++n) step = std::min(step, layoutSteps_[nodeCrossing[n]]);
  }
  step *= share;
  for (std::size_t n = 3; n < nodeCrossing.size(); ++n) {
    faceLayout_[n] = touching_ ? layoutPoint(o, nodeCrossing[n], step) : crossings_[nodeCrossing[n]].point;
  }
}

}  // namespace zelto::meshlib::detail
