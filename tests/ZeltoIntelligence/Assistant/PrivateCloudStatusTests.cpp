#include "ZeltoIntelligence/Assistant/PrivateCloudStatus.hpp"

#include <gtest/gtest.h>

namespace zelto {
namespace privateCloudStatusTests {

using Usage = PrivateCloudStatus::Usage;

TEST(PrivateCloudStatusTests, UnavailableModelReportsNoQuota) {
  EXPECT_EQ(PrivateCloudStatus::current(),
            PrivateCloudStatus(AssistantAvailability::deviceNotEligible, Usage::belowLimit, std::nullopt, false));
  for (const auto reason :
       {LanguageModel::Availability::modelNotReady, LanguageModel::Availability::appleIntelligenceNotEnabled}) {
    EXPECT_EQ(PrivateCloudStatus::unavailable(reason),
              PrivateCloudStatus(AssistantAvailability::serviceNotReady, Usage::belowLimit, std::nullopt, false));
  }
}

TEST(PrivateCloudStatusTests, StatusesDifferByAnyField) {
  const PrivateCloudStatus base(AssistantAvailability::available, Usage::belowLimit, std::nullopt, false);
  EXPECT_NE(base, PrivateCloudStatus(AssistantAvailability::available, Usage::approachingLimit, std::nullopt, false));
  EXPECT_NE(base,
            PrivateCloudStatus(AssistantAvailability::available, Usage::belowLimit, PrivateCloudStatus::Date{}, false));
  EXPECT_NE(base, PrivateCloudStatus(AssistantAvailability::available, Usage::belowLimit, std::nullopt, true));
}

}  // namespace privateCloudStatusTests
}  // namespace zelto
