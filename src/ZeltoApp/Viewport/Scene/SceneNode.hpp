#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QUuid>

#include "ZeltoApp/Core/RenderMesh.hpp"
#include "ZeltoApp/Viewport/Quaternion.hpp"
#include "ZeltoApp/Viewport/Scene/TransformAnimation.hpp"

namespace zelto {

class MeshBvh;

// Red, green, blue and alpha, each 0…1.
using Rgba = std::array<float, 4>;

struct SceneMaterial {
  Rgba color{1, 1, 1, 1};
  // Lit surfaces take the directional light (the part); unlit ones show their colour as it is.
  bool lit = false;
  float roughness = 1;
  // The mesh closes on itself, wound outward: its back faces always lie behind front faces of the
  // same mesh and need not be drawn. Open meshes are seen from both sides.
  bool cullsBackFaces = false;

  friend bool operator==(const SceneMaterial&, const SceneMaterial&) = default;
};

// A text drawn on a quad that faces the viewer, `pointSize` in scene metres.
struct SceneText {
  std::string text;
  float pointSize = 0;
};

// The part shown by a node: the id of the generated model it was built from.
struct ModelIdentity {
  QUuid id;
};

// What a group was built from; the group is rebuilt only when this text changes.
struct GridIdentity {
  std::string key;
};

// The root's last target transform and the orientation request count it was computed with.
struct SceneTarget {
  SceneTransform transform;
  long long serial = 0;
};

// One entity of the viewport's scene: a transform relative to its parent, an optional mesh with its
// material or a text, and the records the update step reads to decide what to rebuild.
struct SceneNode {
  std::string name;
  SceneTransform transform;
  bool enabled = true;
  std::shared_ptr<const RenderMesh> mesh;
  SceneMaterial material;
  std::shared_ptr<const SceneText> text;
  bool billboard = false;
  std::optional<ModelIdentity> modelIdentity;
  std::optional<GridIdentity> gridIdentity;
  std::optional<SceneTarget> sceneTarget;
  bool inputTarget = false;
  std::shared_ptr<const MeshBvh> picking;
  std::optional<TransformAnimation> animation;
  std::vector<std::unique_ptr<SceneNode>> children;

  explicit SceneNode(std::string nodeName = {}) : name(std::move(nodeName)) {}

  // The direct child of that name.
  SceneNode* child(std::string_view childName) const;
  // The first node of that name below this one, depth first.
  SceneNode* find(std::string_view nodeName) const;
  SceneNode& add(std::unique_ptr<SceneNode> node);
  // Removes the direct child of that name; false when there is none.
  bool remove(std::string_view childName);
  // Stops the animations of this node and of everything below it, leaving transforms where they are.
  void stopAnimations();
  // Moves every running animation to `now`; true while any is still running.
  bool advanceAnimations(double now);
};

}  // namespace zelto
