#include "ZeltoApp/Outlines/ImageOutlineViewModel.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include "ZeltoApp/Support/OutlinePictures.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoImport/ProfileImportError.hpp"
#include "ZeltoImport/Tracing/ImageTracer.hpp"
#include "ZeltoTemplates/Recipes/RecipeInterpreter.hpp"

namespace zelto::imageOutlineViewModelTests {

using namespace outlinePictures;
using Operation = OutlineRecipe::Operation;
using Side = ImageOutlineViewModel::Side;

// Scaled traced coordinates: far below a tenth of a pixel of the pictures drawn here.
constexpr double lengthTolerance = 1e-6;
constexpr int settleMilliseconds = 20000;

std::shared_ptr<ImageOutlineViewModel> model(const QImage& picture, ImageOutlineViewModel::Tracer tracer = {}) {
  if (!tracer) return std::make_shared<ImageOutlineViewModel>("logo", png(picture));
  return std::make_shared<ImageOutlineViewModel>("logo", png(picture), std::move(tracer));
}

bool settles(const ImageOutlineViewModel& outline) {
  return QTest::qWaitFor([&] { return !outline.isTracing(); }, settleMilliseconds);
}

// A tracer that counts its calls and holds those of one threshold until it is opened.
class GatedTracer {
 public:
  explicit GatedTracer(double heldThreshold = -1) : heldThreshold_(heldThreshold) {}

  ImageOutlineViewModel::Tracer tracer() {
    return [this](const InkImage& image, const TraceSettings& settings) {
      ++calls_;
      if (settings.threshold == heldThreshold_) {
        std::unique_lock lock(mutex_);
        held_ = true;
        heldChanged_.notify_all();
        heldChanged_.wait(lock, [this] { return open_; });
      }
      return ImageTracer::trace(image, settings);
    };
  }

  bool waitUntilHeld() {
    std::unique_lock lock(mutex_);
    return heldChanged_.wait_for(lock, std::chrono::seconds(20), [this] { return held_; });
  }
  void open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    heldChanged_.notify_all();
  }
  int calls() const { return calls_; }

 private:
  double heldThreshold_;
  std::atomic<int> calls_ = 0;
  std::mutex mutex_;
  std::condition_variable heldChanged_;
  bool held_ = false;
  bool open_ = false;
};

TEST(ImageOutlineViewModelTests, APictureIsTracedWithItsSuggestedSettingsAsTheModelIsMade) {
  const auto disc = model(discPicture());
  EXPECT_EQ(disc->title(), "logo");
  EXPECT_EQ(disc->settings(), ImageTracer::suggestedSettings(disc->image()));
  ASSERT_TRUE(disc->traced());
  EXPECT_EQ(disc->traced()->contours.size(), 2u);
  EXPECT_FALSE(disc->traceFailure());
  EXPECT_FALSE(disc->isTracing());
  EXPECT_EQ(disc->side(), Side::width);
  EXPECT_EQ(disc->size(), 50);
  EXPECT_EQ(disc->operation(), Operation::extrude);
  EXPECT_EQ(disc->height(), 5);
  EXPECT_EQ(disc->angle(), 360);
  // The preview lies pixel for pixel under the traced coordinates.
  ASSERT_FALSE(disc->preview().isNull());
  EXPECT_EQ(disc->preview().size(), QSize(disc->image().width(), disc->image().height()));

  const auto transparent = model(discPicture(true));
  EXPECT_EQ(transparent->settings().channel, TraceSettings::Channel::opacity);
  ASSERT_TRUE(transparent->traced());
  EXPECT_EQ(transparent->traced()->contours.size(), 2u);
}

TEST(ImageOutlineViewModelTests, TheImposedSizeStartsOnTheLongerSide) {
  const struct {
    const char* name;
    QImage picture;
    Side side;
  } cases[] = {
      {"portrait", blockPicture(300, 600, 100, 200), Side::height},
      {"landscape", blockPicture(120, 80, 80, 40), Side::width},
      {"square", discPicture(), Side::width},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    EXPECT_EQ(model(testCase.picture)->side(), testCase.side);
  }
}

TEST(ImageOutlineViewModelTests, APictureWithoutContourOpensWithItsReasonAndMakesNoRecipe) {
  QImage blank(200, 100, QImage::Format_RGB32);
  blank.fill(Qt::white);
  const auto empty = model(blank);
  EXPECT_FALSE(empty->traced());
  EXPECT_EQ(empty->traceFailure(), QString::fromStdString(ProfileImportError::noContour().errorDescription()));
  EXPECT_FALSE(empty->makeRecipe());
  EXPECT_FALSE(empty->failure());
}

TEST(ImageOutlineViewModelTests, BytesThatAreNoPictureMakeNoModel) {
  try {
    ImageOutlineViewModel outline("logo", QByteArray("not a picture at all"));
    FAIL() << "text was decoded as a picture";
  } catch (const ProfileImportError& error) {
    EXPECT_EQ(error.errorCase(), ProfileImportError::Case::malformed);
  }
}

TEST(ImageOutlineViewModelTests, SettingsChangesTraceAgainAndEqualSettingsDoNothing) {
  GatedTracer counting;
  const auto disc = model(discPicture(), counting.tracer());
  EXPECT_EQ(counting.calls(), 1);
  QSignalSpy settingsChanges(disc.get(), &ImageOutlineViewModel::settingsChanged);

  disc->setSettings(disc->settings());
  EXPECT_EQ(settingsChanges.count(), 0);
  EXPECT_FALSE(disc->isTracing());
  EXPECT_EQ(counting.calls(), 1);

  TraceSettings withoutHoles = disc->settings();
  withoutHoles.keepsHoles = false;
  disc->setSettings(withoutHoles);
  EXPECT_EQ(settingsChanges.count(), 1);
  EXPECT_TRUE(disc->isTracing());
  ASSERT_TRUE(settles(*disc));
  EXPECT_EQ(counting.calls(), 2);
  ASSERT_TRUE(disc->traced());
  EXPECT_EQ(disc->traced()->contours.size(), 1u);
}

TEST(ImageOutlineViewModelTests, ANewChannelOrInversionReplacesTheUsersThresholdByTheNewInksOwn) {
  const auto disc = model(discPicture(true));
  TraceSettings chosen = disc->settings();
  chosen.threshold = 0.3;
  disc->setSettings(chosen);
  ASSERT_TRUE(settles(*disc));
  ASSERT_EQ(disc->settings().threshold, 0.3);

  const struct {
    const char* name;
    TraceSettings::Channel channel;
    bool inverted;
  } cases[] = {
      {"luminance", TraceSettings::Channel::luminance, false},
      {"inverted luminance", TraceSettings::Channel::luminance, true},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    TraceSettings changed = disc->settings();
    changed.channel = testCase.channel;
    changed.inverted = testCase.inverted;
    changed.threshold = 0.3;
    disc->setSettings(changed);
    const double otsu =
        ImageTracer::otsuThreshold(ImageTracer::ink(disc->image(), testCase.channel, testCase.inverted));
    EXPECT_EQ(disc->settings().threshold, otsu);
    EXPECT_EQ(disc->settings().channel, testCase.channel);
    ASSERT_TRUE(settles(*disc));
    TraceSettings expected = changed;
    expected.threshold = otsu;
    try {
      EXPECT_EQ(disc->traced(), ImageTracer::trace(disc->image(), expected));
    } catch (const ProfileImportError& error) {
      EXPECT_EQ(disc->traceFailure(), QString::fromStdString(error.errorDescription()));
    }
  }
}

TEST(ImageOutlineViewModelTests, OnlyTheLatestSettingsTraceIsEverApplied) {
  GatedTracer gated(0.3);
  const auto disc = model(discPicture(), gated.tracer());
  TraceSettings first = disc->settings();
  first.threshold = 0.3;
  TraceSettings second = disc->settings();
  second.threshold = 0.7;
  const TracedImage firstTrace = ImageTracer::trace(disc->image(), first);
  const TracedImage secondTrace = ImageTracer::trace(disc->image(), second);
  ASSERT_NE(firstTrace, secondTrace);
  ASSERT_NE(firstTrace, *disc->traced());

  std::vector<std::optional<TracedImage>> shown;
  QObject::connect(disc.get(), &ImageOutlineViewModel::tracedChanged, [&] { shown.push_back(disc->traced()); });
  disc->setSettings(first);
  ASSERT_TRUE(gated.waitUntilHeld());
  disc->setSettings(second);
  gated.open();
  ASSERT_TRUE(settles(*disc));
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::processEvents();
  EXPECT_EQ(shown, (std::vector<std::optional<TracedImage>>{secondTrace}));
  EXPECT_EQ(disc->traced(), secondTrace);
}

TEST(ImageOutlineViewModelTests, ABurstOfChangesCostsAtMostTwoTracesBeyondTheOneRunning) {
  GatedTracer gated(0.02);
  const auto disc = model(discPicture(), gated.tracer());
  TraceSettings settings = disc->settings();
  settings.threshold = 0.02;
  disc->setSettings(settings);
  ASSERT_TRUE(gated.waitUntilHeld());
  for (int step = 1; step <= 50; ++step) {
    settings.threshold = 0.02 + 0.015 * step;
    disc->setSettings(settings);
  }
  gated.open();
  ASSERT_TRUE(settles(*disc));
  QThreadPool::globalInstance()->waitForDone();
  // The first trace, the one held, and the last settings'.
  EXPECT_LE(gated.calls(), 3);
  EXPECT_EQ(disc->traced(), ImageTracer::trace(disc->image(), settings));
}

TEST(ImageOutlineViewModelTests, AModelReleasedWhileTracingDropsTheResult) {
  GatedTracer gated(0.4);
  auto disc = model(discPicture(), gated.tracer());
  const std::weak_ptr<ImageOutlineViewModel> watched = disc;
  TraceSettings settings = disc->settings();
  settings.threshold = 0.4;
  disc->setSettings(settings);
  ASSERT_TRUE(gated.waitUntilHeld());
  disc.reset();
  EXPECT_TRUE(watched.expired());
  gated.open();
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::processEvents();
  EXPECT_TRUE(watched.expired());
}

TEST(ImageOutlineViewModelTests, TheImposedSideScalesTheOutlineAndThePlacementFollowsTheOperation) {
  const auto bar = model(blockPicture(120, 80, 80, 40));
  ASSERT_TRUE(bar->traced());
  const auto [low, high] = bar->traced()->bounds();
  const double aspect = (high.y - low.y) / (high.x - low.x);
  ASSERT_NEAR(aspect, 0.5, 0.02);

  const struct {
    Side side;
    double width;
    double height;
  } cases[] = {{Side::width, 50, 50 * aspect}, {Side::height, 50 / aspect, 50}};
  for (const auto& testCase : cases) {
    SCOPED_TRACE(static_cast<int>(testCase.side));
    bar->setSide(testCase.side);
    bar->setOperation(Operation::extrude);
    const std::optional<Recipe> extrusion = bar->makeRecipe();
    ASSERT_TRUE(extrusion);
    const Solid block = RecipeInterpreter::build(*extrusion);
    const BoundingBox box = *block.boundingBox();
    EXPECT_NEAR(box.min.x.value, -testCase.width / 2, lengthTolerance);
    EXPECT_NEAR(box.max.x.value, testCase.width / 2, lengthTolerance);
    EXPECT_NEAR(box.min.y.value, -testCase.height / 2, lengthTolerance);
    EXPECT_NEAR(box.max.y.value, testCase.height / 2, lengthTolerance);
    EXPECT_NEAR(box.max.z.value, 5, lengthTolerance);
    EXPECT_NEAR(block.volume().value, testCase.width * testCase.height * 5, testCase.width * testCase.height * 0.01);
    EXPECT_EQ(block.genus(), 0);

    bar->setOperation(Operation::revolve);
    const std::optional<Recipe> revolution = bar->makeRecipe();
    ASSERT_TRUE(revolution);
    ASSERT_EQ(revolution->steps.size(), 1u);
    const Profile2D::Bounds bounds = *revolution->steps.front().profile->bounds();
    EXPECT_NEAR(bounds.min.x.value, 0, lengthTolerance);
    EXPECT_NEAR(bounds.min.y.value, 0, lengthTolerance);
    EXPECT_NEAR(bounds.max.x.value, testCase.width, lengthTolerance);
    EXPECT_NEAR(bounds.max.y.value, testCase.height, lengthTolerance);
    EXPECT_EQ(revolution->steps.front().angle, 360);
  }
  EXPECT_NEAR(50 * aspect, 25, 0.5);
}

TEST(ImageOutlineViewModelTests, AFailureStandsUntilAChoiceIsAssignedAgain) {
  // Two outlines that cross, as no real trace gives: the recipe forms but does not build.
  const auto crossing = model(discPicture(), [](const InkImage&, const TraceSettings&) {
    TracedImage traced;
    traced.width = 100;
    traced.height = 100;
    traced.contours = {{{10, 10}, {10, 50}, {50, 50}, {50, 10}}, {{30, 30}, {30, 70}, {70, 70}, {70, 30}}};
    traced.depths = {0, 0};
    return traced;
  });
  EXPECT_FALSE(crossing->makeRecipe());
  const QString unbuildable = QString::fromUtf8("Ce contour ne se construit pas avec ces réglages.");
  EXPECT_EQ(crossing->failure(), unbuildable);
  EXPECT_FALSE(crossing->makeRecipe());
  EXPECT_EQ(crossing->failure(), unbuildable);

  QSignalSpy sizeChanges(crossing.get(), &ImageOutlineViewModel::sizeChanged);
  crossing->setSize(crossing->size());
  EXPECT_FALSE(crossing->failure());
  EXPECT_EQ(sizeChanges.count(), 0);
}

}  // namespace zelto::imageOutlineViewModelTests
