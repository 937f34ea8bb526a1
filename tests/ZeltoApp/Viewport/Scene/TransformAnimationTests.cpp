#include "ZeltoApp/Viewport/Scene/TransformAnimation.hpp"

#include <gtest/gtest.h>

namespace zelto::transformAnimationTests {

TEST(TransformAnimationTests, aTransformAndItsInverseUndoEachOther) {
  const SceneTransform transform{{2, 2, 2}, Quaternion::fromAxisAngle({0, 1, 0}, 1.2f), {0.1f, -0.2f, 0.3f}};
  const Vector3f point{0.5f, -1, 2};
  EXPECT_LT(transform.applyInverse(transform.apply(point)).distance(point), 1e-6f);
  EXPECT_LT(transform.applyInverseToDirection(transform.applyToDirection(point)).distance(point), 1e-6f);
  // Composition: the outer transform applied after the inner one.
  const SceneTransform inner{{0.5f, 0.5f, 0.5f}, Quaternion::fromAxisAngle({1, 0, 0}, 0.4f), {1, 0, 0}};
  EXPECT_LT((transform * inner).apply(point).distance(transform.apply(inner.apply(point))), 1e-6f);
}

TEST(TransformAnimationTests, easesFromStartToEnd) {
  const SceneTransform from{{0.94f, 0.94f, 0.94f}, Quaternion::identity(), {}};
  const SceneTransform to{{1, 1, 1}, Quaternion::fromAxisAngle({0, 0, 1}, 1), {0.1f, 0, 0}};
  struct Case {
    TimingCurve curve;
    float atQuarter;
  };
  for (const Case& c : {Case{TimingCurve::easeInOut, 0.125f}, Case{TimingCurve::easeOut, 0.4375f}}) {
    const TransformAnimation animation{from, to, 10, 0.35, c.curve};
    EXPECT_EQ(animation.valueAt(9), from);
    EXPECT_EQ(animation.valueAt(10), from);
    EXPECT_NEAR(animation.progressAt(10 + 0.35 / 4), c.atQuarter, 1e-5);
    EXPECT_NEAR(animation.progressAt(10 + 0.175), c.curve == TimingCurve::easeInOut ? 0.5f : 0.75f, 1e-5);
    EXPECT_FALSE(animation.isFinishedAt(10.3));
    EXPECT_TRUE(animation.isFinishedAt(10.35));
    EXPECT_EQ(animation.valueAt(10.35), to);
    const SceneTransform middle = animation.valueAt(10.175);
    EXPECT_GT(middle.scale.x, 0.94f);
    EXPECT_LT(middle.scale.x, 1);
  }
  // No duration: the end at once.
  EXPECT_EQ((TransformAnimation{from, to, 0, 0, TimingCurve::easeOut}.valueAt(0)), to);
}

}  // namespace zelto::transformAnimationTests
