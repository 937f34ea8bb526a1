#include "ZeltoApp/Viewport/Scene/SceneNode.hpp"

#include <algorithm>

namespace zelto {

SceneNode* SceneNode::child(std::string_view childName) const {
  for (const auto& node : children) {
    if (node->name == childName) {
      return node.get();
    }
  }
  return nullptr;
}

SceneNode* SceneNode::find(std::string_view nodeName) const {
  for (const auto& node : children) {
    if (node->name == nodeName) {
      return node.get();
    }
    if (SceneNode* below = node->find(nodeName)) {
      return below;
    }
  }
  return nullptr;
}

SceneNode& SceneNode::add(std::unique_ptr<SceneNode> node) {
  children.push_back(std::move(node));
  return *children.back();
}

bool SceneNode::remove(std::string_view childName) {
  const auto found = std::find_if(children.begin(), children.end(),
                                  [&](const std::unique_ptr<SceneNode>& node) { return node->name == childName; });
  if (found == children.end()) {
    return false;
  }
  children.erase(found);
  return true;
}

void SceneNode::stopAnimations() {
  animation.reset();
  for (const auto& node : children) {
    node->stopAnimations();
  }
}

bool SceneNode::advanceAnimations(double now) {
  bool running = false;
  if (animation) {
    transform = animation->valueAt(now);
    if (animation->isFinishedAt(now)) {
      animation.reset();
    } else {
      running = true;
    }
  }
  for (const auto& node : children) {
    running = node->advanceAnimations(now) || running;
  }
  return running;
}

}  // namespace zelto
