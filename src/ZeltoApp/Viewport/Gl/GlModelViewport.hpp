#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QMatrix4x4>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>
#include <QOpenGLWidget>
#include <QPointer>
#include <QUuid>

#include "ZeltoApp/Viewport/Gl/GlMeshCache.hpp"
#include "ZeltoApp/Viewport/Gl/LabelTextures.hpp"
#include "ZeltoApp/Viewport/Gl/OrbitController.hpp"
#include "ZeltoApp/Viewport/Gl/ViewportAction.hpp"
#include "ZeltoApp/Viewport/Scene/ViewportSceneUpdater.hpp"

namespace zelto {

class ViewportOrientation;

// The 3D view of the workspace: the part standing on the printer's bed with its grid, frame, rulers
// and measuring markers, drawn with OpenGL 3.3 core. It renders on demand, while input or an
// animation runs. A left drag orbits the scene's camera; a click picks the part while measuring.
class GlModelViewport : public QOpenGLWidget {
  Q_OBJECT

 public:
  // A press and release closer than this many pixels is a click, not a drag.
  static constexpr double clickTolerance = 3;

  explicit GlModelViewport(QWidget* parent = nullptr);
  ~GlModelViewport() override;

  // Brings the scene up to date with the workspace's values (the appearance comes from the widget).
  void setInputs(ViewportInputs inputs);
  const ViewportInputs& inputs() const { return inputs_; }
  // Receives the scene camera's frame after every painted frame; the viewport does not own it.
  void setOrientation(ViewportOrientation* orientation);
  // A fresh scene: the tree, its stored target and the orbit pose are dropped and rebuilt from the
  // inputs. The GPU copies of unchanged meshes stay.
  void resetScene();

  const ViewportSceneUpdater& scene() const { return updater_; }
  const OrbitController& orbit() const { return orbit_; }
  SceneAppearance appearance() const { return appearance_; }
  // Meshes uploaded to the GPU so far.
  int meshUploads() const { return meshes_.uploads(); }
  // Whether taps on the current part can be answered.
  bool isPickingReady() const;

  // Where a model point (millimetres) appears in the widget, from the last painted frame.
  std::optional<QPointF> projectModelPoint(const std::array<double, 3>& model) const;
  // The ruler's label quads of the last painted frame that were drawn, with their screen boxes.
  struct DrawnLabel {
    std::string text;
    QRectF box;
  };
  const std::vector<DrawnLabel>& drawnLabels() const { return drawnLabels_; }

  // What a screen reader says of the part: its spoken size, empty without a part.
  QString accessibleValue() const;
  // The named commands screen readers offer on the view, in this order; the host decides them.
  void setAccessibleActions(std::vector<ViewportAction> actions) { accessibleActions_ = std::move(actions); }
  const std::vector<ViewportAction>& accessibleActions() const { return accessibleActions_; }

 protected:
  void initializeGL() override;
  void resizeGL(int width, int height) override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct FrameMatrices {
    QMatrix4x4 view;
    QMatrix4x4 projection;
    QRect viewport;
  };

  void applyInputs();
  void scheduleFrame();
  void buildPicking(std::shared_ptr<const RenderMesh> mesh);
  FrameMatrices frameMatrices() const;
  void drawNode(const SceneNode& node, const SceneTransform& parent, const FrameMatrices& frame);
  void drawLabels(const FrameMatrices& frame);
  void trackOrientation(const FrameMatrices& frame);
  void readAppearance();
  // Frees everything uploaded to the current context.
  void releaseGlResources();

  ViewportSceneUpdater updater_;
  ViewportInputs inputs_;
  OrbitController orbit_;
  bool orbitFitted_ = false;
  int orbitTargetChanges_ = 0;
  SceneAppearance appearance_ = SceneAppearance::light;
  QPointer<ViewportOrientation> orientation_;

  GlMeshCache meshes_;
  LabelTextures labels_;
  std::unique_ptr<QOpenGLShaderProgram> litProgram_;
  std::unique_ptr<QOpenGLShaderProgram> unlitProgram_;
  // The surface program in use while a frame draws its meshes.
  QOpenGLShaderProgram* boundProgram_ = nullptr;
  std::unique_ptr<QOpenGLShaderProgram> labelProgram_;
  QOpenGLVertexArrayObject labelQuad_;
  bool glReady_ = false;
  // Where each program's uniforms live, found once the programs are linked.
  struct LitUniforms {
    int modelMatrix = -1;
    int viewProjection = -1;
    int normalMatrix = -1;
    int color = -1;
    int shininess = -1;
    int towardsLight = -1;
    int lightScale = -1;
    int eye = -1;
  };
  struct UnlitUniforms {
    int modelMatrix = -1;
    int viewProjection = -1;
    int color = -1;
  };
  struct LabelUniforms {
    int viewProjection = -1;
    int centre = -1;
    int halfRight = -1;
    int halfUp = -1;
    int color = -1;
    int glyphs = -1;
  };
  LitUniforms litUniforms_;
  UnlitUniforms unlitUniforms_;
  LabelUniforms labelUniforms_;

  struct PendingLabel {
    const SceneNode* node;
    Vector3f centre;
    float scale;
  };
  std::vector<PendingLabel> pendingLabels_;
  std::vector<DrawnLabel> drawnLabels_;
  std::optional<FrameMatrices> lastFrame_;
  // The part the last painted frame showed, for the latency trace.
  std::optional<QUuid> paintedPart_;

  std::optional<QPointF> pressPosition_;
  QPointF lastPosition_;
  bool dragging_ = false;
  std::vector<ViewportAction> accessibleActions_;
};

}  // namespace zelto
