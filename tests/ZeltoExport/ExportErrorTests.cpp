// The error the export code throws.

#include <gtest/gtest.h>

#include <string>

#include "ZeltoExport/ExportError.hpp"

namespace zelto {
namespace exportErrorTests {

TEST(ExportErrorTests, ADrawingFailureKeepsItsCase) {
  for (const TechnicalDrawing::Failure failure : TechnicalDrawing::allFailures) {
    try {
      throw ExportError::drawing(failure);
    } catch (const ExportError& error) {
      EXPECT_EQ(error.drawingFailure(), failure);
      EXPECT_EQ(std::string(error.what()), TechnicalDrawing::name(failure));
    }
  }
  EXPECT_NE(ExportError::drawing(TechnicalDrawing::Failure::emptyMesh),
            ExportError::drawing(TechnicalDrawing::Failure::pdfContext));
}

}  // namespace exportErrorTests
}  // namespace zelto
