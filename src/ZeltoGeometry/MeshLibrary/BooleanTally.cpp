#include "ZeltoGeometry/MeshLibrary/BooleanTally.hpp"

namespace zelto::meshlib {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kCauses = static_cast<std::size_t>(BooleanTally::HandOff::count);
constexpr std::size_t kStages = static_cast<std::size_t>(BooleanTally::Stage::count);

std::array<std::atomic<std::int64_t>, kCauses> handOffCounts{};
std::array<std::atomic<std::int64_t>, kStages> stageNanoseconds{};
std::atomic<std::int64_t> coreCount{0};
std::atomic<std::int64_t> coreApartCount{0};
std::atomic<std::int64_t> stepsApartCount{0};
std::atomic<std::int64_t> exactCount{0};
std::atomic<std::int64_t> refusalCount{0};

// Each thread runs one stage at a time; batches spread over threads add up their threads' time.
thread_local BooleanTally::Stage currentStage = BooleanTally::Stage::outside;
thread_local Clock::time_point stageSince = Clock::now();

void switchStage(BooleanTally::Stage next) {
  const Clock::time_point now = Clock::now();
  const auto spent = std::chrono::duration_cast<std::chrono::nanoseconds>(now - stageSince).count();
  stageNanoseconds[static_cast<std::size_t>(currentStage)].fetch_add(spent, std::memory_order_relaxed);
  currentStage = next;
  stageSince = now;
}

}  // namespace

void BooleanTally::handedOff(HandOff cause) {
  handOffCounts[static_cast<std::size_t>(cause)].fetch_add(1, std::memory_order_relaxed);
}

void BooleanTally::decidedByCore() { coreCount.fetch_add(1, std::memory_order_relaxed); }

void BooleanTally::decidedByCoreApart() { coreApartCount.fetch_add(1, std::memory_order_relaxed); }

void BooleanTally::movedStepsApart(std::size_t count) {
  if (count > 0) stepsApartCount.fetch_add(static_cast<std::int64_t>(count), std::memory_order_relaxed);
}

void BooleanTally::keptExact() { exactCount.fetch_add(1, std::memory_order_relaxed); }

void BooleanTally::refused() { refusalCount.fetch_add(1, std::memory_order_relaxed); }

std::int64_t BooleanTally::Figures::handOffCount() const {
  std::int64_t sum = 0;
  for (std::int64_t n : handOffs) sum += n;
  return sum;
}

BooleanTally::Figures BooleanTally::figures() {
  switchStage(currentStage);
  Figures figures;
  for (std::size_t i = 0; i < kCauses; ++i) figures.handOffs[i] = handOffCounts[i].load(std::memory_order_relaxed);
  for (std::size_t i = 0; i < kStages; ++i) {
    figures.milliseconds[i] = static_cast<double>(stageNanoseconds[i].load(std::memory_order_relaxed)) * 1e-6;
  }
  figures.byCore = coreCount.load(std::memory_order_relaxed);
  figures.byCoreApart = coreApartCount.load(std::memory_order_relaxed);
  figures.stepsApart = stepsApartCount.load(std::memory_order_relaxed);
  figures.exactResults = exactCount.load(std::memory_order_relaxed);
  figures.refusals = refusalCount.load(std::memory_order_relaxed);
  return figures;
}

void BooleanTally::reset() {
  switchStage(currentStage);
  for (auto& n : handOffCounts) n.store(0, std::memory_order_relaxed);
  for (auto& n : stageNanoseconds) n.store(0, std::memory_order_relaxed);
  coreCount.store(0, std::memory_order_relaxed);
  coreApartCount.store(0, std::memory_order_relaxed);
  stepsApartCount.store(0, std::memory_order_relaxed);
  exactCount.store(0, std::memory_order_relaxed);
  refusalCount.store(0, std::memory_order_relaxed);
}

const char* BooleanTally::nameOf(HandOff cause) {
  switch (cause) {
    case HandOff::exactOperand:
      return "exactOperand";
    case HandOff::uncheckedOperand:
      return "uncheckedOperand";
    case HandOff::keptVertices:
      return "keptVertices";
    case HandOff::invalidOperand:
      return "invalidOperand";
    case HandOff::degenerateFace:
      return "degenerateFace";
    case HandOff::inconsistentCrossings:
      return "inconsistentCrossings";
    case HandOff::triangulation:
      return "triangulation";
    case HandOff::touchingContact:
      return "touchingContact";
    case HandOff::partBoundingNothing:
      return "partBoundingNothing";
    case HandOff::unsoundRounding:
      return "unsoundRounding";
    case HandOff::pinchedVertex:
      return "pinchedVertex";
    case HandOff::count:
      break;
  }
  return "?";
}

const char* BooleanTally::nameOf(Stage stage) {
  switch (stage) {
    case Stage::outside:
      return "outside";
    case Stage::engine:
      return "engine";
    case Stage::core:
      return "core";
    case Stage::checks:
      return "checks";
    case Stage::repairs:
      return "repairs";
    case Stage::corefinement:
      return "corefinement";
    case Stage::exactPass:
      return "exactPass";
    case Stage::contactRetry:
      return "contactRetry";
    case Stage::coreApart:
      return "coreApart";
    case Stage::count:
      break;
  }
  return "?";
}

// The retries take all the time of their call.
BooleanTally::Scope::Scope(Stage stage)
    : interrupted_(currentStage),
      switched_(currentStage != Stage::contactRetry && currentStage != Stage::coreApart && currentStage != stage) {
  if (switched_) switchStage(stage);
}

BooleanTally::Scope::~Scope() {
  if (switched_) switchStage(interrupted_);
}

}  // namespace zelto::meshlib
