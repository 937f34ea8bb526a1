#include "ZeltoApp/Shell/ProfilePublisher.hpp"

#include <gtest/gtest.h>

#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"

namespace zelto::profilePublisherTests {

TEST(ProfilePublisherTests, WritesAtStartThenOnlyWhenTheActiveSettingsChangeValue) {
  MemoryUserDefaults defaults;
  PrintProfileStore store(defaults);
  std::vector<PrintProfile> written;
  ProfilePublisher publisher(store, [&](const PrintProfile& settings) { written.push_back(settings); });

  // Nothing before the window is shown.
  const QUuid first = store.activeID();
  PrintProfile coarse = store.active().settings;
  coarse.layerHeight = Millimeters(0.3);
  store.update(first, coarse);
  EXPECT_TRUE(written.empty());

  publisher.start();
  publisher.start();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written.back(), coarse);

  // A copy has equal settings: choosing it writes nothing, nor does choosing the first again.
  const NamedPrintProfile copy = store.duplicate();
  EXPECT_EQ(store.activeID(), copy.id);
  store.setActiveID(first);
  EXPECT_EQ(written.size(), 1u);

  // Editing the active profile, then choosing one with other settings, writes each time.
  PrintProfile fine = coarse;
  fine.layerHeight = Millimeters(0.12);
  store.update(first, fine);
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written.back(), fine);
  store.setActiveID(copy.id);
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(written.back(), coarse);
}

}  // namespace zelto::profilePublisherTests
