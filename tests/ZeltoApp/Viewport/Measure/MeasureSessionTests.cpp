#include "ZeltoApp/Viewport/Measure/MeasureSession.hpp"

#include <gtest/gtest.h>

#include <memory>

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include "ZeltoApp/Core/GeneratedModel.hpp"
#include "ZeltoApp/Support/MeasureMeshes.hpp"

namespace zelto::measureSessionTests {

GeneratedModel model(Mesh mesh) {
  GeneratedModel result;
  result.id = QUuid::createUuid();
  result.bounds = mesh.boundingBox().value_or(BoundingBox{});
  result.mesh = std::make_shared<const Mesh>(std::move(mesh));
  return result;
}

BoundingBox box(double x, double y, double z) { return {{}, {Millimeters{x}, Millimeters{y}, Millimeters{z}}}; }

TEST(MeasureSessionTests, TheSnapRadiusFollowsThePartsDiagonalWithAFloor) {
  EXPECT_DOUBLE_EQ(MeasureSession::snapRadius(box(10, 10, 10)), 0.5);
  EXPECT_NEAR(MeasureSession::snapRadius(box(200, 100, 50)), 0.015 * std::sqrt(52500.0), 1e-12);
  EXPECT_NEAR(MeasureSession::snapRadius(box(200, 100, 50)), 3.44, 0.005);
  EXPECT_DOUBLE_EQ(MeasureSession::snapRadius(std::nullopt), 1.5);
  EXPECT_DOUBLE_EQ(MeasureSession::snapRadius(box(std::nan(""), 0, 0)), 0.5);
}

TEST(MeasureSessionTests, PicksSnapWithinTheRadiusOfTheShownPart) {
  MeasureSession session;
  const GeneratedModel cube = model(measureMeshes::cube(10));
  session.prepare(&cube);
  session.waitForBuilds();
  ASSERT_TRUE(session.snapper());
  session.setActive(true);
  // 0.5 mm from a corner snaps to it; 0.6 mm does not.
  session.pick({10, 10, 9.5}, {1, 0, 0}, cube.bounds);
  session.pick({10, 10, 9.4}, {1, 0, 0}, cube.bounds);
  ASSERT_EQ(session.points().size(), 2u);
  EXPECT_EQ(session.points()[0], (MeasurePoint{{10, 10, 10}, MeasurePoint::Vertex{}}));
  EXPECT_EQ(session.points()[1].kind, MeasurePoint::Kind(MeasurePoint::Face{{1, 0, 0}}));
}

TEST(MeasureSessionTests, PointsComeInPairsAndOnlyWhileTheToolIsOn) {
  MeasureSession session;
  QSignalSpy pointsSpy(&session, &MeasureSession::pointsChanged);
  QSignalSpy activeSpy(&session, &MeasureSession::isActiveChanged);

  session.pick({1, 0, 0}, {0, 0, 1}, std::nullopt);
  EXPECT_TRUE(session.points().empty());
  EXPECT_EQ(pointsSpy.count(), 0);

  session.setActive(true);
  session.setActive(true);
  EXPECT_EQ(activeSpy.count(), 1);
  for (double x : {1.0, 2.0, 3.0}) {
    session.pick({x, 0, 0}, {0, 0, 5}, std::nullopt);
  }
  ASSERT_EQ(session.points().size(), 1u);
  EXPECT_EQ(session.points()[0], (MeasurePoint{{3, 0, 0}, MeasurePoint::Face{{0, 0, 1}}}));
  EXPECT_FALSE(session.pair());

  session.pick({4, 0, 0}, {0, 0, 1}, std::nullopt);
  ASSERT_TRUE(session.pair());
  EXPECT_EQ(session.pair()->first.position.x, 3);
  EXPECT_EQ(session.pair()->second.position.x, 4);

  session.setActive(false);
  EXPECT_TRUE(session.points().empty());
  session.setActive(true);
  EXPECT_TRUE(session.points().empty());
  const int changes = pointsSpy.count();
  session.setPoints({});
  EXPECT_EQ(pointsSpy.count(), changes);
}

TEST(MeasureSessionTests, PreparingTheSameModelKeepsItsPointsAndSnapper) {
  MeasureSession session;
  const GeneratedModel cube = model(measureMeshes::cube(10));
  session.prepare(&cube);
  session.waitForBuilds();
  const auto snapper = session.snapper();
  ASSERT_TRUE(snapper);
  EXPECT_EQ(session.modelID(), cube.id);
  session.setActive(true);
  session.pick({0, 0, 0}, {0, 0, 1}, cube.bounds);

  QSignalSpy snapperSpy(&session, &MeasureSession::snapperChanged);
  session.prepare(&cube);
  session.waitForBuilds();
  EXPECT_EQ(session.snapper(), snapper);
  EXPECT_EQ(session.points().size(), 1u);
  EXPECT_EQ(snapperSpy.count(), 0);
}

TEST(MeasureSessionTests, AnotherModelClearsThePointsAtOnceAndItsSnapperArrivesWhenBuilt) {
  MeasureSession session;
  const GeneratedModel cube = model(measureMeshes::cube(10));
  session.prepare(&cube);
  session.waitForBuilds();
  session.setActive(true);
  session.pick({0, 0, 0}, {0, 0, 1}, cube.bounds);

  const GeneratedModel plate = model(measureMeshes::plateWithHole(32, 3, 10, 4));
  session.prepare(&plate);
  EXPECT_TRUE(session.points().empty());
  EXPECT_FALSE(session.snapper());
  EXPECT_EQ(session.modelID(), plate.id);
  // Before the snapper is ready a pick stays where it was clicked.
  session.pick({2.9, 0, 4}, {0, 0, 3}, plate.bounds);
  EXPECT_EQ(session.points().front(), (MeasurePoint{{2.9, 0, 4}, MeasurePoint::Face{{0, 0, 1}}}));

  ASSERT_TRUE(QTest::qWaitFor([&] { return session.snapper() != nullptr; }, 10000));
  EXPECT_EQ(session.snapper()->circles().size(), 2u);
  EXPECT_EQ(session.points().size(), 1u);
}

TEST(MeasureSessionTests, TheLastPreparedModelWinsWhicheverBuildEndsFirst) {
  // A large first model, likely to finish after the small second one, and the other way round.
  const GeneratedModel large = model(measureMeshes::plateWithHole(20000, 3, 10, 4));
  const GeneratedModel small = model(measureMeshes::cube(10));
  for (const auto& [first, second] : {std::pair{&large, &small}, std::pair{&small, &large}}) {
    MeasureSession session;
    session.prepare(first);
    session.prepare(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.snapper() != nullptr; }, 20000));
    session.waitForBuilds();
    EXPECT_EQ(session.modelID(), second->id);
    EXPECT_EQ(session.snapper()->vertices().size(), second->mesh->vertices.size());
  }
}

TEST(MeasureSessionTests, NoModelClearsEverything) {
  MeasureSession session;
  const GeneratedModel cube = model(measureMeshes::cube(10));
  session.prepare(&cube);
  session.setActive(true);
  session.pick({0, 0, 0}, {0, 0, 1}, cube.bounds);
  QSignalSpy modelSpy(&session, &MeasureSession::modelIDChanged);
  session.prepare(nullptr);
  EXPECT_FALSE(session.modelID());
  EXPECT_FALSE(session.snapper());
  EXPECT_TRUE(session.points().empty());
  EXPECT_EQ(modelSpy.count(), 1);
  // The cube's build, still running or not, is dropped.
  session.waitForBuilds();
  EXPECT_FALSE(session.snapper());
}

TEST(MeasureSessionTests, ASessionGoneBeforeItsBuildEndsIsLeftAlone) {
  const GeneratedModel plate = model(measureMeshes::plateWithHole(20000, 3, 10, 4));
  {
    MeasureSession session;
    session.prepare(&plate);
  }
  QThreadPool::globalInstance()->waitForDone();
  QTest::qWait(20);
  // The build let go of the mesh it shared.
  EXPECT_EQ(plate.mesh.use_count(), 1);
}

}  // namespace zelto::measureSessionTests
