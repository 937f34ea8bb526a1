#include <gtest/gtest.h>

#include <cmath>

#include "ZeltoApp/Viewport/Quaternion.hpp"

namespace zelto::quaternionTests {

void expectVectorNear(Vector3f actual, Vector3f expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6f);
  EXPECT_NEAR(actual.y, expected.y, 1e-6f);
  EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

TEST(QuaternionTests, TheProductAppliesTheRightHandRotationFirst) {
  const Quaternion aboutZ = Quaternion::fromAxisAngle({0, 0, 1}, static_cast<float>(M_PI / 2));
  const Quaternion aboutX = Quaternion::fromAxisAngle({1, 0, 0}, static_cast<float>(M_PI / 2));
  // X turned about z becomes Y, which then turned about x becomes Z.
  expectVectorNear((aboutX * aboutZ).rotate({1, 0, 0}), {0, 0, 1});
  expectVectorNear((aboutZ * aboutX).rotate({1, 0, 0}), {0, 1, 0});
  const Quaternion q = Quaternion{0.3f, -0.2f, 0.5f, 0.8f}.normalized();
  const Quaternion undone = q * q.inverse();
  EXPECT_NEAR(undone.w, 1, 1e-6f);
  EXPECT_NEAR(Quaternion({0.6f, 0, 0, 0.8f}).conjugate().x, -0.6f, 0);
}

TEST(QuaternionTests, ZeroOrUnmeasurableQuaternionsNormaliseToNoRotation) {
  EXPECT_EQ((Quaternion{0, 0, 0, 0}).normalized(), Quaternion::identity());
  EXPECT_EQ((Quaternion{NAN, 0, 0, 1}).normalized(), Quaternion::identity());
  EXPECT_EQ((Quaternion{0, 0, 0, 0}).inverse(), Quaternion::identity());
  const Quaternion q = Quaternion{0, 3, 0, 4}.normalized();
  EXPECT_FLOAT_EQ(q.y, 0.6f);
  EXPECT_FLOAT_EQ(q.w, 0.8f);
}

TEST(QuaternionTests, MatricesOfEveryTraceBranchGiveBackTheirRotation) {
  // Angles near a half turn make the trace negative, each axis selecting another branch.
  const Quaternion rotations[] = {
      Quaternion::fromAxisAngle({0, 1, 0}, 0.3f),
      Quaternion::fromAxisAngle({1, 0, 0}, 3.0f),
      Quaternion::fromAxisAngle({0, 1, 0}, 3.0f),
      Quaternion::fromAxisAngle({0, 0, 1}, 3.0f),
      Quaternion::fromAxisAngle({0.48f, 0.6f, 0.64f}, 2.9f),
  };
  for (Quaternion q : rotations) {
    const Quaternion back =
        Quaternion::fromMatrixColumns(q.rotate({1, 0, 0}), q.rotate({0, 1, 0}), q.rotate({0, 0, 1}));
    const float sign = back.w * q.w + back.x * q.x + back.y * q.y + back.z * q.z < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(back.x, sign * q.x, 2e-6f);
    EXPECT_NEAR(back.y, sign * q.y, 2e-6f);
    EXPECT_NEAR(back.z, sign * q.z, 2e-6f);
    EXPECT_NEAR(back.w, sign * q.w, 2e-6f);
  }
}

TEST(QuaternionTests, SlerpRunsAtAnEvenAngleAlongTheShorterPath) {
  const Quaternion start = Quaternion::identity();
  const Quaternion end = Quaternion::fromAxisAngle({0, 0, 1}, 2.0f);
  expectVectorNear(Quaternion::slerp(start, end, 0.25f).rotate({1, 0, 0}), {std::cos(0.5f), std::sin(0.5f), 0});
  // −end is the same rotation: the path still turns by half a radian, not the long way round.
  const Quaternion negated{-end.x, -end.y, -end.z, -end.w};
  expectVectorNear(Quaternion::slerp(start, negated, 0.25f).rotate({1, 0, 0}), {std::cos(0.5f), std::sin(0.5f), 0});
  EXPECT_NEAR(Quaternion::slerp(start, end, 1).z, end.z, 1e-6f);
}

}  // namespace zelto::quaternionTests
