#include "ZeltoApp/Viewport/Scene/ViewportSceneUpdater.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <QLocale>

#include "ZeltoApp/Core/SceneMapping.hpp"
#include "ZeltoApp/Viewport/CameraMath.hpp"
#include "ZeltoApp/Viewport/PlateRuler.hpp"
#include "ZeltoApp/Viewport/Scene/MeshBvh.hpp"
#include "ZeltoApp/Viewport/Scene/SceneShapes.hpp"

namespace zelto {
namespace {

constexpr const char* rootName = "zelto.root";
constexpr const char* modelName = "zelto.model";
constexpr const char* gridName = "zelto.grid";
constexpr const char* rulersName = "zelto.rulers";
constexpr const char* measureName = "zelto.measure";

std::string keyNumberText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

std::string appearanceKeyText(SceneAppearance appearance) {
  return appearance == SceneAppearance::dark ? "dark" : "light";
}

std::string bedKeyText(const PrintBed& bed) {
  return keyNumberText(bed.minimum.first) + "-" + keyNumberText(bed.minimum.second) + "-" +
         keyNumberText(bed.maximum.first) + "-" + keyNumberText(bed.maximum.second);
}

std::optional<PrintFinding::Level> bedOverflowLevel(const std::optional<GeneratedModel>& model) {
  if (!model) {
    return std::nullopt;
  }
  for (const PrintFinding& finding : model->report.findings) {
    if (finding.kind == PrintFinding::Kind::exceedsBed) {
      return finding.level;
    }
  }
  return std::nullopt;
}

bool isFiniteBox(const BoundingBox& box) {
  return std::isfinite(box.min.x.value) && std::isfinite(box.min.y.value) && std::isfinite(box.min.z.value) &&
         std::isfinite(box.max.x.value) && std::isfinite(box.max.y.value) && std::isfinite(box.max.z.value);
}

// A node showing `mesh` unlit in `color`, or none for a mesh the viewport cannot draw.
std::unique_ptr<SceneNode> unlitMeshNode(std::string name, RenderMesh mesh, Rgba color, Vector3f translation) {
  if (mesh.isEmpty()) {
    return nullptr;
  }
  auto node = std::make_unique<SceneNode>(std::move(name));
  node->mesh = std::make_shared<const RenderMesh>(std::move(mesh));
  node->material = {color, false, 1};
  node->transform.translation = translation;
  return node;
}

Vector3f sceneVector(const std::array<float, 3>& p) { return {p[0], p[1], p[2]}; }

bool composePathTo(const SceneNode& from, const SceneNode& target, SceneTransform above, SceneTransform& result) {
  for (const auto& child : from.children) {
    const SceneTransform here = above * child->transform;
    if (child.get() == &target) {
      result = here;
      return true;
    }
    if (composePathTo(*child, target, here, result)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string rulerLabelText(long long value) {
  const qulonglong magnitude = value < 0 ? 0ULL - static_cast<qulonglong>(value) : static_cast<qulonglong>(value);
  const std::string digits = QLocale().toString(magnitude).toStdString();
  return value < 0 ? "\u2212" + digits : digits;
}

ViewportSceneUpdater::ViewportSceneUpdater(ColorResolver colors, PickingBuilder buildPicking)
    : colors_(std::move(colors)), buildPicking_(std::move(buildPicking)) {}

void ViewportSceneUpdater::makeScene() {
  if (root() != nullptr) {
    return;
  }
  content_.add(std::make_unique<SceneNode>(rootName));
  auto light = std::make_unique<SceneNode>("zelto.light");
  light->transform.translation = lightPosition;
  content_.add(std::move(light));
}

void ViewportSceneUpdater::resetScene() {
  content_.children.clear();
  makeScene();
}

void ViewportSceneUpdater::updateScene(const ViewportInputs& inputs, double now) {
  inputs_ = inputs;
  SceneNode* rootNode = root();
  if (rootNode == nullptr) {
    return;
  }
  SceneNode& root = *rootNode;

  const Quaternion base =
      inputs.viewMode == ViewMode::top ? ViewportCameraState::topBase() : ViewportCameraState::perspectiveBase();
  const SceneTransform target{{inputs.zoom, inputs.zoom, inputs.zoom}, inputs.spin * base, inputs.offset};
  const std::optional<SceneTarget> stored = root.sceneTarget;
  if (!stored || stored->transform != target || stored->serial != inputs.orientationSerial) {
    root.sceneTarget = SceneTarget{target, inputs.orientationSerial};
    if (!stored || inputs.reducesMotion || stored->serial == inputs.orientationSerial) {
      // Continuous input applies at once, cutting short a turn to a side.
      root.stopAnimations();
      root.transform = target;
    } else {
      root.animation = TransformAnimation{root.transform, target, now, animationDuration, TimingCurve::easeInOut};
    }
  }

  const bool hadModel = root.child(modelName) != nullptr;
  updateModel(root, !inputs.reducesMotion, now);

  std::optional<PrintBed> bed;
  const bool bedFinite = std::isfinite(inputs.bedSize.first) && std::isfinite(inputs.bedSize.second);
  if (bedFinite && (!inputs.model || isFiniteBox(inputs.model->bounds))) {
    bed = PrintBed(inputs.bedSize.first, inputs.bedSize.second,
                   inputs.model ? std::optional<BoundingBox>(inputs.model->bounds) : std::nullopt);
  }
  updateGrid(root, inputs.appearance, bed);
  updateRulers(root, inputs.appearance, bed);
  updateMeasuring(root);
  updateMarkers(root);

  if (!hadModel && inputs.model) {
    ++orbitTargetChanges_;
  }
}

void ViewportSceneUpdater::updateModel(SceneNode& root, bool animated, double now) {
  if (!inputs_.model) {
    root.remove(modelName);
    return;
  }
  const GeneratedModel& model = *inputs_.model;
  const SceneNode* existing = root.child(modelName);
  if (existing != nullptr && existing->modelIdentity && existing->modelIdentity->id == model.id) {
    return;
  }
  // A part the viewport cannot draw leaves the previous one in place.
  if (!model.render || model.render->isEmpty()) {
    return;
  }
  auto node = std::make_unique<SceneNode>(modelName);
  node->mesh = model.render;
  node->material = {colors_(inputs_.appearance).model, true, 0.55f, model.isManifold};
  node->modelIdentity = ModelIdentity{model.id};
  if (model.animated && animated) {
    // A short swell marks a new result.
    node->transform.scale = {swellScale, swellScale, swellScale};
    SceneTransform settled = node->transform;
    settled.scale = {1, 1, 1};
    node->animation = TransformAnimation{node->transform, settled, now, animationDuration, TimingCurve::easeOut};
  }
  root.remove(modelName);
  root.add(std::move(node));
}

void ViewportSceneUpdater::updateGrid(SceneNode& root, SceneAppearance appearance, const std::optional<PrintBed>& bed) {
  if (!bed) {
    root.remove(gridName);
    return;
  }
  const std::optional<PrintFinding::Level> level = bedOverflowLevel(inputs_.model);
  const std::string levelText = level ? std::to_string(static_cast<int>(*level)) : "none";
  const std::string key = keyNumberText(inputs_.gridPitch.value) + "-" + bedKeyText(*bed) + "-" + levelText + "-" +
                          appearanceKeyText(appearance);
  if (SceneNode* existing = root.child(gridName)) {
    existing->enabled = inputs_.showsGrid;
    if (existing->gridIdentity && existing->gridIdentity->key == key) {
      return;
    }
    root.remove(gridName);
  }

  const ViewportColors colors = colors_(appearance);
  const std::array<double, 2> minimum{bed->minimum.first, bed->minimum.second};
  const std::array<double, 2> maximum{bed->maximum.first, bed->maximum.second};
  const double width = maximum[0] - minimum[0];
  const double depth = maximum[1] - minimum[1];
  auto group = std::make_unique<SceneNode>(gridName);
  group->gridIdentity = GridIdentity{key};

  if (width > 0 && depth > 0) {
    const auto halfWidth = static_cast<float>(width / 2), halfDepth = static_cast<float>(depth / 2);
    RenderMesh plate(std::vector<RenderMesh::Quad>{
        {{{-halfWidth, -halfDepth}, {halfWidth, -halfDepth}, {halfWidth, halfDepth}, {-halfWidth, halfDepth}}}});
    const std::array<float, 3> centre = SceneMapping::scenePoint(std::array<float, 2>{
        static_cast<float>((minimum[0] + maximum[0]) / 2), static_cast<float>((minimum[1] + maximum[1]) / 2)});
    if (auto node =
            unlitMeshNode("zelto.grid.plate", std::move(plate), colors.plate, {centre[0], plateHeight, centre[2]})) {
      group->add(std::move(node));
    }
  }
  const double pitch = inputs_.gridPitch.value;
  if (auto node = unlitMeshNode("zelto.grid.lines", RenderMesh::gridLines(pitch, minimum, maximum, pitch / 60),
                                colors.gridMinor, {0, gridLineHeight, 0})) {
    group->add(std::move(node));
  }
  Rgba frameColor = colors.gridMajor;
  if (level) {
    frameColor = *level == PrintFinding::Level::blocking ? colors.bedOverflow : colors.bedWarning;
  }
  const double frameWidth = std::max(0.0025 * std::max(width, depth), 0.5);
  if (auto node = unlitMeshNode("zelto.grid.frame", RenderMesh::frame(minimum, maximum, frameWidth), frameColor,
                                {0, frameHeight, 0})) {
    group->add(std::move(node));
  }
  group->enabled = inputs_.showsGrid;
  root.add(std::move(group));
}

void ViewportSceneUpdater::updateRulers(SceneNode& root, SceneAppearance appearance,
                                        const std::optional<PrintBed>& bed) {
  if (!bed) {
    root.remove(rulersName);
    return;
  }
  const std::string key =
      bedKeyText(*bed) + "-" + std::string(rawValue(inputs_.unit)) + "-" + appearanceKeyText(appearance);
  if (SceneNode* existing = root.child(rulersName)) {
    existing->enabled = inputs_.showsGrid;
    if (existing->gridIdentity && existing->gridIdentity->key == key) {
      return;
    }
    root.remove(rulersName);
  }

  const PlateRuler ruler({bed->minimum.first, bed->minimum.second}, {bed->maximum.first, bed->maximum.second},
                         inputs_.unit);
  const Rgba color = colors_(appearance).gridMajor;
  auto group = std::make_unique<SceneNode>(rulersName);
  group->gridIdentity = GridIdentity{key};
  if (auto ticks = unlitMeshNode("zelto.rulers.ticks", RenderMesh(ruler.tickQuads()), color, {0, tickHeight, 0})) {
    group->add(std::move(ticks));
  }

  const double textHeight = ruler.measures().textHeight;
  const auto pointSize = static_cast<float>(textHeight / 0.72 * 0.001);
  std::map<std::string, std::shared_ptr<const SceneText>> texts;
  const auto labelNode = [&](const std::string& text, PlanePoint position) {
    std::shared_ptr<const SceneText>& shared = texts[text];
    if (!shared) {
      shared = std::make_shared<const SceneText>(SceneText{text, pointSize});
    }
    auto node = std::make_unique<SceneNode>("zelto.rulers.label");
    node->text = shared;
    node->billboard = true;
    node->material = {color, false, 1};
    node->transform.translation = {static_cast<float>(0.001 * position.x), static_cast<float>(0.0005 * textHeight),
                                   static_cast<float>(-0.001 * position.y)};
    return node;
  };

  std::map<PlateRuler::Edge, SceneNode*> edges;
  for (PlateRuler::Edge edge : PlateRuler::allEdges) {
    edges[edge] = &group->add(std::make_unique<SceneNode>(std::string(rulersName) + "." + std::string(rawValue(edge))));
  }
  for (const PlateRuler::Label& label : ruler.labels()) {
    edges[label.edge]->add(labelNode(rulerLabelText(label.value), label.position));
  }
  if (const std::optional<PlanePoint> unitPosition = ruler.unitLabelPosition(); unitPosition && ruler.isDrawable()) {
    group->add(labelNode(inputs_.unit == DisplayUnit::inches ? "in" : "mm", *unitPosition));
  }
  group->enabled = inputs_.showsGrid;
  root.add(std::move(group));
}

void ViewportSceneUpdater::updateMeasuring(SceneNode& root) {
  SceneNode* part = root.child(modelName);
  if (part == nullptr || !part->mesh) {
    return;
  }
  if (!inputs_.measuring) {
    part->inputTarget = false;
    return;
  }
  part->inputTarget = true;
  if (part->picking) {
    return;
  }
  const RenderMesh* key = part->mesh.get();
  if (const auto found = pickings_.find(key); found != pickings_.end() && !found->second.mesh.expired()) {
    part->picking = found->second.picking;
    return;
  }
  if (const auto pending = pendingPickings_.find(key); pending != pendingPickings_.end()) {
    if (!pending->second.expired()) {
      return;
    }
  }
  pendingPickings_[key] = part->mesh;
  ++pickingBuilds_;
  if (buildPicking_) {
    buildPicking_(part->mesh);
  }
}

void ViewportSceneUpdater::installPicking(const std::shared_ptr<const RenderMesh>& mesh,
                                          std::shared_ptr<const MeshBvh> picking) {
  if (!mesh) {
    return;
  }
  pendingPickings_.erase(mesh.get());
  std::erase_if(pickings_, [](const auto& entry) { return entry.second.mesh.expired(); });
  if (!picking) {
    return;
  }
  // Kept with the mesh it was built from: a late result never answers taps on another part.
  pickings_[mesh.get()] = PickingEntry{mesh, picking};
  SceneNode* rootNode = root();
  SceneNode* part = rootNode != nullptr ? rootNode->child(modelName) : nullptr;
  if (part != nullptr && part->mesh == mesh) {
    part->picking = std::move(picking);
  }
}

void ViewportSceneUpdater::updateMarkers(SceneNode& root) {
  std::vector<Vector3f> points;
  std::string key;
  for (const ViewportInputs::Point& marker : inputs_.markers) {
    if (!key.empty()) {
      key += ";";
    }
    key += keyNumberText(marker[0]) + "," + keyNumberText(marker[1]) + "," + keyNumberText(marker[2]);
    if (std::isfinite(marker[0]) && std::isfinite(marker[1]) && std::isfinite(marker[2])) {
      points.push_back(sceneVector(SceneMapping::scenePoint(std::array<float, 3>{
          static_cast<float>(marker[0]), static_cast<float>(marker[1]), static_cast<float>(marker[2])})));
    }
  }
  if (SceneNode* existing = root.child(measureName)) {
    if (existing->gridIdentity && existing->gridIdentity->key == key) {
      return;
    }
    root.remove(measureName);
  }
  if (inputs_.markers.empty()) {
    return;
  }

  float radius = 0.0006f;
  if (inputs_.model && isFiniteBox(inputs_.model->bounds)) {
    const Vector3D size = inputs_.model->bounds.size();
    const double diagonal =
        std::sqrt(size.x.value * size.x.value + size.y.value * size.y.value + size.z.value * size.z.value);
    radius = static_cast<float>(std::max(0.012 * diagonal, 0.6) * 0.001);
  }
  const Rgba color = colors_(inputs_.appearance).measure;
  auto group = std::make_unique<SceneNode>(measureName);
  group->gridIdentity = GridIdentity{key};
  const auto sphere = std::make_shared<const RenderMesh>(SceneShapes::sphere(radius));
  for (const Vector3f& point : points) {
    auto node = std::make_unique<SceneNode>("zelto.measure.point");
    node->mesh = sphere;
    node->material = {color, false, 1};
    node->transform.translation = point;
    group->add(std::move(node));
  }
  if (points.size() == 2) {
    const Vector3f span = points[1] - points[0];
    const float length = span.length();
    if (length > 0 && std::isfinite(length)) {
      const Vector3f direction = span * (1 / length);
      // The shortest rotation from +y to the direction: half-way quaternion.
      const Vector3f up{0, 1, 0};
      const Vector3f sum = up + direction;
      Quaternion rotation{0, 0, 1, 0};
      if (sum.dot(sum) / 4 > std::ldexp(1.0f, -46)) {
        const Vector3f half = sum * (1 / sum.length());
        const Vector3f axis = up.cross(half);
        rotation = Quaternion{axis.x, axis.y, axis.z, up.dot(half)}.normalized();
      }
      auto bar = std::make_unique<SceneNode>("zelto.measure.bar");
      bar->mesh = std::make_shared<const RenderMesh>(SceneShapes::box(radius * 0.5f, length, radius * 0.5f));
      bar->material = {color, false, 1};
      bar->transform.rotation = rotation;
      bar->transform.translation = (points[0] + points[1]) * 0.5f;
      group->add(std::move(bar));
    }
  }
  root.add(std::move(group));
}

int ViewportSceneUpdater::updateRulerEdges(SceneNode& root, const ModelAxes& axes) {
  const std::set<PlateRuler::Edge> visible = PlateRuler::visibleEdges(axes);
  int changes = 0;
  for (PlateRuler::Edge edge : PlateRuler::allEdges) {
    SceneNode* group = root.find(std::string(rulersName) + "." + std::string(rawValue(edge)));
    const bool shown = visible.contains(edge);
    if (group != nullptr && group->enabled != shown) {
      group->enabled = shown;
      ++changes;
    }
  }
  return changes;
}

bool ViewportSceneUpdater::handleTap(const Ray& worldRay) {
  if (!inputs_.measuring) {
    return false;
  }
  const SceneNode* rootNode = root();
  const SceneNode* part = rootNode != nullptr ? rootNode->child(modelName) : nullptr;
  if (part == nullptr || !part->picking) {
    return false;
  }
  const std::optional<SceneTransform> world = worldTransform(*part);
  if (!world) {
    return false;
  }
  const std::optional<MeshHit> hit = part->picking->intersect(world->applyInverse(worldRay.origin),
                                                              world->applyInverseToDirection(worldRay.direction));
  if (!hit) {
    return false;
  }
  if (inputs_.onPick) {
    const Vector3f p = hit->position;
    const Vector3f n = hit->normal;
    inputs_.onPick({1000.0 * p.x, -1000.0 * p.z, 1000.0 * p.y}, {n.x, -n.z, n.y});
  }
  return true;
}

std::optional<SceneTransform> ViewportSceneUpdater::worldTransform(const SceneNode& node) const {
  SceneTransform result;
  if (composePathTo(content_, node, SceneTransform{}, result)) {
    return result;
  }
  return std::nullopt;
}

}  // namespace zelto
