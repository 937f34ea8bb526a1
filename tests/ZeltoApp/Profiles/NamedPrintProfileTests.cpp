#include "ZeltoApp/Profiles/NamedPrintProfile.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace zelto::namedPrintProfileTests {

TEST(NamedPrintProfileTests, EveryFieldTakesPartInEqualityAndHash) {
  const NamedPrintProfile profile{QUuid::fromString("6f2b8c1e-3d4a-4b5c-9e8f-0a1b2c3d4e5f"), "Prusa",
                                  PrintProfile::standard(),
                                  std::chrono::system_clock::time_point(std::chrono::seconds(1772368205))};
  const std::hash<NamedPrintProfile> hash;
  const NamedPrintProfile same = profile;
  EXPECT_EQ(same, profile);
  EXPECT_EQ(hash(same), hash(profile));

  const std::function<void(NamedPrintProfile&)> changes[] = {
      [](NamedPrintProfile& p) { p.id = QUuid::fromString("6f2b8c1e-3d4a-4b5c-9e8f-0a1b2c3d4e60"); },
      [](NamedPrintProfile& p) { p.name = "Prusa "; },
      [](NamedPrintProfile& p) { p.settings.bedDepth = 250; },
      [](NamedPrintProfile& p) { p.calibratedAt = std::nullopt; },
      [](NamedPrintProfile& p) { *p.calibratedAt += std::chrono::milliseconds(1); },
  };
  for (const auto& change : changes) {
    NamedPrintProfile other = profile;
    change(other);
    EXPECT_NE(other, profile);
    EXPECT_NE(hash(other), hash(profile));
  }
}

}  // namespace zelto::namedPrintProfileTests
