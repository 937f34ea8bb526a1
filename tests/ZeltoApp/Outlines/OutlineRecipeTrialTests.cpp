#include "ZeltoApp/Outlines/OutlineRecipeTrial.hpp"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include "ZeltoApp/Outlines/OutlineRecipe.hpp"
#include "ZeltoApp/Support/OutlineFixtures.hpp"

namespace zelto::outlineRecipeTrialTests {

constexpr int waitMilliseconds = 20000;

using outlineFixtures::block;

TEST(OutlineRecipeTrialTests, TheOutcomeComesBackOnTheMainThreadWithTheRecipe) {
  OutlineRecipeTrial trial;
  QSignalSpy running(&trial, &OutlineRecipeTrial::runningChanged);
  std::vector<std::pair<Recipe, bool>> outcomes;
  trial.start(block(5), [&](const Recipe& recipe, bool builds) {
    EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    outcomes.emplace_back(recipe, builds);
  });
  EXPECT_TRUE(trial.isRunning());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !trial.isRunning(); }, waitMilliseconds));
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes.front().first, block(5));
  EXPECT_TRUE(outcomes.front().second);
  EXPECT_EQ(running.count(), 2);

  trial.start(Recipe{"vide", {}}, [&](const Recipe& recipe, bool builds) { outcomes.emplace_back(recipe, builds); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return !trial.isRunning(); }, waitMilliseconds));
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_FALSE(outcomes.back().second);
}

TEST(OutlineRecipeTrialTests, ANewerTrialOrTheEndOfTheTrialSilencesTheOlderOne) {
  std::vector<double> heights;
  {
    OutlineRecipeTrial trial;
    trial.start(block(5), [&](const Recipe&, bool) { heights.push_back(5); });
    trial.start(block(8), [&](const Recipe&, bool) { heights.push_back(8); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !trial.isRunning(); }, waitMilliseconds));
    trial.start(block(9), [&](const Recipe&, bool) { heights.push_back(9); });
  }
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::processEvents();
  EXPECT_EQ(heights, std::vector<double>{8});
}

}  // namespace zelto::outlineRecipeTrialTests
