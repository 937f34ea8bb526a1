#include "ZeltoApp/Core/ReduceMotion.hpp"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace zelto::reduceMotionTests {

// Sets the override variable for one test and puts the old value back.
class OverrideVariable {
 public:
  explicit OverrideVariable(const char* value) : old_(qgetenv(ReduceMotion::overrideVariable)) {
    had_ = qEnvironmentVariableIsSet(ReduceMotion::overrideVariable);
    if (value) {
      qputenv(ReduceMotion::overrideVariable, value);
    } else {
      qunsetenv(ReduceMotion::overrideVariable);
    }
  }
  ~OverrideVariable() {
    if (had_) {
      qputenv(ReduceMotion::overrideVariable, old_);
    } else {
      qunsetenv(ReduceMotion::overrideVariable);
    }
  }
  OverrideVariable(const OverrideVariable&) = delete;
  OverrideVariable& operator=(const OverrideVariable&) = delete;

 private:
  QByteArray old_;
  bool had_ = false;
};

TEST(ReduceMotionTests, TheVariableOverridesTheDesktopBothWays) {
  ReduceMotion reader(ReduceMotion::Store::memory);
  if (!reader.readsDesktop()) GTEST_SKIP() << "the desktop interface schema is not installed";
  struct Row {
    const char* variable;
    bool desktopAnimates;
    bool reduced;
  };
  for (const Row& row : {Row{"1", true, true}, Row{"0", false, false}, Row{nullptr, false, true},
                         Row{nullptr, true, false}, Row{"", false, true}, Row{"yes", true, false}}) {
    SCOPED_TRACE(row.variable ? row.variable : "(unset)");
    SCOPED_TRACE(row.desktopAnimates);
    reader.setDesktopAnimations(row.desktopAnimates);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.desktopReducesMotion() == !row.desktopAnimates; }, 2000));
    const OverrideVariable variable(row.variable);
    EXPECT_EQ(reader.isOn(), row.reduced);
  }
}

TEST(ReduceMotionTests, FollowsTheDesktopsAnimationsSwitch) {
  const OverrideVariable unset(nullptr);
  ReduceMotion reader(ReduceMotion::Store::memory);
  if (!reader.readsDesktop()) GTEST_SKIP() << "the desktop interface schema is not installed";
  // The schema's default: animations on.
  EXPECT_FALSE(reader.isOn());
  QSignalSpy changes(&reader, &ReduceMotion::changed);
  reader.setDesktopAnimations(false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return changes.count() == 1; }, 2000));
  EXPECT_TRUE(reader.isOn());
  // Writing the same value again is no change.
  reader.setDesktopAnimations(false);
  QTest::qWait(20);
  EXPECT_EQ(changes.count(), 1);
  reader.setDesktopAnimations(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return changes.count() == 2; }, 2000));
  EXPECT_FALSE(reader.isOn());
}

TEST(ReduceMotionTests, OnlyOneAndZeroOverride) {
  EXPECT_EQ(ReduceMotion::overrideFrom("1"), std::optional<bool>(true));
  EXPECT_EQ(ReduceMotion::overrideFrom("0"), std::optional<bool>(false));
  for (const char* other : {"", "true", "2", " 1", "oui"}) {
    EXPECT_EQ(ReduceMotion::overrideFrom(other), std::nullopt) << other;
  }
}

}  // namespace zelto::reduceMotionTests
