#include "ZeltoGeometry/MeshLibrary/SolidObject.hpp"

#include <mutex>
#include <optional>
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

// A leaf holds a finished result; an operation node holds its operands until its result is
// computed, then lets them go: a long chain keeps only its last result, not every one before it.
// Evaluation runs once (call_once), so nodes can be shared between threads.
class SolidNode {
 public:
  SolidNode(SolidResult result, Crossings crossings)
      : result_(std::move(result)), box_(MeshBox::of(result_.mesh)), crossings_(crossings) {}

  SolidNode(BooleanOperation operation, std::vector<std::shared_ptr<const SolidNode>> operands)
      : isOperation_(true), operation_(operation), operands_(std::move(operands)) {}

  SolidNode(const SolidNode&) = delete;
  SolidNode& operator=(const SolidNode&) = delete;

  // Long chains of operations would otherwise be released recursively, one stack frame per link.
  ~SolidNode() { release(std::move(operands_)); }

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
  using Operands = std::vector<std::shared_ptr<const SolidNode>>;

  // Lets the operands go without one stack frame per link of a long chain.
  static void release(Operands pending) {
    while (!pending.empty()) {
      std::shared_ptr<const SolidNode> node = std::move(pending.back());
      pending.pop_back();
      if (node && node.use_count() == 1) {
        Operands& operands = node->operands_;
        for (auto& operand : operands) pending.push_back(std::move(operand));
        operands.clear();
      }
    }
  }

  // The operands of an operation of this kind whose result nobody has asked for yet: it can be
  // merged into the batch of its consumer instead of being computed on its own. Nothing once it
  // has been computed (or is no such operation). Copied under the lock: another thread may be
  // computing it and letting them go.
  std::optional<Operands> pendingOperands(BooleanOperation operation) const {
    const std::lock_guard lock(operandsMutex_);
    if (!isOperation_ || operation_ != operation || evaluated_) return std::nullopt;
    return operands_;
  }

  // Runs of the same operation become one batch: (a − b) − c is a − (b ∪ c), unions of unions and
  // intersections of intersections flatten. Only the thread evaluating this node changes its own
  // operands, so it reads them without the lock.
  Operands batchOperands() const {
    Operands batch;
    const BooleanOperation flattened = operation_ == BooleanOperation::subtract ? BooleanOperation::add : operation_;
    Operands stack;
    if (operands_.empty()) return batch;
    if (operation_ == BooleanOperation::subtract) {
      std::shared_ptr<const SolidNode> base = operands_.front();
      stack.assign(operands_.begin() + 1, operands_.end());
      while (const std::optional<Operands> links = base->pendingOperands(BooleanOperation::subtract)) {
        if (links->empty()) break;
        base = links->front();
        stack.insert(stack.end(), links->begin() + 1, links->end());
      }
      batch.push_back(std::move(base));
    } else {
      stack = operands_;
    }
    while (!stack.empty()) {
      std::shared_ptr<const SolidNode> node = std::move(stack.back());
      stack.pop_back();
      if (std::optional<Operands> operands = node->pendingOperands(flattened)) {
        stack.insert(stack.end(), operands->begin(), operands->end());
      } else {
        batch.push_back(std::move(node));
      }
    }
    return batch;
  }

  void evaluate() const {
    try {
      const Operands batch = batchOperands();
      std::vector<BooleanOperand> operands;
      operands.reserve(batch.size());
      // A failed operand makes the whole result fail with its status.
      std::int32_t failure = 0;
      for (const auto& node : batch) {
        const SolidResult& operand = node->result();
        if (operand.status != 0 && failure == 0) failure = operand.status;
        // A thinned result went through the check of its parts (see BooleanEngine::evaluate).
        operands.push_back(
            {&operand.mesh, node->box(), node->exact_, node->isFreeOfCrossings(), node->thinned_, node->thinned_});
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
    Operands done;
    {
      const std::lock_guard lock(operandsMutex_);
      evaluated_ = true;
      done = std::move(operands_);
    }
    release(std::move(done));
  }

  bool isOperation_ = false;
  BooleanOperation operation_ = BooleanOperation::add;
  mutable Operands operands_;
  mutable std::mutex operandsMutex_;
  mutable bool evaluated_ = false;  // under operandsMutex_
  mutable std::once_flag once_;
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
