#pragma once

// What the Booleans of this process have cost, stage by stage, and why calls left the flat core
// for corefinement: read by the benchmarks, which tell where a workload's time goes. Counting
// costs two clock readings per stage entered, far below the work of any stage.

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace zelto::meshlib {

class BooleanTally {
 public:
  // Why a call was not decided by the flat core.
  enum class HandOff {
    exactOperand,      // an operand kept exact coordinates
    uncheckedOperand,  // an operand not known to be free of crossings
    keptVertices,      // a part of a larger call that must keep every vertex
    invalidOperand,    // the core's own refusals, one per MeshBooleanFailure
    degenerateFace,
    inconsistentCrossings,
    triangulation,
    touchingContact,
    partBoundingNothing,  // the core's result held a part that bounds nothing
    unsoundRounding,      // its rounded vertices made the surface cross itself, beyond repair
    pinchedVertex,        // its fans met at one vertex
    count
  };

  // Where the time goes. Stages are exclusive: time in a check made during corefinement is the
  // check's, but for the retry with operands scaled apart, which takes all the time of its call.
  // `outside` is time spent out of any Boolean; `engine` is a call's own planning and copying;
  // `exactPass` is corefinement in exact arithmetic, where the pass in doubles could not decide;
  // `coreApart` is the core's second try with the operands scaled apart, all stages included.
  enum class Stage { outside, engine, core, checks, repairs, corefinement, exactPass, contactRetry, coreApart, count };

  static void handedOff(HandOff cause);
  static void decidedByCore();
  // Decided by the core once the operands were scaled apart: counted in `byCore` as well, or, where
  // the call was handed to corefinement and corefinement in doubles could not decide it, among the
  // hand-offs.
  static void decidedByCoreApart();
  // Steps of the core's batches taken moved apart, the rest of their call standing (see
  // MeshBoolean::StepApart).
  static void movedStepsApart(std::size_t count);
  static void keptExact();
  static void refused();

  struct Figures {
    std::array<std::int64_t, static_cast<std::size_t>(HandOff::count)> handOffs{};
    std::array<double, static_cast<std::size_t>(Stage::count)> milliseconds{};
    std::int64_t byCore = 0;
    std::int64_t byCoreApart = 0;
    std::int64_t stepsApart = 0;
    std::int64_t exactResults = 0;
    std::int64_t refusals = 0;

    std::int64_t handOffCount() const;
  };
  static Figures figures();
  static void reset();

  static const char* nameOf(HandOff cause);
  static const char* nameOf(Stage stage);

  // Charges the time until it ends to `stage`, then goes back to the stage it interrupted.
  class Scope {
   public:
    explicit Scope(Stage stage);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Stage interrupted_;
    bool switched_;
  };
};

}  // namespace zelto::meshlib
