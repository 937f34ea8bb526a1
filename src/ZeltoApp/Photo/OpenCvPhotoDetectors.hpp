#pragma once

#include "ZeltoApp/Photo/PhotoDetectors.hpp"

namespace zelto {

// The detectors over OpenCV.
//
// Rectangles: quadrilaterals traced in two edge maps (Canny edges and an adaptive threshold) and
// kept when their corners, proportions and size honour the request; the confidence is the share of
// their sides that runs along Canny edges. Contours: the reduced, contrast-adjusted grey image split
// by Otsu's threshold into object and ground, cleaned by an opening, its outer contours traced.
//
// An image whose pixel buffer does not match its size fails both requests.
class OpenCvPhotoDetectors final : public PhotoDetectors {
 public:
  std::optional<std::vector<RectangleObservation>> rectangles(const RgbaImage& image,
                                                              const RectangleRequest& request) const override;
  std::optional<std::vector<NormalisedContour>> contours(const RgbaImage& image,
                                                         const ContourRequest& request) const override;
};

}  // namespace zelto
