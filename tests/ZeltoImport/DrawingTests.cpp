#include "ZeltoImport/Drawing.hpp"

#include <gtest/gtest.h>

#include "ZeltoImport/ImportLimits.hpp"
#include "ZeltoImport/Support/ErrorMatchers.hpp"

namespace zelto {
namespace drawingTests {

TEST(DrawingTests, RefusesTheSegmentBeyondTheLimit) {
  Drawing drawing;
  for (std::int64_t i = 0; i < ImportLimits::maximumEntities; ++i) {
    drawing.append(SegmentLine{{0, 0}, {static_cast<double>(i + 1), 0}});
  }
  EXPECT_EQ(importErrorOf([&] { drawing.append(SegmentLine{{0, 0}, {1, 1}}); }), ProfileImportError::tooManyEntities());
  EXPECT_EQ(drawing.segments.size(), 10000u);
}

}  // namespace drawingTests
}  // namespace zelto
