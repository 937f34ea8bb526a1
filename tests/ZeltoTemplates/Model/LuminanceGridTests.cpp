#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoTemplates/Model/LuminanceGrid.hpp"
#include "ZeltoTemplates/Support/PictureFiles.hpp"

namespace zelto {
namespace luminanceGridTests {

using Case = LuminanceGrid::DecodingError::Case;

template <class Make>
std::optional<Case> failure(Make&& make) {
  try {
    (void)make();
  } catch (const LuminanceGrid::DecodingError& error) {
    return error.errorCase();
  }
  return std::nullopt;
}

// A picture whose left half is `left` and right half `right` (opaque grey).
RgbaImage halves(int width, int height, std::uint8_t left, std::uint8_t right) {
  RgbaImage image{width, height, {}};
  image.rgba.reserve(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t value = x < width / 2 ? left : right;
      image.rgba.insert(image.rgba.end(), {value, value, value, 255});
    }
  }
  return image;
}

std::uint32_t crc32Of(const std::uint8_t* bytes, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
  }
  return ~crc;
}

void putBigEndian(Bytes& bytes, std::size_t at, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) {
    bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * (width - 1 - i)));
  }
}

std::uint8_t at(const LuminanceGrid& grid, int column, int row) {
  return grid.pixels()[static_cast<std::size_t>(row) * grid.width() + column];
}

TEST(LuminanceGridTests, SizesAndByteCountsAreChecked) {
  struct Sizes {
    std::int64_t width;
    std::int64_t height;
    std::size_t bytes;
    bool valid;
  };
  const Sizes cases[] = {
      {1, 1, 1, true},      {512, 512, 262'144, true},
      {0, 1, 0, false},     {1, 0, 0, false},
      {-1, -1, 1, false},   {1, 513, 513, false},
      {513, 1, 513, false}, {2, 2, 3, false},
      {2, 2, 5, false},     {1LL << 40, 1LL << 40, 0, false},
  };
  for (const Sizes& sizes : cases) {
    const auto result = failure([&] { return LuminanceGrid(sizes.width, sizes.height, Bytes(sizes.bytes, 7)); });
    EXPECT_EQ(result, sizes.valid ? std::nullopt : std::optional(Case::invalidSize))
        << sizes.width << " × " << sizes.height << ", " << sizes.bytes << " bytes";
  }
  const LuminanceGrid grid(3, 1, {0, 128, 255});
  EXPECT_EQ(grid.width(), 3);
  EXPECT_EQ(grid.height(), 1);
  EXPECT_EQ(grid.pixels(), (Bytes{0, 128, 255}));
}

TEST(LuminanceGridTests, SamplingClampsSidesAndScalesResults) {
  EXPECT_EQ(LuminanceGrid::sampling(0, 3, [](double, double) { return 0.0; }).width(), 1);
  EXPECT_EQ(LuminanceGrid::sampling(-5, 3, [](double, double) { return 0.0; }).width(), 1);
  EXPECT_EQ(LuminanceGrid::sampling(1000, 3, [](double, double) { return 0.0; }).width(), 512);
  EXPECT_EQ(LuminanceGrid::sampling(3, 1000, [](double, double) { return 0.0; }).height(), 512);

  const std::pair<double, std::uint8_t> results[] = {
      {0.5, 128},
      {-3, 0},
      {0, 0},
      {7, 255},
      {1, 255},
      {std::numeric_limits<double>::quiet_NaN(), 255},
      {std::numeric_limits<double>::infinity(), 255},
      {-std::numeric_limits<double>::infinity(), 0},
  };
  for (const auto& [result, stored] : results) {
    const LuminanceGrid grid = LuminanceGrid::sampling(2, 2, [result = result](double, double) { return result; });
    EXPECT_EQ(grid.pixels(), Bytes(4, stored)) << result;
  }
}

TEST(LuminanceGridTests, SamplingVisitsCellCentresTopRowFirst) {
  const LuminanceGrid across = LuminanceGrid::sampling(4, 1, [](double x, double) { return x; });
  EXPECT_EQ(across.pixels(), (Bytes{32, 96, 159, 223}));  // 0.125, 0.375, 0.625, 0.875 of 255
  const LuminanceGrid down = LuminanceGrid::sampling(1, 2, [](double, double y) { return y; });
  EXPECT_EQ(down.pixels(), (Bytes{64, 191}));  // 0.25 and 0.75: y grows downwards
}

TEST(LuminanceGridTests, BilinearSampling) {
  const LuminanceGrid black(1, 1, {0});
  const std::tuple<double, double, double> blackCases[] = {
      {0.5, 0.5, 0},
      {0, 0, 0.75},
      {-0.5, 0.5, 1},
      {1.5, 0.5, 1},
      {0.5, -0.5, 1},
      {1, 0.5, 0.5},
      {1e300, 0.5, 1},
      {-1e300, 0.5, 1},
      {std::numeric_limits<double>::quiet_NaN(), 0.5, 1},
      {0.5, std::numeric_limits<double>::quiet_NaN(), 1},
  };
  for (const auto& [x, y, expected] : blackCases) {
    EXPECT_DOUBLE_EQ(black.luminance(x, y), expected) << x << ", " << y;
  }
  const LuminanceGrid grid(3, 2, {0, 51, 102, 153, 204, 255});
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 3; ++column) {
      EXPECT_DOUBLE_EQ(grid.luminance(column + 0.5, row + 0.5), at(grid, column, row) / 255.0);
    }
  }
  // Halfway between the first two cells of the top row, and in the middle of four cells.
  EXPECT_DOUBLE_EQ(grid.luminance(1, 0.5), (0 + 51) / 2.0 / 255.0);
  EXPECT_DOUBLE_EQ(grid.luminance(1, 1), (0 + 51 + 153 + 204) / 4.0 / 255.0);
}

TEST(LuminanceGridTests, PicturesAreReducedToFitNeverEnlarged) {
  const std::tuple<std::int64_t, std::int64_t, int, int> cases[] = {
      {4000, 3000, 512, 384}, {100, 50, 100, 50}, {2000, 1, 512, 1}, {1, 2000, 1, 512},
      {512, 512, 512, 512},   {513, 2, 512, 2},   {1, 1, 1, 1},
  };
  for (const auto& [width, height, reducedWidth, reducedHeight] : cases) {
    EXPECT_EQ(LuminanceGrid::reducedSize(width, height), std::pair(reducedWidth, reducedHeight))
        << width << " × " << height;
  }
}

TEST(LuminanceGridTests, APictureBecomesAReducedGreyGrid) {
  const LuminanceGrid large = LuminanceGrid::fromImage(halves(4000, 3000, 0, 255));
  ASSERT_EQ(large.width(), 512);
  ASSERT_EQ(large.height(), 384);
  EXPECT_EQ(at(large, 0, 0), 0);
  EXPECT_EQ(at(large, 255, 200), 0);
  EXPECT_EQ(at(large, 256, 200), 255);
  EXPECT_EQ(at(large, 511, 383), 255);

  const LuminanceGrid small = LuminanceGrid::fromImage(halves(100, 50, 10, 200));
  EXPECT_EQ(small.width(), 100);
  EXPECT_EQ(small.height(), 50);
  EXPECT_EQ(at(small, 49, 0), 10);
  EXPECT_EQ(at(small, 50, 49), 200);

  const LuminanceGrid line = LuminanceGrid::fromImage(halves(2000, 1, 0, 255));
  EXPECT_EQ(line.width(), 512);
  EXPECT_EQ(line.height(), 1);

  // Two columns averaged into one cell.
  EXPECT_EQ(LuminanceGrid::fromImage(halves(1024, 2, 100, 201)).pixels()[255], 100);
  const LuminanceGrid averaged =
      LuminanceGrid::fromImage(RgbaImage{1024, 1, [] {
                                           Bytes rgba;
                                           for (int x = 0; x < 1024; ++x) {
                                             const std::uint8_t value = x % 2 == 0 ? 100 : 201;
                                             rgba.insert(rgba.end(), {value, value, value, 255});
                                           }
                                           return rgba;
                                         }()});
  EXPECT_EQ(averaged.pixels(), Bytes(512, 151));  // 150.5, halves away from zero
}

TEST(LuminanceGridTests, ColoursAndTransparency) {
  struct Pixel {
    std::uint8_t r, g, b, a;
    std::uint8_t grey;
  };
  const Pixel cases[] = {
      {255, 0, 0, 255, 76}, {0, 255, 0, 255, 150}, {0, 0, 255, 255, 29}, {255, 255, 255, 255, 255},
      {0, 0, 0, 0, 255},    {0, 0, 0, 255, 0},     {0, 0, 0, 128, 127},  {200, 10, 30, 0, 255},
  };
  for (const Pixel& pixel : cases) {
    const LuminanceGrid grid = LuminanceGrid::fromImage(RgbaImage{1, 1, {pixel.r, pixel.g, pixel.b, pixel.a}});
    EXPECT_EQ(grid.pixels(), Bytes{pixel.grey})
        << int(pixel.r) << " " << int(pixel.g) << " " << int(pixel.b) << " " << int(pixel.a);
  }
}

TEST(LuminanceGridTests, InconsistentPicturesAreUnreadable) {
  const RgbaImage cases[] = {
      {0, 1, {}}, {1, 0, {}}, {-1, -1, {0, 0, 0, 0}}, {2, 1, {0, 0, 0, 255}}, {1, 1, {0, 0, 0, 255, 0}},
  };
  for (const RgbaImage& image : cases) {
    EXPECT_EQ(failure([&] { return LuminanceGrid::fromImage(image); }), Case::unreadableImage)
        << image.width << " × " << image.height;
  }
}

TEST(LuminanceGridTests, PngFiles) {
  RgbaImage transparent{40, 20, Bytes(40 * 20 * 4, 0)};
  const LuminanceGrid white = LuminanceGrid::fromImageData(pngOf(transparent));
  EXPECT_EQ(white.width(), 40);
  EXPECT_EQ(white.height(), 20);
  EXPECT_EQ(white.pixels(), Bytes(800, 255));

  const LuminanceGrid line = LuminanceGrid::fromImageData(pngOf(halves(2000, 1, 0, 255)));
  EXPECT_EQ(line.width(), 512);
  EXPECT_EQ(line.height(), 1);
  EXPECT_EQ(line.pixels()[0], 0);
  EXPECT_EQ(line.pixels()[511], 255);

  const LuminanceGrid grey = LuminanceGrid::fromImageData(pngOf(halves(8, 4, 30, 220)));
  EXPECT_EQ(at(grey, 0, 0), 30);
  EXPECT_EQ(at(grey, 7, 3), 220);
}

TEST(LuminanceGridTests, JpegFilesAreReducedWhileDecoding) {
  const LuminanceGrid grid = LuminanceGrid::fromImageData(jpegOf(halves(2048, 1024, 0, 255), JpegKind::grey));
  ASSERT_EQ(grid.width(), 512);
  ASSERT_EQ(grid.height(), 256);
  EXPECT_LT(at(grid, 100, 128), 10);
  EXPECT_GT(at(grid, 400, 128), 245);
}

TEST(LuminanceGridTests, JpegOrientationIsApplied) {
  // Stored: 64 × 32, left half black. Each orientation turns it upright as EXIF defines.
  struct Expected {
    std::optional<std::uint16_t> orientation;
    int width, height;
    int darkColumn, darkRow;    // inside the black half once upright
    int lightColumn, lightRow;  // inside the white half
  };
  const Expected cases[] = {
      {std::nullopt, 64, 32, 8, 16, 56, 16},
      {1, 64, 32, 8, 16, 56, 16},
      {2, 64, 32, 56, 16, 8, 16},  // mirrored left to right
      {3, 64, 32, 56, 16, 8, 16},  // half a turn
      {4, 64, 32, 8, 16, 56, 16},  // mirrored top to bottom
      {5, 32, 64, 16, 8, 16, 56},  // transposed: stored columns become rows
      {6, 32, 64, 16, 8, 16, 56},  // a quarter turn clockwise: the stored left side goes to the top
      {7, 32, 64, 16, 56, 16, 8},
      {8, 32, 64, 16, 56, 16, 8},  // a quarter turn anticlockwise: the stored left side goes down
      {9, 64, 32, 8, 16, 56, 16},  // not an orientation: left as stored
  };
  const RgbaImage stored = halves(64, 32, 0, 255);
  for (const Expected& expected : cases) {
    const LuminanceGrid grid = LuminanceGrid::fromImageData(jpegOf(stored, JpegKind::grey, 95, expected.orientation));
    const int orientation = expected.orientation.value_or(0);
    ASSERT_EQ(grid.width(), expected.width) << orientation;
    ASSERT_EQ(grid.height(), expected.height) << orientation;
    EXPECT_LT(at(grid, expected.darkColumn, expected.darkRow), 10) << orientation;
    EXPECT_GT(at(grid, expected.lightColumn, expected.lightRow), 245) << orientation;
  }
}

TEST(LuminanceGridTests, BytesThatAreNoPictureAreUnreadable) {
  const Bytes png = pngOf(halves(16, 16, 0, 255));
  const Bytes jpeg = jpegOf(halves(16, 16, 0, 255), JpegKind::grey);
  const std::string text = "width,height\n1,2\n";
  const Bytes cases[] = {
      {},
      Bytes(text.begin(), text.end()),
      Bytes(png.begin(), png.begin() + 8),               // the signature alone
      Bytes(png.begin(), png.begin() + png.size() / 2),  // cut in the middle of its data
      Bytes(jpeg.begin(), jpeg.begin() + 3),
      {0xFF, 0xD8, 0xFF, 0xE0, 0, 2},
  };
  for (const Bytes& data : cases) {
    EXPECT_EQ(failure([&] { return LuminanceGrid::fromImageData(data); }), Case::unreadableImage) << data.size();
  }
}

TEST(LuminanceGridTests, HugeDeclaredSizesAreRefusedBeforeDecoding) {
  // A PNG whose header claims 1000000 × 1000000 pixels (the header's checksum kept valid).
  Bytes png = pngOf(halves(16, 16, 0, 255));
  ASSERT_EQ(std::memcmp(png.data() + 12, "IHDR", 4), 0);
  putBigEndian(png, 16, 1'000'000, 4);
  putBigEndian(png, 20, 1'000'000, 4);
  putBigEndian(png, 29, crc32Of(png.data() + 12, 17), 4);
  EXPECT_EQ(failure([&] { return LuminanceGrid::fromImageData(png); }), Case::unreadableImage);

  // A JPEG whose frame header claims 60000 × 60000 pixels.
  Bytes jpeg = jpegOf(halves(16, 16, 0, 255), JpegKind::grey);
  std::size_t frame = 2;
  while (frame + 9 < jpeg.size() && !(jpeg[frame] == 0xFF && jpeg[frame + 1] == 0xC0)) {
    ++frame;
  }
  ASSERT_LT(frame + 9, jpeg.size());
  putBigEndian(jpeg, frame + 5, 60'000, 2);
  putBigEndian(jpeg, frame + 7, 60'000, 2);
  EXPECT_EQ(failure([&] { return LuminanceGrid::fromImageData(jpeg); }), Case::unreadableImage);
}

TEST(LuminanceGridTests, TheGridAsAPicture) {
  const RgbaImage image = LuminanceGrid(2, 1, {0, 200}).makeImage();
  EXPECT_EQ(image, (RgbaImage{2, 1, {0, 0, 0, 255, 200, 200, 200, 255}}));
  const LuminanceGrid grid = LuminanceGrid::sampling(7, 5, [](double x, double y) { return x * y; });
  EXPECT_EQ(LuminanceGrid::fromImage(grid.makeImage()), grid);
}

TEST(LuminanceGridTests, EqualityAndHashingFollowSizesAndBytes) {
  const LuminanceGrid a(2, 1, {1, 2});
  const LuminanceGrid b(2, 1, {1, 2});
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::hash<LuminanceGrid>{}(a), std::hash<LuminanceGrid>{}(b));
  EXPECT_NE(a, LuminanceGrid(2, 1, {1, 3}));
  EXPECT_NE(a, LuminanceGrid(1, 2, {1, 2}));
}

TEST(LuminanceGridTests, JsonFormRoundTrips) {
  const LuminanceGrid grid(2, 1, {0, 255});
  const nlohmann::json json = grid;
  EXPECT_EQ(json, R"({"width": 2, "height": 1, "pixels": "AP8="})"_json);
  EXPECT_EQ(JsonReader(json).decode<LuminanceGrid>(), grid);
  const LuminanceGrid sampled = LuminanceGrid::sampling(33, 17, [](double x, double y) { return x - y; });
  EXPECT_EQ(JsonReader(nlohmann::json(sampled)).decode<LuminanceGrid>(), sampled);
}

TEST(LuminanceGridTests, StoredGridsThatDoNotFitAreRefused) {
  struct Stored {
    const char* json;
    DecodingError::Kind kind;
    std::string description;  // empty: not compared
  };
  const Stored cases[] = {
      {R"({"width": 2, "height": 2, "pixels": "AAAA"})", DecodingError::Kind::dataCorrupted,
       "Grille de 2 × 2 incohérente."},
      {R"({"width": 0, "height": 0, "pixels": ""})", DecodingError::Kind::dataCorrupted,
       "Grille de 0 × 0 incohérente."},
      {R"({"width": 1000000000000, "height": 1, "pixels": "AA=="})", DecodingError::Kind::dataCorrupted,
       "Grille de 1000000000000 × 1 incohérente."},
      {R"({"width": 1, "height": 1, "pixels": "A"})", DecodingError::Kind::dataCorrupted, ""},
      {R"({"width": 1, "height": 1})", DecodingError::Kind::keyNotFound, ""},
      {R"({"width": 1.5, "height": 1, "pixels": "AA=="})", DecodingError::Kind::dataCorrupted, ""},
      {R"({"width": 1, "height": 1, "pixels": [0]})", DecodingError::Kind::typeMismatch, ""},
  };
  for (const Stored& stored : cases) {
    try {
      (void)JsonReader(nlohmann::json::parse(stored.json)).decode<LuminanceGrid>();
      ADD_FAILURE() << "decoded " << stored.json;
    } catch (const DecodingError& error) {
      EXPECT_EQ(error.kind(), stored.kind) << stored.json;
      if (!stored.description.empty()) {
        EXPECT_EQ(error.description(), stored.description);
        EXPECT_EQ(error.codingPath(), "pixels");
      }
    }
  }
}

}  // namespace luminanceGridTests
}  // namespace zelto
