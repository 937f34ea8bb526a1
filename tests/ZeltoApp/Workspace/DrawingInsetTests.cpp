#include <gtest/gtest.h>

#include <atomic>

#include <QTest>

#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Drawing/DrawingBoard.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Support/FakeMainThreadScheduler.hpp"
#include "ZeltoApp/Support/FakeModelGenerator.hpp"
#include "ZeltoApp/Workspace/DrawingInset.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace zelto::drawingInsetTests {

using namespace std::chrono_literals;

// A model with a real box mesh `width` wide, so that the part has something to draw.
GeneratedModel boxModel(double width) {
  GeneratedModel model = FakeModelGenerator::model(width);
  model.mesh = std::make_shared<const Mesh>(Solid::box(Millimeters(width), Millimeters(10), Millimeters(5)).toMesh());
  return model;
}

// One window's workspace over a fake generator and clock, with an inset whose drawing is made by a
// counting stand-in (or the real renderer) and whose window is active when the test says so.
struct Window {
  explicit Window(DrawingBoard* board, bool realRenderer = false)
      : workspace(
            Recipe{"Plaque", {RecipeStep{.operation = RecipeOperation::box, .width = 20, .depth = 10, .height = 5}}},
            store, generator, 80ms, clock) {
    DrawingInset::Dependencies dependencies;
    dependencies.scheduler = clock;
    dependencies.isActiveWindow = [this] { return active; };
    if (!realRenderer) {
      dependencies.render = [this](const ExportSource& source) -> std::optional<RenderedDrawing> {
        ++rendered;
        if (failing) {
          return std::nullopt;
        }
        RgbaImage image = picture.value_or(
            RgbaImage{2, 1, std::vector<std::uint8_t>(8, static_cast<std::uint8_t>(source.mesh.vertices.size()))});
        return RenderedDrawing{image, "%PDF-" + source.title};
      };
    }
    inset = std::make_unique<DrawingInset>(
        workspace, board, [this] { ++opened; }, dependencies);
  }

  void finish(double width) { generator->succeedOldest(boxModel(width)); }

  // Lets the wait run out and the worker finish.
  void settle() {
    clock->advance(DrawingInset::wait);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !inset->isRendering(); }, 30000));
  }

  MemoryUserDefaults defaults;
  PrintProfileStore store{defaults};
  std::shared_ptr<FakeModelGenerator> generator = std::make_shared<FakeModelGenerator>();
  std::shared_ptr<FakeMainThreadScheduler> clock = std::make_shared<FakeMainThreadScheduler>();
  WorkspaceViewModel workspace;
  std::unique_ptr<DrawingInset> inset;
  bool active = true;
  bool failing = false;
  // What the stand-in draws instead of its 2 × 1 default.
  std::optional<RgbaImage> picture;
  std::atomic<int> rendered = 0;
  int opened = 0;
};

TEST(DrawingInsetTests, SizeNamesAndClick) {
  EXPECT_EQ(DrawingInset::sizeIn({500, 400}).width(), 150);
  EXPECT_EQ(DrawingInset::sizeIn({2000, 400}).width(), 340);
  for (const int width : {150, 340}) {
    const QSize size = DrawingInset::sizeIn({width == 150 ? 500 : 2000, 0});
    EXPECT_NEAR(size.height(), width * 210.0 / 297.0, 1);
  }
  DrawingBoard board;
  Window window(&board);
  EXPECT_EQ(window.inset->objectName(), "zelto.drawing.inset");
  EXPECT_EQ(window.inset->toolTip(), "Ouvrir le schéma dans une fenêtre");
  EXPECT_EQ(window.inset->accessibleName(), "Schéma technique coté");
  EXPECT_EQ(window.inset->accessibleDescription(), "Ouvre le schéma dans une fenêtre");
  window.inset->click();
  EXPECT_EQ(window.opened, 1);
}

TEST(DrawingInsetTests, TwoModelsWithinTheWaitRenderOnceTheSecond) {
  DrawingBoard board;
  Window window(&board);
  EXPECT_FALSE(window.inset->isRendering()) << "no model yet";
  EXPECT_EQ(board.pdf(), std::nullopt);

  window.finish(20);
  EXPECT_TRUE(window.inset->isRendering());
  window.clock->advance(100ms);
  window.workspace.regenerate(0ms, false);
  window.finish(30);
  window.settle();
  EXPECT_EQ(window.rendered.load(), 1);
  EXPECT_EQ(window.inset->renderCount(), 1);
  ASSERT_TRUE(board.pdf().has_value());
  EXPECT_TRUE(board.pdf()->startsWith("%PDF-"));
  EXPECT_FALSE(board.isBusy());
  EXPECT_EQ(board.title(), QString("Plaque"));
}

TEST(DrawingInsetTests, ASupersededRunNeverEndsTheNewerRunsBusyState) {
  DrawingBoard board;
  Window window(&board);
  window.finish(20);
  window.clock->advance(DrawingInset::wait);  // the first run renders on its worker
  window.workspace.regenerate(0ms, false);
  window.finish(30);  // a newer run now waits
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.rendered.load() == 1; }, 30000));
  QTest::qWait(50);
  EXPECT_TRUE(window.inset->isRendering()) << "the superseded result is dropped, the newer run still waits";
  EXPECT_TRUE(board.isBusy());
  window.settle();
  EXPECT_EQ(window.rendered.load(), 2);
  EXPECT_FALSE(board.isBusy());
}

TEST(DrawingInsetTests, AFailedRenderShowsBlankPaperAndTheNextRendersNormally) {
  DrawingBoard board;
  Window window(&board);
  window.failing = true;
  window.finish(20);
  window.settle();
  EXPECT_EQ(window.inset->image(), std::nullopt);
  EXPECT_EQ(board.pdf(), std::nullopt);
  window.failing = false;
  window.workspace.regenerate(0ms, false);
  window.finish(25);
  window.settle();
  EXPECT_TRUE(board.pdf().has_value());
}

TEST(DrawingInsetTests, TheBoardFollowsTheActiveWindow) {
  DrawingBoard board;
  Window first(&board);
  Window second(&board);
  second.active = false;
  first.finish(20);
  first.settle();
  second.finish(40);
  second.settle();
  EXPECT_EQ(board.pdf(), first.inset->pdf()) << "an inactive window's render does not reach the board";

  first.active = false;
  second.active = true;
  second.inset->publishToBoard();
  EXPECT_EQ(board.pdf(), second.inset->pdf());
  second.active = false;
  first.active = true;
  first.inset->publishToBoard();
  EXPECT_EQ(board.pdf(), first.inset->pdf());
  EXPECT_EQ(first.rendered.load() + second.rendered.load(), 2) << "going back renders nothing again";

  const std::optional<QByteArray> shown = board.pdf();
  first.inset.reset();
  EXPECT_EQ(board.pdf(), shown) << "a closed inset leaves the board as it was";
}

// Whether the board shows the drawing this window's inset made (every render is an image of its own).
bool shows(const DrawingBoard& board, const Window& window) {
  return board.image() && window.inset->image() && board.image()->cacheKey() == window.inset->image()->cacheKey();
}

// Once the board names the main window the user worked in last, that window's inset publishes
// whichever window is active (the drawing window, the settings), and only that window's inset.
TEST(DrawingInsetTests, TheBoardFollowsTheMainWindowItNames) {
  DrawingBoard board;
  Window first(&board);
  Window second(&board);
  first.active = false;
  second.active = false;
  board.setMainWindow(first.inset.get());
  first.finish(20);
  first.settle();
  second.finish(40);
  second.settle();
  EXPECT_TRUE(shows(board, first)) << "the named window publishes while another is in front";

  second.active = true;
  board.setMainWindow(second.inset.get());
  EXPECT_TRUE(shows(board, second)) << "the newly named window publishes at once";
  first.workspace.regenerate(0ms, false);
  first.finish(30);
  EXPECT_TRUE(first.inset->isBusy());
  EXPECT_FALSE(board.isBusy()) << "the other window's work does not reach the board";
  first.settle();
  EXPECT_TRUE(shows(board, second));

  // Without a named window, the active window's inset publishes again.
  second.inset.reset();
  EXPECT_EQ(board.mainWindow(), nullptr);
  first.active = true;
  first.inset->publishToBoard();
  EXPECT_TRUE(shows(board, first));
}

// Colours are kept as drawn; a sheet of opaque greys only (ink on paper) is kept one byte a pixel,
// and shows the same.
TEST(DrawingInsetTests, TheBitmapShowsTheDrawnPixelsRowByRow) {
  struct Case {
    const char* name;
    std::uint8_t (*byte)(std::size_t at);
    bool grey;
  };
  const Case cases[] = {
      {"colours", [](std::size_t at) { return static_cast<std::uint8_t>(10 * at); }, false},
      {"greys", [](std::size_t at) { return static_cast<std::uint8_t>(at % 4 == 3 ? 255 : 40 * (at / 4)); }, true},
      {"a translucent grey",
       [](std::size_t at) { return static_cast<std::uint8_t>(at == 23 ? 128 : at % 4 == 3 ? 255 : 7); }, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    DrawingBoard board;
    Window window(&board);
    RgbaImage picture{3, 2, std::vector<std::uint8_t>(24)};
    for (std::size_t at = 0; at < picture.rgba.size(); ++at) picture.rgba[at] = test.byte(at);
    window.picture = picture;
    window.finish(20);
    window.settle();
    ASSERT_TRUE(window.inset->image().has_value());
    const QImage image = *window.inset->image();
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.format() == QImage::Format_Grayscale8, test.grey);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        const std::size_t at = static_cast<std::size_t>(4 * (3 * y + x));
        EXPECT_EQ(image.pixelColor(x, y).rgba(), QColor(picture.rgba[at], picture.rgba[at + 1], picture.rgba[at + 2],
                                                        picture.rgba[at + 3])
                                                     .rgba())
            << x << ", " << y;
      }
    }
    EXPECT_EQ(board.image(), window.inset->image()) << "the board shows the same bitmap";
    window.inset.reset();
    const std::size_t last = picture.rgba.size() - 4;
    EXPECT_EQ(board.image()->pixelColor(2, 1).rgba(),
              QColor(picture.rgba[last], picture.rgba[last + 1], picture.rgba[last + 2], picture.rgba[last + 3]).rgba())
        << "the board's bitmap outlives the inset";
  }
}

TEST(DrawingInsetTests, TheRealDrawingIsTheWholeSheet) {
  DrawingBoard board;
  Window window(&board, true);
  window.finish(20);
  window.settle();
  ASSERT_TRUE(window.inset->image().has_value());
  EXPECT_EQ(window.inset->image()->size(), QSize(1782, 1260));
  ASSERT_TRUE(window.inset->pdf().has_value());
  EXPECT_TRUE(window.inset->pdf()->startsWith("%PDF"));
}

}  // namespace zelto::drawingInsetTests
