#include "ZeltoApp/Photo/PhotoMeasureViewModel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <QSignalSpy>
#include <QTest>

#include "ZeltoApp/Support/ScriptedPhotoDetectors.hpp"

namespace zelto::photoMeasureViewModelTests {

using State = PhotoMeasureViewModel::State;

QByteArray photo(int width, int height) { return plainPhoto(width, height); }

struct Harness {
  std::shared_ptr<ScriptedPhotoDetectors> detectors = std::make_shared<ScriptedPhotoDetectors>();
  PhotoMeasureViewModel model{detectors};

  // The state a photo of that size ends in, measured directly.
  State expected(int width, int height) const {
    const RgbaImage image = filledPicture(width, height, {200, 200, 200, 255});
    try {
      return State::measured(model.measurer().measure(image, *detectors));
    } catch (const PhotoMeasureError& error) {
      return State::failed(error);
    }
  }

  bool settles(const State& state) {
    return QTest::qWaitFor([&] { return model.state() == state; }, 20'000);
  }
};

TEST(PhotoMeasureViewModelTests, AFreshModelHasNothingAndTheDefaultMeasures) {
  Harness harness;
  EXPECT_EQ(harness.model.state(), State::empty());
  EXPECT_TRUE(harness.model.image().isNull());
  EXPECT_EQ(harness.model.thickness(), 3);
  EXPECT_EQ(harness.model.depth(), 10);
  EXPECT_EQ(harness.model.clearance(), 0.5);
  EXPECT_EQ(harness.model.measurer().simplification(), 0.3);
}

TEST(PhotoMeasureViewModelTests, APhotoIsShownThenMeasured) {
  Harness harness;
  QSignalSpy states(&harness.model, &PhotoMeasureViewModel::stateChanged);
  std::vector<State> seen;
  QObject::connect(&harness.model, &PhotoMeasureViewModel::stateChanged,
                   [&] { seen.push_back(harness.model.state()); });
  harness.model.load(photo(800, 600));
  const State measured = harness.expected(800, 600);
  ASSERT_EQ(measured.stateCase(), State::Case::measured);
  ASSERT_TRUE(harness.settles(measured));
  EXPECT_EQ(seen, (std::vector<State>{State::measuring(), measured}));
  EXPECT_EQ(harness.model.image().size(), QSize(800, 600));
  // The measured rectangle: 0.2 of a photo whose card spans 0.25 of it.
  EXPECT_NEAR(measured.measurement()->length, 0.2 / 0.25 * cardLongSide, 1.0);
}

TEST(PhotoMeasureViewModelTests, UnreadableBytesKeepTheEarlierPhoto) {
  Harness harness;
  harness.model.load(photo(800, 600));
  ASSERT_TRUE(harness.settles(harness.expected(800, 600)));
  const qint64 shown = harness.model.image().cacheKey();
  QSignalSpy images(&harness.model, &PhotoMeasureViewModel::imageChanged);

  harness.model.load(QByteArray("Ceci n’est pas une photo."));
  ASSERT_TRUE(harness.settles(State::unreadable()));
  EXPECT_EQ(harness.model.image().cacheKey(), shown);
  EXPECT_EQ(images.count(), 0);
}

TEST(PhotoMeasureViewModelTests, APhotoWithoutCardIsShownWithTheFailure) {
  Harness harness;
  harness.detectors->cardlessWidth = 400;
  std::vector<State> seen;
  QObject::connect(&harness.model, &PhotoMeasureViewModel::stateChanged,
                   [&] { seen.push_back(harness.model.state()); });
  harness.model.load(photo(400, 300));
  const State failed = State::failed(PhotoMeasureError(PhotoMeasureError::Case::noCard));
  ASSERT_TRUE(harness.settles(failed));
  EXPECT_EQ(seen, (std::vector<State>{State::measuring(), failed}));
  EXPECT_EQ(harness.model.image().size(), QSize(400, 300));
}

TEST(PhotoMeasureViewModelTests, AnEarlierPhotoFinishingLateNeverOverwritesALaterOne) {
  Harness harness;
  harness.detectors->heldWidth = 800;
  std::vector<State> seen;
  std::vector<QSize> images;
  QObject::connect(&harness.model, &PhotoMeasureViewModel::stateChanged,
                   [&] { seen.push_back(harness.model.state()); });
  QObject::connect(&harness.model, &PhotoMeasureViewModel::imageChanged,
                   [&] { images.push_back(harness.model.image().size()); });

  harness.model.load(photo(800, 600));
  ASSERT_TRUE(QTest::qWaitFor([&] { return harness.detectors->heldCalls > 0; }, 20'000));
  harness.model.load(photo(400, 300));
  const State second = harness.expected(400, 300);
  ASSERT_TRUE(harness.settles(second));

  harness.detectors->released = true;
  ASSERT_TRUE(QTest::qWaitFor([&] { return harness.detectors->finishedHeldCalls > 0; }, 20'000));
  QTest::qWait(200);  // time for the first measurement's outcome to come back
  EXPECT_EQ(harness.model.state(), second);
  EXPECT_EQ(harness.model.image().size(), QSize(400, 300));
  const State first = harness.expected(800, 600);
  ASSERT_NE(first, second);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), first), 0);
  EXPECT_EQ(images, (std::vector<QSize>{QSize(800, 600), QSize(400, 300)}));
}

TEST(PhotoMeasureViewModelTests, AFileThatCannotBeReadClearsThePhotoAndSupersedesRunningLoads) {
  Harness harness;
  harness.detectors->heldWidth = 800;
  harness.model.load(photo(800, 600));
  ASSERT_TRUE(QTest::qWaitFor([&] { return harness.detectors->heldCalls > 0; }, 20'000));
  harness.model.showUnreadable();
  EXPECT_TRUE(harness.model.image().isNull());
  EXPECT_EQ(harness.model.state(), State::unreadable());
  harness.detectors->released = true;
  ASSERT_TRUE(QTest::qWaitFor([&] { return harness.detectors->finishedHeldCalls > 0; }, 20'000));
  QTest::qWait(200);
  EXPECT_EQ(harness.model.state(), State::unreadable());
}

TEST(PhotoMeasureViewModelTests, DesignsNeedAMeasurementAndUseTheCurrentMeasures) {
  Harness harness;
  const State others[] = {State::empty(), State::measuring(), State::unreadable(),
                          State::failed(PhotoMeasureError(PhotoMeasureError::Case::noObject))};
  for (const State& state : others) {
    harness.model.setState(state);
    for (PhotoDesignKind kind : {PhotoDesignKind::plate, PhotoDesignKind::insert, PhotoDesignKind::gridfinity}) {
      EXPECT_FALSE(harness.model.design(kind)) << static_cast<int>(state.stateCase());
    }
  }

  harness.model.load(photo(800, 600));
  const State measured = harness.expected(800, 600);
  ASSERT_TRUE(harness.settles(measured));
  const PhotoMeasurement& measurement = *measured.measurement();
  harness.model.setClearance(2);
  harness.model.setThickness(4.5);
  harness.model.setDepth(20);
  const PhotoDesignMeasures measures{.thickness = 4.5, .depth = 20, .clearance = 2};
  for (PhotoDesignKind kind : {PhotoDesignKind::plate, PhotoDesignKind::insert, PhotoDesignKind::gridfinity}) {
    EXPECT_EQ(harness.model.design(kind), measuredDesign(kind, measurement, measures)) << static_cast<int>(kind);
  }
  EXPECT_EQ(harness.model.state(), measured);
  EXPECT_NE(harness.model.design(PhotoDesignKind::insert),
            measuredDesign(PhotoDesignKind::insert, measurement, PhotoDesignMeasures{}));
}

TEST(PhotoMeasureViewModelTests, WritingTheCurrentValueNotifiesNobody) {
  Harness harness;
  QSignalSpy thickness(&harness.model, &PhotoMeasureViewModel::thicknessChanged);
  QSignalSpy depth(&harness.model, &PhotoMeasureViewModel::depthChanged);
  QSignalSpy clearance(&harness.model, &PhotoMeasureViewModel::clearanceChanged);
  QSignalSpy state(&harness.model, &PhotoMeasureViewModel::stateChanged);
  QSignalSpy image(&harness.model, &PhotoMeasureViewModel::imageChanged);
  harness.model.setThickness(3);
  harness.model.setDepth(10);
  harness.model.setClearance(0.5);
  harness.model.setState(State::empty());
  harness.model.setImage(QImage());
  EXPECT_EQ(thickness.count() + depth.count() + clearance.count() + state.count() + image.count(), 0);

  harness.model.setThickness(3.5);
  harness.model.setThickness(3.5);
  EXPECT_EQ(thickness.count(), 1);
  QImage picture(4, 3, QImage::Format_RGBA8888);
  picture.fill(Qt::white);
  harness.model.setImage(picture);
  harness.model.setImage(picture);
  EXPECT_EQ(image.count(), 1);
  harness.model.setState(State::unreadable());
  harness.model.setState(State::unreadable());
  EXPECT_EQ(state.count(), 1);
}

}  // namespace zelto::photoMeasureViewModelTests
