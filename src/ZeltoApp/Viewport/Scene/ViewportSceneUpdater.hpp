#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ZeltoApp/Core/DisplayUnit.hpp"
#include "ZeltoApp/Core/GeneratedModel.hpp"
#include "ZeltoApp/Core/ViewMode.hpp"
#include "ZeltoApp/Viewport/OrientationTracker.hpp"
#include "ZeltoApp/Viewport/PrintBed.hpp"
#include "ZeltoApp/Viewport/Scene/SceneNode.hpp"

namespace zelto {

enum class SceneAppearance { light, dark };

// The viewport's colours for one appearance.
struct ViewportColors {
  Rgba model{0.6f, 0.6f, 0.6f, 1};
  Rgba plate{0.9f, 0.9f, 0.9f, 1};
  Rgba gridMinor{0.7f, 0.7f, 0.7f, 1};
  Rgba gridMajor{0.5f, 0.5f, 0.5f, 1};
  Rgba bedOverflow{1, 0.23f, 0.19f, 1};
  Rgba bedWarning{1, 0.58f, 0, 1};
  Rgba measure{0, 0.48f, 1, 1};
};

// Everything the viewport shows, as the workspace view hands it over.
struct ViewportInputs {
  using Point = std::array<double, 3>;

  std::optional<GeneratedModel> model;
  bool showsGrid = true;
  Millimeters gridPitch = 10;
  std::pair<double, double> bedSize{220, 220};
  ViewMode viewMode = ViewMode::perspective;
  bool measuring = false;
  std::vector<Point> markers;
  // Receives a picked point of the part and the face normal there, model millimetres.
  std::function<void(const Point& position, const Point& normal)> onPick;
  float zoom = 1;
  Quaternion spin = Quaternion::identity();
  Vector3f offset;
  DisplayUnit unit = DisplayUnit::millimeters;
  long long orientationSerial = 0;
  bool reducesMotion = false;
  SceneAppearance appearance = SceneAppearance::light;
};

// Builds and updates the viewport's scene tree from its inputs. Every group records what it was built
// from, so an update rebuilds only what changed: pure camera input moves the root and nothing else.
class ViewportSceneUpdater {
 public:
  static constexpr double animationDuration = 0.35;
  static constexpr float swellScale = 0.94f;
  static constexpr float plateHeight = -0.0004f;
  static constexpr float gridLineHeight = -0.0002f;
  static constexpr float frameHeight = -0.0001f;
  static constexpr float tickHeight = -0.0002f;
  // Where the light comes from, fixed in the world while the part turns.
  static constexpr Vector3f lightPosition{0.4f, 1, 0.6f};
  static constexpr float lightIntensity = 2500;

  using ColorResolver = std::function<ViewportColors(SceneAppearance)>;
  // Starts building the picking structure of a mesh elsewhere; the result comes back through
  // `installPicking`, on the thread that runs the updater.
  using PickingBuilder = std::function<void(std::shared_ptr<const RenderMesh>)>;

  ViewportSceneUpdater(ColorResolver colors, PickingBuilder buildPicking);

  // The top level: the root "zelto.root" and the light "zelto.light".
  const SceneNode& content() const { return content_; }
  SceneNode* root() const { return content_.child("zelto.root"); }
  const ViewportInputs& inputs() const { return inputs_; }

  // Builds the top level once.
  void makeScene();
  // Drops the whole tree and its stored target and builds it anew.
  void resetScene();

  // Brings the scene up to date with `inputs`; `now` is the steady clock in seconds.
  void updateScene(const ViewportInputs& inputs, double now);
  void updateModel(SceneNode& root, bool animated, double now);
  void updateGrid(SceneNode& root, SceneAppearance appearance, const std::optional<PrintBed>& bed);
  void updateRulers(SceneNode& root, SceneAppearance appearance, const std::optional<PrintBed>& bed);
  void updateMeasuring(SceneNode& root);
  void updateMarkers(SceneNode& root);
  // Shows the labels of the ruler edges that face the viewer; returns how many edges changed state.
  int updateRulerEdges(SceneNode& root, const ModelAxes& axes);

  // Moves running animations to `now`; true while any still runs.
  bool advanceAnimations(double now) { return content_.advanceAnimations(now); }

  // Takes a finished picking structure for the mesh it was built from.
  void installPicking(const std::shared_ptr<const RenderMesh>& mesh, std::shared_ptr<const MeshBvh> picking);
  // While measuring, picks the part along a world ray and calls `onPick`; true when it did.
  bool handleTap(const Ray& worldRay);

  // Counts the times the root became the orbit target: once per part appearing in an empty scene.
  int orbitTargetChanges() const { return orbitTargetChanges_; }
  // The number of picking builds started.
  int pickingBuilds() const { return pickingBuilds_; }

  // The world transform of a node of the tree, or none when it is not in it.
  std::optional<SceneTransform> worldTransform(const SceneNode& node) const;

 private:
  struct PickingEntry {
    std::weak_ptr<const RenderMesh> mesh;
    std::shared_ptr<const MeshBvh> picking;
  };

  ColorResolver colors_;
  PickingBuilder buildPicking_;
  SceneNode content_;
  ViewportInputs inputs_;
  std::map<const RenderMesh*, PickingEntry> pickings_;
  std::map<const RenderMesh*, std::weak_ptr<const RenderMesh>> pendingPickings_;
  int orbitTargetChanges_ = 0;
  int pickingBuilds_ = 0;
};

// The text of a ruler label: the integer for the current locale, U+2212 before a negative one.
std::string rulerLabelText(long long value);

}  // namespace zelto
