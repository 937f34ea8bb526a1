#pragma once

#include <cstdint>
#include <vector>

namespace zelto {

// A decoded picture as the application hands it over: 8-bit red, green, blue and straight
// (not premultiplied) alpha per pixel, rows from the top down. Nothing enforces that `rgba` holds
// 4 × width × height bytes; the code that reads a picture checks it.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  friend bool operator==(const RgbaImage&, const RgbaImage&) = default;
};

}  // namespace zelto
