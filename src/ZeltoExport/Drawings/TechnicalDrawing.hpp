#pragma once

#include <array>
#include <string>
#include <string_view>

#include "ZeltoExport/Drawings/DrawingInfo.hpp"
#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoTemplates/Model/RgbaImage.hpp"

namespace zelto::TechnicalDrawing {

// Why a drawing could not be made; thrown inside an ExportError.
enum class Failure {
  emptyMesh,   // the mesh, or the main part found in it, has no vertex
  pdfContext,  // the PDF or bitmap surface, or the final image, could not be created
};

inline constexpr std::array<Failure, 2> allFailures = {Failure::emptyMesh, Failure::pdfContext};

// The case's name, for diagnostics; a NUL-terminated literal.
std::string_view name(Failure failure);

// The part's dimensioned A4 landscape drawing sheet as the bytes of a one-page PDF whose title is
// the info's title and whose creator is its generator. Throws ExportError: emptyMesh for a mesh
// without vertices, pdfContext when the document cannot be made; never a partial document.
std::string pdf(const Mesh& mesh, const DrawingInfo& info);

// The same sheet as an opaque bitmap of round(297 d) × round(210 d) pixels for d pixels per
// millimetre; every line is at least one pixel wide. Throws ExportError: emptyMesh as above,
// pdfContext for a density that is not positive and finite or gives a side of no pixels or more
// than cairo's limit.
RgbaImage image(const Mesh& mesh, const DrawingInfo& info, double pixelsPerMillimeter);

// The bitmap and the PDF of one sheet, composed once: equal to image() and pdf() of the same part.
struct ImageAndPdf {
  RgbaImage image;
  std::string pdf;
};

// Draws the bitmap first and then the PDF, from a single composition of the sheet (the cuts, the
// hidden lines and the layout are the costly part). Throws what image() throws, and then what
// pdf() throws; the PDF is not begun when the bitmap fails.
ImageAndPdf imageAndPdf(const Mesh& mesh, const DrawingInfo& info, double pixelsPerMillimeter);

}  // namespace zelto::TechnicalDrawing
