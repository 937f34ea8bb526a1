#include "ZeltoGeometry/MeshLibrary/SolidObject.hpp"

#include <atomic>
#include <mutex>
#include <utility>

#include "ZeltoGeometry/MeshLibrary/BooleanEngine.hpp"
#include "ZeltoGeometry/MeshLibrary/BooleanTally.hpp"
#include "ZeltoGeometry/MeshLibrary/InexactBooleanPass.hpp"
#include "ZeltoGeometry/MeshLibrary/RingStackCheck.hpp"

namespace zelto::meshlib {

namespace {
// Evaluation raised an exception: reported like an exception while reading the status.
constexpr std::int32_t statusException = 1000;
}  // namespace

// A leaf holds a finished result; an operation node holds its operands until its result is first
// asked for. Evaluation runs once (call_once), so nodes can be shared between threads.
class SolidNode {
 public:
  SolidNode(SolidResult result, Crossings crossings)
      : result_(std::move(result)), box_(MeshBox::of(result_.mesh)), crossings_(crossings) {
    evaluated_.store(true, std::memory_order_release);
  }

  SolidNode(BooleanOperation operation, std::vector<std::shared_ptr<const SolidNode>> operands)
      : isOperation_(true), operation_(operation), operands_(std::move(operands)) {}

  SolidNode(const SolidNode&) = delete;
  SolidNode& operator=(const SolidNode&) = delete;

  // Long chains of operations would otherwise be released recursively, one stack frame per link.
  ~SolidNode() {
    std::vector<std::shared_ptr<const SolidNode>> pending = std::move(operands_);
    while (!pending.empty()) {
      std::shared_ptr<const SolidNode> node = std::move(pending.back());
      pending.pop_back();
      if (node && node.use_count() == 1) {
        auto& operands = const_cast<SolidNode&>(*node).operands_;
        for (auto& operand : operands) pending.push_back(std::move(operand));
        operands.clear();
      }
    }
  }

  const SolidResult& result() const {
    if (isOperation_) std::call_once(once_, [this] { evaluate(); });
    return result_;
  }

  const MeshBox& box() const {
    result();
    return box_;
  }

  // Whether the mesh a Boolean takes from this solid (its exact coordinates when it keeps them)
  // is free of crossings; a mesh not known to be is checked here, once: a loft's stack of rings
  // by its shape, any other mesh by the general check.
  bool isFreeOfCrossings() const {
    result();
    if (crossings_ == Crossings::none) return true;
    if (exact_ != nullptr) return false;
    std::call_once(checkOnce_, [this] {
      const BooleanTally::Scope stage(BooleanTally::Stage::checks);
      checkedFree_ =
          RingStackCheck::provesFreeOfCrossings(result_.mesh) || InexactBooleanPass::isFreeOfCrossings(result_.mesh);
    });
    return checkedFree_;
  }

  Crossings knownCrossings() const {
    result();
    return crossings_ == Crossings::none && exact_ == nullptr ? Crossings::none : Crossings::unchecked;
  }

 private:
  // True for an operation of this kind whose result nobody has asked for yet: it can be merged
  // into the batch of its consumer instead of being computed on its own.
  bool isPending(BooleanOperation operation) const {
    return isOperation_ && operation_ == operation && !evaluated_.load(std::memory_order_acquire);
  }

  // Runs of the same operation become one batch: (a − b) − c is a − (b ∪ c), unions of unions and
  // intersections of intersections flatten.
  std::vector<const SolidNode*> batchOperands() const {
    std::vector<const SolidNode*> batch;
    const BooleanOperation flattened = operation_ == BooleanOperation::subtract ? BooleanOperation::add : operation_;
    std::vector<const SolidNode*> stack;
    if (operands_.empty()) return batch;
    if (operation_ == BooleanOperation::subtract) {
      std::vector<const SolidNode*> chain{this};
      const SolidNode* base = operands_.front().get();
      while (base->isPending(BooleanOperation::subtract)) {
        chain.push_back(base);
        base = base->operands_.front().get();
      }
      batch.push_back(base);
      for (const SolidNode* link : chain) {
        for (std::size_t i = 1; i < link->operands_.size(); ++i) stack.push_back(link->operands_[i].get());
      }
    } else {
      for (const auto& operand : operands_) stack.push_back(operand.get());
    }
    while (!stack.empty()) {
      const SolidNode* node = stack.back();
      stack.pop_back();
      if (node->isPending(flattened)) {
        for (const auto& operand : node->operands_) stack.push_back(operand.get());
      } else {
        batch.push_back(node);
      }
    }
    return batch;
  }

  void evaluate() const {
    try {
      const std::vector<const SolidNode*> batch = batchOperands();
      std::vector<BooleanOperand> operands;
      operands.reserve(batch.size());
      // A failed operand makes the whole result fail with its status.
      std::int32_t failure = 0;
      for (const SolidNode* node : batch) {
        const SolidResult& operand = node->result();
        if (operand.status != 0 && failure == 0) failure = operand.status;
        operands.push_back({&operand.mesh, node->box(), node->exact_, node->isFreeOfCrossings(), node->thinned_});
      }
      if (failure != 0) {
        result_ = SolidResult{{}, failure};
      } else {
        BooleanOutcome outcome = BooleanEngine::evaluate(operation_, operands);
        result_ = std::move(outcome.result);
        exact_ = std::move(outcome.exact);
        if (outcome.crossingFree) crossings_ = Crossings::none;
        thinned_ = outcome.thinned;
      }
    } catch (const std::exception&) {
      result_ = SolidResult{{}, statusException};
    } catch (...) {
      result_ = SolidResult{{}, statusException};
    }
    box_ = MeshBox::of(result_.mesh);
    evaluated_.store(true, std::memory_order_release);
  }

  bool isOperation_ = false;
  BooleanOperation operation_ = BooleanOperation::add;
  std::vector<std::shared_ptr<const SolidNode>> operands_;
  mutable std::once_flag once_;
  mutable std::atomic<bool> evaluated_{false};
  mutable SolidResult result_;
  mutable MeshBox box_;
  mutable std::shared_ptr<const ExactCoordinates> exact_;
  // Written once, by the constructor or by evaluate().
  mutable Crossings crossings_ = Crossings::unchecked;
  mutable std::once_flag checkOnce_;
  mutable bool checkedFree_ = false;
  mutable bool thinned_ = false;  // written by evaluate()
};

zb_solid* newSolid(TriangleMesh mesh, std::int32_t status, Crossings crossings) {
  auto node = std::make_shared<const SolidNode>(SolidResult{std::move(mesh), status}, crossings);
  return new zb_solid{std::move(node)};
}

zb_solid* newBooleanSolid(BooleanOperation operation, std::vector<std::shared_ptr<const SolidNode>> operands) {
  auto node = std::make_shared<const SolidNode>(operation, std::move(operands));
  return new zb_solid{std::move(node)};
}

const SolidResult& resultOf(const zb_solid& solid) { return solid.node->result(); }

Crossings knownCrossingsOf(const zb_solid& solid) { return solid.node->knownCrossings(); }

}  // namespace zelto::meshlib
