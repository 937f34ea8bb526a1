#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include <QByteArray>

#include "ZeltoApp/Photo/PhotoDetectors.hpp"
#include "ZeltoApp/Photo/PhotoGeometry.hpp"
#include "ZeltoTemplates/Support/PictureFiles.hpp"

namespace zelto {

inline QByteArray byteArrayOf(const Bytes& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A plain grey 4:3 photo of that size, as a PNG; the scripted detectors decide what it shows.
inline QByteArray plainPhoto(int width, int height) {
  return byteArrayOf(pngOf(filledPicture(width, height, {200, 200, 200, 255})));
}

// Pretends that every photo shows a card lying square, its long side a quarter of the photo's
// width, and a rectangle beside it (about 68 × 34 mm in photos 800 pixels wide or more), except photos `cardlessWidth`
// wide, which show no card. Photos `heldWidth` wide are answered only once the test sets `released` (or after 20
// seconds). Any thread may call it.
class ScriptedPhotoDetectors final : public PhotoDetectors {
 public:
  std::atomic<int> cardlessWidth{-1};
  std::atomic<int> heldWidth{-1};
  std::atomic<bool> released{false};
  mutable std::atomic<int> heldCalls{0};
  mutable std::atomic<int> finishedHeldCalls{0};
  mutable std::atomic<int> rectangleCalls{0};

  std::optional<std::vector<RectangleObservation>> rectangles(const RgbaImage& image,
                                                              const RectangleRequest&) const override {
    ++rectangleCalls;
    if (image.width == heldWidth) {
      ++heldCalls;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!released && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      ++finishedHeldCalls;
    }
    if (image.width == cardlessWidth) return std::vector<RectangleObservation>{};
    const float left = 0.0625f;
    const float bottom = 0.0833f;
    const float right = left + 0.25f;
    const float top = bottom + static_cast<float>(0.25 * 4.0 / 3.0 * cardShortSide / cardLongSide);
    return std::vector<RectangleObservation>{{{left, bottom}, {right, bottom}, {right, top}, {left, top}, 0.9f}};
  }

  std::optional<std::vector<NormalisedContour>> contours(const RgbaImage& image,
                                                         const ContourRequest& request) const override {
    if (!request.detectsDarkOnLight) return std::vector<NormalisedContour>{};
    // Photos narrower than 800 pixels show a shorter rectangle, so that two photos measure apart.
    const float right = 0.45f + 0.15f * std::min(1.0f, static_cast<float>(image.width) / 800);
    return std::vector<NormalisedContour>{{{0.40f, 0.10f}, {right, 0.10f}, {right, 0.233f}, {0.40f, 0.233f}}};
  }
};

}  // namespace zelto
