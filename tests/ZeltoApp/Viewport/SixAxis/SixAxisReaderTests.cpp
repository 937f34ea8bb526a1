#include <gtest/gtest.h>

#include <memory>

#include <QSignalSpy>

#include "ZeltoApp/Viewport/SixAxis/SixAxisReader.hpp"

namespace zelto::sixAxisReaderTests {

// A reader whose back end does nothing but count how often one is made.
struct CountingReader {
  int backends = 0;
  SixAxisReader reader{[this](SixAxisReader&) {
    ++backends;
    return std::make_unique<QObject>();
  }};
};

TEST(SixAxisReaderTests, AxisValuesAreScaledClampedAndFreedOfTheDeadZone) {
  struct Case {
    long long value;
    long long maximum;
    float expected;
  };
  const Case cases[] = {
      {21, 350, 0},  {-21, 350, 0},   {22, 350, 0.0030395f}, {175, 350, 0.468085f}, {-175, 350, -0.468085f},
      {350, 350, 1}, {-350, 350, -1}, {400, 350, 1},         {-400, 350, -1},       {0, 350, 0},
      {200, 0, 0},   {200, -5, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(SixAxisReader::axisValue(c.value, c.maximum), c.expected, 1e-6f) << c.value << " / " << c.maximum;
  }
  EXPECT_EQ(SixAxisReader::axisValue(350, 350), 1.0f);
  EXPECT_EQ(SixAxisReader::axisValue(-350, 350), -1.0f);
}

TEST(SixAxisReaderTests, EachAxisUsageStoresItsComponentAndEveryReportIsNews) {
  CountingReader counting;
  SixAxisReader& reader = counting.reader;
  QSignalSpy axesSpy(&reader, &SixAxisReader::axesChanged);
  const int values[] = {350, -350, 175, -175, 400, 22};
  for (int usage = 0x30; usage <= 0x35; ++usage) {
    reader.handleInput(1, usage, values[usage - 0x30], 350);
  }
  const float half = SixAxisReader::axisValue(175, 350);
  EXPECT_EQ(reader.axes().translation, (Vector3f{1, -1, half}));
  EXPECT_EQ(reader.axes().rotation, (Vector3f{-half, 1, SixAxisReader::axisValue(22, 350)}));
  EXPECT_EQ(axesSpy.count(), 6);
  reader.handleInput(1, 0x30, 350, 350);
  EXPECT_EQ(axesSpy.count(), 7);

  const SixAxisValues before = reader.axes();
  for (auto [page, usage] : {std::pair{1, 0x36}, std::pair{1, 0x39}, std::pair{2, 0x30}, std::pair{0xFF00, 0x31}}) {
    reader.handleInput(page, usage, 300, 350);
  }
  EXPECT_EQ(reader.axes(), before);
  EXPECT_EQ(axesSpy.count(), 7);
  EXPECT_EQ(reader.buttonPresses(), 0);
}

TEST(SixAxisReaderTests, APressAndItsReleaseCountOnce) {
  CountingReader counting;
  SixAxisReader& reader = counting.reader;
  QSignalSpy pressSpy(&reader, &SixAxisReader::buttonPressesChanged);
  reader.handleInput(9, 1, 1, 1);
  reader.handleInput(9, 1, 0, 1);
  EXPECT_EQ(reader.buttonPresses(), 1);
  reader.handleInput(9, 2, 1, 1);
  EXPECT_EQ(reader.buttonPresses(), 2);
  EXPECT_EQ(pressSpy.count(), 2);
}

TEST(SixAxisReaderTests, TheLastRemovedDeviceDisconnectsAndRestsTheAxes) {
  CountingReader counting;
  SixAxisReader& reader = counting.reader;
  QSignalSpy connectedSpy(&reader, &SixAxisReader::isConnectedChanged);
  QSignalSpy axesSpy(&reader, &SixAxisReader::axesChanged);

  reader.deviceRemoved();  // nothing to remove
  EXPECT_EQ(reader.connectedDevices(), 0);
  EXPECT_EQ(connectedSpy.count(), 0);
  EXPECT_EQ(axesSpy.count(), 0);

  reader.deviceMatched();
  reader.deviceMatched();
  EXPECT_TRUE(reader.isConnected());
  EXPECT_EQ(connectedSpy.count(), 1);
  reader.handleInput(1, 0x32, 200, 350);
  const SixAxisValues held = reader.axes();
  EXPECT_FALSE(held.isZero());

  reader.deviceRemoved();
  EXPECT_TRUE(reader.isConnected());
  EXPECT_EQ(reader.axes(), held);

  reader.deviceRemoved();
  EXPECT_FALSE(reader.isConnected());
  EXPECT_TRUE(reader.axes().isZero());
  EXPECT_EQ(connectedSpy.count(), 2);
  EXPECT_EQ(axesSpy.count(), 2);

  reader.deviceRemoved();
  EXPECT_EQ(reader.connectedDevices(), 0);
  EXPECT_EQ(connectedSpy.count(), 2);
  EXPECT_EQ(axesSpy.count(), 2);
}

TEST(SixAxisReaderTests, StartingTwiceMakesOneBackEnd) {
  CountingReader counting;
  EXPECT_FALSE(counting.reader.isStarted());
  counting.reader.start();
  counting.reader.start();
  EXPECT_TRUE(counting.reader.isStarted());
  EXPECT_EQ(counting.backends, 1);
}

}  // namespace zelto::sixAxisReaderTests
