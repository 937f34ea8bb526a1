#include "ZeltoApp/Viewport/Scene/ViewportSceneUpdater.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "ZeltoApp/Support/CubeModel.hpp"
#include "ZeltoApp/Support/OrthographicProjector.hpp"
#include "ZeltoApp/Viewport/CameraMath.hpp"
#include "ZeltoApp/Viewport/Scene/MeshBvh.hpp"

namespace zelto::viewportSceneUpdaterTests {

using testing::boxModel;
using testing::cubeModel;

// Distinct colours for every role and appearance, so a test can tell which one was used.
ViewportColors colorsFor(SceneAppearance appearance) {
  const float shade = appearance == SceneAppearance::dark ? 0.1f : 0;
  ViewportColors colors;
  colors.model = {0.8f - shade, 0.5f, 0.2f, 1};
  colors.plate = {0.9f - shade, 0.9f, 0.9f, 1};
  colors.gridMinor = {0.7f - shade, 0.7f, 0.7f, 1};
  colors.gridMajor = {0.4f - shade, 0.4f, 0.4f, 1};
  colors.bedOverflow = {1, 0.2f, 0.2f, 1};
  colors.bedWarning = {1, 0.6f, 0, 1};
  colors.measure = {0, 0.5f - shade, 1, 1};
  return colors;
}

struct Scene {
  std::vector<std::shared_ptr<const RenderMesh>> buildsStarted;
  ViewportSceneUpdater updater{
      colorsFor, [this](std::shared_ptr<const RenderMesh> mesh) { buildsStarted.push_back(std::move(mesh)); }};
  ViewportInputs inputs;
  std::vector<std::pair<ViewportInputs::Point, ViewportInputs::Point>> picks;

  Scene() {
    updater.makeScene();
    inputs.onPick = [this](const ViewportInputs::Point& position, const ViewportInputs::Point& normal) {
      picks.emplace_back(position, normal);
    };
  }

  void update(double now = 0) { updater.updateScene(inputs, now); }
  SceneNode& root() const { return *updater.root(); }
  SceneNode* node(std::string_view name) const { return root().find(name); }
  // Finishes the picking builds started so far, as the worker would.
  void finishPickingBuilds() {
    for (const auto& mesh : buildsStarted) {
      updater.installPicking(mesh, std::make_shared<const MeshBvh>(*mesh));
    }
    buildsStarted.clear();
  }
};

SceneTransform targetOf(const ViewportInputs& inputs) {
  const Quaternion base =
      inputs.viewMode == ViewMode::top ? ViewportCameraState::topBase() : ViewportCameraState::perspectiveBase();
  return {{inputs.zoom, inputs.zoom, inputs.zoom}, inputs.spin * base, inputs.offset};
}

// The largest distance of a mesh's vertices from the origin along one axis.
float extent(const RenderMesh& mesh, int axis) {
  float result = 0;
  for (const auto& p : mesh.positions) {
    result = std::max(result, std::abs(p[static_cast<std::size_t>(axis)]));
  }
  return result;
}

// A ray straight down onto the bed at scene (x, z) below the root, in world space.
Ray downOnto(const Scene& scene, float x, float z) {
  const SceneTransform& root = scene.root().transform;
  return {root.apply({x, 1, z}), root.applyToDirection({0, -1, 0})};
}

int countNamed(const SceneNode& node, std::string_view name) {
  return static_cast<int>(std::count_if(node.children.begin(), node.children.end(),
                                        [&](const auto& child) { return child->name == name; }));
}

TEST(ViewportSceneUpdaterTests, withoutRootAnUpdateDoesNothing) {
  ViewportSceneUpdater updater(colorsFor, nullptr);
  ViewportInputs inputs;
  inputs.model = cubeModel(20);
  updater.updateScene(inputs, 0);
  EXPECT_EQ(updater.root(), nullptr);
  EXPECT_TRUE(updater.content().children.empty());
}

TEST(ViewportSceneUpdaterTests, firstUpdateSetsTheRootAtOnceAndStoresItsTarget) {
  Scene scene;
  scene.inputs.zoom = 2;
  scene.inputs.offset = {0.01f, 0, 0};
  scene.inputs.orientationSerial = 4;
  scene.update();
  EXPECT_EQ(scene.root().transform, targetOf(scene.inputs));
  EXPECT_FALSE(scene.root().animation);
  ASSERT_TRUE(scene.root().sceneTarget);
  EXPECT_EQ(scene.root().sceneTarget->transform, targetOf(scene.inputs));
  EXPECT_EQ(scene.root().sceneTarget->serial, 4);
  EXPECT_NE(scene.updater.content().child("zelto.light"), nullptr);
}

TEST(ViewportSceneUpdaterTests, anOrientationRequestAnimatesAndCameraInputCutsItShort) {
  Scene scene;
  scene.update(0);
  const SceneTransform before = scene.root().transform;

  scene.inputs.spin = Quaternion::fromAxisAngle({0, 1, 0}, 1.5707964f);
  scene.inputs.orientationSerial += 1;
  scene.update(10);
  const SceneTransform target = targetOf(scene.inputs);
  ASSERT_TRUE(scene.root().animation);
  EXPECT_EQ(scene.root().animation->to, target);
  EXPECT_EQ(scene.root().animation->from, before);
  EXPECT_DOUBLE_EQ(scene.root().animation->duration, 0.35);
  EXPECT_EQ(scene.root().animation->curve, TimingCurve::easeInOut);
  EXPECT_EQ(scene.root().transform, before);

  EXPECT_TRUE(scene.updater.advanceAnimations(10.175));
  EXPECT_NE(scene.root().transform, before);
  EXPECT_NE(scene.root().transform, target);

  // A scroll while it turns: the animation stops and the new target applies at once.
  scene.inputs.zoom = 1.5f;
  scene.update(10.2);
  EXPECT_FALSE(scene.root().animation);
  EXPECT_EQ(scene.root().transform, targetOf(scene.inputs));
  EXPECT_FALSE(scene.updater.advanceAnimations(10.3));
}

TEST(ViewportSceneUpdaterTests, anAnimationEndsOnItsTarget) {
  Scene scene;
  scene.update(0);
  scene.inputs.spin = Quaternion::fromAxisAngle({1, 0, 0}, 0.5f);
  scene.inputs.orientationSerial += 1;
  scene.update(1);
  EXPECT_FALSE(scene.updater.advanceAnimations(1.35));
  EXPECT_EQ(scene.root().transform, targetOf(scene.inputs));
  EXPECT_FALSE(scene.root().animation);
}

TEST(ViewportSceneUpdaterTests, reducedMotionTurnsAtOnceAndShowsNewPartsWithoutSwell) {
  Scene scene;
  scene.inputs.reducesMotion = true;
  scene.update(0);
  scene.inputs.spin = Quaternion::fromAxisAngle({0, 1, 0}, 1);
  scene.inputs.orientationSerial += 1;
  GeneratedModel model = cubeModel(20);
  model.animated = true;
  scene.inputs.model = model;
  scene.update(1);
  EXPECT_FALSE(scene.root().animation);
  EXPECT_EQ(scene.root().transform, targetOf(scene.inputs));
  const SceneNode* part = scene.node("zelto.model");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->transform.scale, (Vector3f{1, 1, 1}));
  EXPECT_FALSE(part->animation);
}

TEST(ViewportSceneUpdaterTests, anAnimatedNewPartSwellsFromSmallerScale) {
  Scene scene;
  GeneratedModel model = cubeModel(20);
  model.animated = true;
  scene.inputs.model = model;
  scene.update(3);
  const SceneNode* part = scene.node("zelto.model");
  ASSERT_NE(part, nullptr);
  EXPECT_FLOAT_EQ(part->transform.scale.x, 0.94f);
  ASSERT_TRUE(part->animation);
  EXPECT_EQ(part->animation->curve, TimingCurve::easeOut);
  EXPECT_EQ(part->animation->to.scale, (Vector3f{1, 1, 1}));
  EXPECT_FALSE(scene.updater.advanceAnimations(3.4));
  EXPECT_EQ(part->transform.scale, (Vector3f{1, 1, 1}));
}

TEST(ViewportSceneUpdaterTests, theFirstPartBecomesTheOrbitTargetAndLaterOnesDoNot) {
  Scene scene;
  scene.update();
  EXPECT_EQ(scene.updater.orbitTargetChanges(), 0);
  scene.inputs.model = cubeModel(20);
  scene.update();
  EXPECT_EQ(scene.updater.orbitTargetChanges(), 1);
  scene.inputs.model = cubeModel(30);
  scene.update();
  EXPECT_EQ(scene.updater.orbitTargetChanges(), 1);
}

TEST(ViewportSceneUpdaterTests, thePartIsReplacedOnlyForAnotherModel) {
  Scene scene;
  scene.inputs.model = cubeModel(20);
  scene.update();
  const SceneNode* first = scene.node("zelto.model");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->mesh, scene.inputs.model->render);
  EXPECT_TRUE(first->material.lit);
  EXPECT_FLOAT_EQ(first->material.roughness, 0.55f);
  EXPECT_EQ(first->material.color, colorsFor(SceneAppearance::light).model);
  EXPECT_TRUE(first->material.cullsBackFaces) << "a closed part";

  scene.inputs.zoom = 3;
  scene.update();
  EXPECT_EQ(scene.node("zelto.model"), first);

  GeneratedModel open = cubeModel(30);
  open.isManifold = false;
  scene.inputs.model = open;
  scene.update();
  ASSERT_NE(scene.node("zelto.model"), nullptr);
  EXPECT_EQ(scene.node("zelto.model")->mesh, scene.inputs.model->render);
  EXPECT_FALSE(scene.node("zelto.model")->material.cullsBackFaces) << "an open part is seen from both sides";
  EXPECT_EQ(countNamed(scene.root(), "zelto.model"), 1);

  scene.inputs.model.reset();
  scene.update();
  EXPECT_EQ(scene.node("zelto.model"), nullptr);
}

TEST(ViewportSceneUpdaterTests, aModelWithoutDrawableMeshLeavesThePreviousPart) {
  Scene scene;
  scene.inputs.model = cubeModel(20);
  scene.update();
  const auto shownMesh = scene.inputs.model->render;
  for (const bool missing : {false, true}) {
    GeneratedModel broken = cubeModel(30);
    broken.render = missing ? nullptr : std::make_shared<const RenderMesh>();
    scene.inputs.model = broken;
    scene.update();
    ASSERT_NE(scene.node("zelto.model"), nullptr);
    EXPECT_EQ(scene.node("zelto.model")->mesh, shownMesh);
  }
}

TEST(ViewportSceneUpdaterTests, hidingTheGridTogglesTheBedAndRulersWithoutRebuildingThem) {
  Scene scene;
  scene.inputs.model = cubeModel(20);
  scene.update();
  const SceneNode* grid = scene.node("zelto.grid");
  const SceneNode* rulers = scene.node("zelto.rulers");
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(rulers, nullptr);
  EXPECT_TRUE(grid->enabled);
  EXPECT_TRUE(rulers->enabled);

  scene.inputs.showsGrid = false;
  scene.update();
  EXPECT_EQ(scene.node("zelto.grid"), grid);
  EXPECT_EQ(scene.node("zelto.rulers"), rulers);
  EXPECT_FALSE(grid->enabled);
  EXPECT_FALSE(rulers->enabled);
  scene.inputs.showsGrid = true;
  scene.update();
  EXPECT_TRUE(grid->enabled);
  EXPECT_EQ(scene.node("zelto.grid"), grid);
}

TEST(ViewportSceneUpdaterTests, gridLinesFollowThePitchOnAbsoluteMultiples) {
  struct Case {
    double pitch;
    double width;
  };
  for (const Case& c : {Case{42, 0.7}, Case{10, 0.16666666666666666}}) {
    Scene scene;
    scene.inputs.gridPitch = c.pitch;
    // Off centre, so the bed's corners are not multiples of the pitch.
    scene.inputs.model = boxModel({3, 1, 0}, {17, 9, 10});
    scene.update();
    const SceneNode* lines = scene.node("zelto.grid.lines");
    ASSERT_NE(lines, nullptr) << c.pitch;
    const RenderMesh expected = RenderMesh::gridLines(c.pitch, {-100, -105}, {120, 115}, c.width);
    EXPECT_EQ(*lines->mesh, expected) << c.pitch;
    EXPECT_FLOAT_EQ(lines->transform.translation.y, -0.0002f);
    EXPECT_EQ(lines->material.color, colorsFor(SceneAppearance::light).gridMinor);
    // Every strip is centred on a multiple of the pitch: the centre of each quad's x-extent.
    const auto& p = lines->mesh->positions;
    for (std::size_t quad = 0; quad + 3 < p.size(); quad += 4) {
      const double centreX =
          1000.0 * (std::min({p[quad][0], p[quad + 2][0]}) + std::max({p[quad][0], p[quad + 2][0]})) / 2;
      const double centreZ =
          -1000.0 * (std::min({p[quad][2], p[quad + 2][2]}) + std::max({p[quad][2], p[quad + 2][2]})) / 2;
      const bool onX = std::abs(centreX / c.pitch - std::round(centreX / c.pitch)) < 1e-3;
      const bool onY = std::abs(centreZ / c.pitch - std::round(centreZ / c.pitch)) < 1e-3;
      EXPECT_TRUE(onX || onY) << c.pitch << " strip " << quad / 4;
    }
  }
}

TEST(ViewportSceneUpdaterTests, theFrameShowsTheBedFinding) {
  const ViewportColors colors = colorsFor(SceneAppearance::light);
  struct Case {
    std::optional<PrintFinding::Level> level;
    Rgba color;
  };
  for (const Case& c :
       {Case{PrintFinding::Level::blocking, colors.bedOverflow}, Case{PrintFinding::Level::warning, colors.bedWarning},
        Case{PrintFinding::Level::info, colors.bedWarning}, Case{std::nullopt, colors.gridMajor}}) {
    Scene scene;
    scene.inputs.model = cubeModel(40, c.level);
    scene.update();
    const SceneNode* frame = scene.node("zelto.grid.frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->material.color, c.color) << (c.level ? static_cast<int>(*c.level) : -1);
  }

  // A new finding level rebuilds the bed group only.
  Scene scene;
  scene.inputs.model = cubeModel(40);
  scene.update();
  const SceneNode* rulers = scene.node("zelto.rulers");
  GeneratedModel exceeding = *scene.inputs.model;
  exceeding.report.findings = cubeModel(40, PrintFinding::Level::blocking).report.findings;
  scene.inputs.model = exceeding;
  scene.update();
  EXPECT_EQ(scene.node("zelto.grid.frame")->material.color, colors.bedOverflow);
  EXPECT_EQ(scene.node("zelto.rulers"), rulers);
}

TEST(ViewportSceneUpdaterTests, theFrameWidthGrowsWithTheBed) {
  struct Case {
    double side;
    double width;
  };
  for (const Case& c : {Case{220, 0.55}, Case{300, 0.75}, Case{100, 0.5}}) {
    Scene scene;
    scene.inputs.bedSize = {c.side, c.side};
    scene.update();
    const SceneNode* frame = scene.node("zelto.grid.frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(*frame->mesh, RenderMesh::frame({-c.side / 2, -c.side / 2}, {c.side / 2, c.side / 2}, c.width)) << c.side;
    EXPECT_FLOAT_EQ(frame->transform.translation.y, -0.0001f);
    const SceneNode* plate = scene.node("zelto.grid.plate");
    ASSERT_NE(plate, nullptr);
    EXPECT_FLOAT_EQ(plate->transform.translation.y, -0.0004f);
    EXPECT_NEAR(extent(*plate->mesh, 0), c.side / 2000, 1e-7);
    EXPECT_NEAR(extent(*plate->mesh, 2), c.side / 2000, 1e-7);
  }
}

// Marks the groups as they are now; a group built again afterwards is a new node without the mark.
// (A freed group's address can come back for its successor, so addresses tell nothing.)
void markGroups(const Scene& scene) {
  for (const char* name : {"zelto.model", "zelto.grid", "zelto.rulers"}) {
    scene.node(name)->add(std::make_unique<SceneNode>("test.kept"));
  }
}

bool kept(const Scene& scene, const char* name) { return scene.node(name)->child("test.kept") != nullptr; }

TEST(ViewportSceneUpdaterTests, appearanceRebuildsBedAndRulersAndUnitOnlyRulers) {
  Scene scene;
  scene.inputs.model = cubeModel(20);
  scene.update();

  markGroups(scene);
  scene.inputs.unit = DisplayUnit::inches;
  scene.update();
  EXPECT_TRUE(kept(scene, "zelto.model"));
  EXPECT_TRUE(kept(scene, "zelto.grid"));
  EXPECT_FALSE(kept(scene, "zelto.rulers"));

  markGroups(scene);
  scene.inputs.appearance = SceneAppearance::dark;
  scene.update();
  EXPECT_TRUE(kept(scene, "zelto.model"));
  EXPECT_FALSE(kept(scene, "zelto.grid"));
  EXPECT_FALSE(kept(scene, "zelto.rulers"));
  EXPECT_EQ(scene.node("zelto.grid.plate")->material.color, colorsFor(SceneAppearance::dark).plate);
  EXPECT_EQ(scene.node("zelto.rulers.ticks")->material.color, colorsFor(SceneAppearance::dark).gridMajor);

  // Pure camera input touches nothing but the root.
  markGroups(scene);
  scene.inputs.zoom = 4;
  scene.inputs.spin = Quaternion::fromAxisAngle({0, 1, 0}, 0.2f);
  scene.update();
  EXPECT_TRUE(kept(scene, "zelto.grid"));
  EXPECT_TRUE(kept(scene, "zelto.rulers"));
  EXPECT_TRUE(kept(scene, "zelto.model"));
}

TEST(ViewportSceneUpdaterTests, aNonFiniteBedOrPartGivesNoBedAndNoRulers) {
  const double infinity = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const auto& size : {std::pair{infinity, 220.0}, std::pair{220.0, nan}}) {
    Scene scene;
    scene.inputs.bedSize = size;
    scene.update();
    EXPECT_EQ(scene.node("zelto.grid"), nullptr);
    EXPECT_EQ(scene.node("zelto.rulers"), nullptr);
  }
  Scene scene;
  scene.update();
  ASSERT_NE(scene.node("zelto.grid"), nullptr);
  GeneratedModel model = cubeModel(20);
  model.bounds.max.x = nan;
  scene.inputs.model = model;
  scene.update();
  EXPECT_EQ(scene.node("zelto.grid"), nullptr);
  EXPECT_EQ(scene.node("zelto.rulers"), nullptr);
}

TEST(ViewportSceneUpdaterTests, markersShowSpheresAndABarBetweenTwoDistinctPoints) {
  struct Case {
    std::vector<ViewportInputs::Point> markers;
    int spheres;
    bool bar;
  };
  const std::vector<Case> cases = {
      {{{1, 2, 3}}, 1, false},
      {{{1, 2, 3}, {1, 2, 3}}, 2, false},
      {{{0, 0, 0}, {10, 0, 0}}, 2, true},
      {{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, 3, false},
      {{{0, 0, std::numeric_limits<double>::quiet_NaN()}, {10, 0, 0}}, 1, false},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    Scene scene;
    scene.inputs.markers = cases[i].markers;
    scene.update();
    const SceneNode* group = scene.node("zelto.measure");
    ASSERT_NE(group, nullptr) << i;
    EXPECT_EQ(countNamed(*group, "zelto.measure.point"), cases[i].spheres) << i;
    const SceneNode* bar = group->child("zelto.measure.bar");
    EXPECT_EQ(bar != nullptr, cases[i].bar) << i;
    if (bar != nullptr) {
      constexpr float radius = 0.0006f;
      EXPECT_NEAR(2 * extent(*bar->mesh, 0), radius * 0.5f, 1e-9);
      EXPECT_NEAR(2 * extent(*bar->mesh, 2), radius * 0.5f, 1e-9);
      EXPECT_NEAR(2 * extent(*bar->mesh, 1), 0.01f, 1e-7);
      EXPECT_EQ(bar->material.color, colorsFor(SceneAppearance::light).measure);
      // Its long axis runs from the first point to the second, centred between them.
      const Vector3f along = bar->transform.rotation.rotate({0, 1, 0});
      EXPECT_NEAR(along.x, 1, 1e-6);
      EXPECT_NEAR(bar->transform.translation.x, 0.005f, 1e-7);
    }
  }

  Scene scene;
  scene.inputs.markers = {{1, 2, 3}};
  scene.update();
  const SceneNode* group = scene.node("zelto.measure");
  scene.inputs.zoom = 2;
  scene.update();
  EXPECT_EQ(scene.node("zelto.measure"), group);
  scene.inputs.markers.clear();
  scene.update();
  EXPECT_EQ(scene.node("zelto.measure"), nullptr);
}

TEST(ViewportSceneUpdaterTests, markerRadiusFollowsThePartsDiagonal) {
  struct Case {
    std::optional<GeneratedModel> model;
    float radius;
  };
  for (const Case& c : {Case{std::nullopt, 0.0006f}, Case{cubeModel(100), 0.0020785f}, Case{cubeModel(10), 0.0006f}}) {
    Scene scene;
    scene.inputs.model = c.model;
    scene.inputs.markers = {{5, -3, 2}};
    scene.update();
    const SceneNode* point = scene.node("zelto.measure.point");
    ASSERT_NE(point, nullptr);
    EXPECT_NEAR(extent(*point->mesh, 1), c.radius, 1e-6);
    EXPECT_NEAR(point->transform.translation.x, 0.005f, 1e-7);
    EXPECT_NEAR(point->transform.translation.y, 0.002f, 1e-7);
    EXPECT_NEAR(point->transform.translation.z, 0.003f, 1e-7);
  }
}

TEST(ViewportSceneUpdaterTests, aBarPointingDownIsAHalfTurnAboutZ) {
  Scene scene;
  scene.inputs.markers = {{0, 0, 0}, {0, 0, -10}};
  scene.update();
  const SceneNode* bar = scene.node("zelto.measure.bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->transform.rotation, (Quaternion{0, 0, 1, 0}));
  EXPECT_NEAR(bar->transform.translation.y, -0.005f, 1e-7);
}

TEST(ViewportSceneUpdaterTests, measuringBuildsThePickingStructureOncePerPart) {
  Scene scene;
  scene.inputs.model = cubeModel(20);
  scene.update();
  EXPECT_EQ(scene.updater.pickingBuilds(), 0);
  EXPECT_FALSE(scene.node("zelto.model")->inputTarget);

  scene.inputs.measuring = true;
  scene.update();
  scene.update();
  EXPECT_EQ(scene.updater.pickingBuilds(), 1);
  EXPECT_TRUE(scene.node("zelto.model")->inputTarget);
  scene.finishPickingBuilds();
  ASSERT_TRUE(scene.node("zelto.model")->picking);

  scene.inputs.measuring = false;
  scene.update();
  EXPECT_FALSE(scene.node("zelto.model")->inputTarget);
  EXPECT_TRUE(scene.node("zelto.model")->picking);
  scene.inputs.measuring = true;
  scene.update();
  EXPECT_EQ(scene.updater.pickingBuilds(), 1);

  scene.inputs.model = cubeModel(30);
  scene.update();
  EXPECT_EQ(scene.updater.pickingBuilds(), 2);
}

TEST(ViewportSceneUpdaterTests, tapsPickOnlyThePartWhileMeasuring) {
  Scene scene;
  scene.inputs.model = cubeModel(20);
  scene.update();
  const Ray down = downOnto(scene, 0.002f, -0.003f);
  const Ray beside = downOnto(scene, 0.05f, 0);

  scene.inputs.measuring = true;
  scene.update();
  EXPECT_FALSE(scene.updater.handleTap(down)) << "nothing before the picking structure is ready";
  scene.finishPickingBuilds();

  scene.inputs.measuring = false;
  scene.update();
  EXPECT_FALSE(scene.updater.handleTap(down));
  scene.inputs.measuring = true;
  scene.update();
  EXPECT_FALSE(scene.updater.handleTap(beside));
  EXPECT_TRUE(scene.picks.empty());
  EXPECT_TRUE(scene.updater.handleTap(down));
  ASSERT_EQ(scene.picks.size(), 1u);
  EXPECT_NEAR(scene.picks[0].first[0], 2, 1e-3);
  EXPECT_NEAR(scene.picks[0].first[1], 3, 1e-3);
  EXPECT_NEAR(scene.picks[0].first[2], 20, 1e-3);
  EXPECT_NEAR(scene.picks[0].second[2], 1, 1e-6);
}

TEST(ViewportSceneUpdaterTests, aLatePickingResultNeverAnswersForAnotherPart) {
  Scene scene;
  scene.inputs.measuring = true;
  scene.inputs.model = cubeModel(20);
  scene.update();
  ASSERT_EQ(scene.buildsStarted.size(), 1u);
  const auto oldMesh = scene.buildsStarted.front();
  scene.buildsStarted.clear();

  scene.inputs.model = cubeModel(30);
  scene.update();
  scene.updater.installPicking(oldMesh, std::make_shared<const MeshBvh>(*oldMesh));
  EXPECT_FALSE(scene.node("zelto.model")->picking);
  EXPECT_FALSE(scene.updater.handleTap(downOnto(scene, 0, 0)));
  scene.finishPickingBuilds();
  EXPECT_TRUE(scene.updater.handleTap(downOnto(scene, 0, 0)));
}

TEST(ViewportSceneUpdaterTests, aRayThroughAFaceOfATurnedZoomedPartPicksItInModelMillimetres) {
  Scene scene;
  scene.inputs.model = cubeModel(20);
  scene.inputs.zoom = 2;
  scene.inputs.spin = Quaternion::fromAxisAngle({0, 1, 0}, 1.5707964f);
  scene.inputs.offset = {0.01f, 0, 0};
  scene.inputs.measuring = true;
  scene.update();
  scene.finishPickingBuilds();

  // Look at the +X face head-on and cast through its projected centre.
  const SceneTransform& root = scene.root().transform;
  const Vector3f faceCentre = root.apply({0.01f, 0.01f, 0});
  const Vector3f faceNormal = root.rotation.rotate({1, 0, 0});
  testing::OrthographicProjector projector;
  projector.camera = *CameraBasis::make(-faceNormal, {0, 1, 0.3f});
  const std::optional<ViewPoint> centre = projector.project(faceCentre);
  ASSERT_TRUE(centre);
  const std::optional<Ray> ray = projector.ray(*centre);
  ASSERT_TRUE(ray);
  ASSERT_TRUE(scene.updater.handleTap(*ray));
  ASSERT_EQ(scene.picks.size(), 1u);
  const auto& [position, normal] = scene.picks.front();
  EXPECT_NEAR(position[0], 10, 1e-3);
  EXPECT_NEAR(position[1], 0, 1e-3);
  EXPECT_NEAR(position[2], 10, 1e-3);
  EXPECT_NEAR(normal[0], 1, 1e-4);
  EXPECT_NEAR(normal[1], 0, 1e-4);
  EXPECT_NEAR(normal[2], 0, 1e-4);
}

TEST(ViewportSceneUpdaterTests, rulerLabelsShareTextsAndSitOnTheirEdges) {
  Scene scene;
  scene.update();
  const SceneNode* rulers = scene.node("zelto.rulers");
  ASSERT_NE(rulers, nullptr);
  ASSERT_NE(rulers->child("zelto.rulers.ticks"), nullptr);
  EXPECT_FLOAT_EQ(rulers->child("zelto.rulers.ticks")->transform.translation.y, -0.0002f);

  std::map<std::string, const SceneText*> texts;
  for (const char* edge : {"front", "back", "left", "right"}) {
    const SceneNode* group = rulers->child(std::string("zelto.rulers.") + edge);
    ASSERT_NE(group, nullptr) << edge;
    ASSERT_EQ(group->children.size(), 23u) << edge;
    std::vector<std::string> shown;
    for (const auto& label : group->children) {
      ASSERT_TRUE(label->text);
      EXPECT_TRUE(label->billboard);
      shown.push_back(label->text->text);
      const auto [entry, inserted] = texts.emplace(label->text->text, label->text.get());
      EXPECT_EQ(entry->second, label->text.get()) << "equal texts share one text resource";
      EXPECT_NEAR(label->text->pointSize, 1.76 / 0.72 * 0.001, 1e-9);
      EXPECT_NEAR(label->transform.translation.y, 0.00088f, 1e-9);
    }
    EXPECT_EQ(shown.front(), "\u2212110");
    EXPECT_EQ(shown[11], "0");
    EXPECT_EQ(shown.back(), "110");
  }
  // The front row sits D = 6.204 mm in front of the bed.
  EXPECT_NEAR(rulers->child("zelto.rulers.front")->children.front()->transform.translation.z, 0.116204f, 1e-6);
  EXPECT_NEAR(rulers->child("zelto.rulers.front")->children.front()->transform.translation.x, -0.110f, 1e-6);

  const auto unit = std::find_if(rulers->children.begin(), rulers->children.end(),
                                 [](const auto& node) { return node->text && node->text->text == "mm"; });
  ASSERT_NE(unit, rulers->children.end());
  EXPECT_NEAR((*unit)->transform.translation.x, 0.119724f, 1e-6);
  EXPECT_NEAR((*unit)->transform.translation.z, 0.116204f, 1e-6);

  scene.inputs.unit = DisplayUnit::inches;
  scene.update();
  const SceneNode* front = scene.node("zelto.rulers.front");
  ASSERT_NE(front, nullptr);
  ASSERT_EQ(front->children.size(), 9u);
  EXPECT_EQ(front->children.front()->text->text, "\u22124");
  EXPECT_NE(scene.node("zelto.rulers")->find("zelto.rulers.label"), nullptr);
}

TEST(ViewportSceneUpdaterTests, rulerEdgesAreToggledOnlyWhenTheirVisibilityChanges) {
  Scene scene;
  scene.update();
  const ModelAxes topView = {Vector3f{1, 0, 0}, Vector3f{0, 1, 0}, Vector3f{0, 0, 1}};
  // Seen from the right at bed height: model X towards the viewer, Z up the screen.
  const ModelAxes fromRight = {Vector3f{0, 0, 1}, Vector3f{1, 0, 0}, Vector3f{0, 1, 0}};
  EXPECT_EQ(scene.updater.updateRulerEdges(scene.root(), topView), 0);
  EXPECT_EQ(scene.updater.updateRulerEdges(scene.root(), fromRight), 3);
  EXPECT_FALSE(scene.node("zelto.rulers.front")->enabled);
  EXPECT_FALSE(scene.node("zelto.rulers.back")->enabled);
  EXPECT_FALSE(scene.node("zelto.rulers.left")->enabled);
  EXPECT_TRUE(scene.node("zelto.rulers.right")->enabled);
  EXPECT_EQ(scene.updater.updateRulerEdges(scene.root(), fromRight), 0);
  EXPECT_EQ(scene.updater.updateRulerEdges(scene.root(), topView), 3);
}

TEST(ViewportSceneUpdaterTests, resettingTheSceneDropsTheTreeAndItsTarget) {
  Scene scene;
  scene.inputs.model = cubeModel(20);
  scene.update(0);
  scene.updater.resetScene();
  EXPECT_EQ(scene.node("zelto.model"), nullptr);
  EXPECT_FALSE(scene.root().sceneTarget);
  scene.inputs.orientationSerial += 1;
  scene.inputs.spin = Quaternion::fromAxisAngle({0, 1, 0}, 1);
  scene.update(1);
  EXPECT_FALSE(scene.root().animation) << "the first update of a fresh scene never animates";
  EXPECT_NE(scene.node("zelto.model"), nullptr);
}

TEST(ViewportSceneUpdaterTests, labelTextsUseTheMinusSignAndNoSignForZero) {
  EXPECT_EQ(rulerLabelText(0), "0");
  EXPECT_EQ(rulerLabelText(-4), "\u22124");
  EXPECT_EQ(rulerLabelText(110), "110");
}

}  // namespace zelto::viewportSceneUpdaterTests
