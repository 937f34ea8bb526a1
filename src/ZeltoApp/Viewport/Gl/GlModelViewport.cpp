#include "ZeltoApp/Viewport/Gl/GlModelViewport.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <QAccessible>
#include <QEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QQuaternion>
#include <QSurfaceFormat>
#include <QtConcurrent/QtConcurrentRun>

#include "ZeltoApp/Core/LatencyTrace.hpp"
#include "ZeltoApp/Core/SceneMapping.hpp"
#include "ZeltoApp/Core/ValueTexts.hpp"
#include "ZeltoApp/Viewport/Gl/ViewportAccessibility.hpp"
#include "ZeltoApp/Viewport/Scene/MeshBvh.hpp"
#include "ZeltoApp/Viewport/ViewportOrientation.hpp"
#include "ZeltoDesignSystem/Palette.hpp"

namespace zelto {
namespace {

constexpr float viewportFieldOfView = 35;
// The light's intensity is the scale of its diffuse term, relative to this reference.
constexpr float referenceLightIntensity = 2500;

// Lambert with a Blinn highlight whose sharpness stands for the material's roughness. Facets are
// flat, so the shade is worked out once per vertex and held over the triangle, which keeps software
// renderers fast on parts of hundreds of thousands of triangles. Lit and unlit surfaces have programs
// of their own: a software renderer runs a shader's branches on every vertex, taken or not.
const char* const litVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 modelMatrix;
uniform mat4 viewProjection;
uniform mat3 normalMatrix;
uniform vec4 color;
uniform float shininess;
uniform vec3 towardsLight;
uniform float lightScale;
uniform vec3 eye;
flat out vec4 shade;
void main() {
  vec4 world = modelMatrix * vec4(position, 1.0);
  gl_Position = viewProjection * world;
  vec3 n = normalize(normalMatrix * normal);
  vec3 v = normalize(eye - world.xyz);
  if (dot(n, v) < 0.0) {
    n = -n;
  }
  float diffuse = max(dot(n, towardsLight), 0.0) * lightScale;
  vec3 h = normalize(towardsLight + v);
  float highlight = 0.04 * pow(max(dot(n, h), 0.0), shininess) * lightScale;
  shade = vec4(min(color.rgb * (0.35 + 0.65 * diffuse) + vec3(highlight), vec3(1.0)), color.a);
}
)";

const char* const unlitVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 modelMatrix;
uniform mat4 viewProjection;
uniform vec4 color;
flat out vec4 shade;
void main() {
  gl_Position = viewProjection * (modelMatrix * vec4(position, 1.0));
  shade = color;
}
)";

const char* const surfaceFragmentShader = R"(#version 330 core
flat in vec4 shade;
out vec4 fragColor;
void main() {
  fragColor = shade;
}
)";

const char* const labelVertexShader = R"(#version 330 core
uniform mat4 viewProjection;
uniform vec3 centre;
uniform vec3 halfRight;
uniform vec3 halfUp;
out vec2 uv;
void main() {
  vec2 corner = vec2((gl_VertexID & 1) != 0 ? 1.0 : -1.0, (gl_VertexID & 2) != 0 ? 1.0 : -1.0);
  uv = corner * 0.5 + 0.5;
  gl_Position = viewProjection * vec4(centre + corner.x * halfRight + corner.y * halfUp, 1.0);
}
)";

const char* const labelFragmentShader = R"(#version 330 core
in vec2 uv;
uniform sampler2D glyphs;
uniform vec4 color;
out vec4 fragColor;
void main() {
  // Small labels lose their thin strokes to minification; a steeper ramp keeps them legible.
  float coverage = smoothstep(0.0, 0.45, texture(glyphs, uv).r) * color.a;
  if (coverage < 0.02) {
    discard;
  }
  fragColor = vec4(color.rgb * coverage, coverage);
}
)";

// The highlight's sharpness for a material's roughness: the same for every vertex of a mesh, so it is
// worked out once per draw rather than by the shader for each vertex.
float highlightShininess(float roughness) {
  const float alpha = std::max(roughness * roughness, 0.01f);
  return std::max(2.0f / (alpha * alpha) - 2.0f, 1.0f);
}

double viewportClockSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

QVector3D qtVector(Vector3f v) { return {v.x, v.y, v.z}; }

QMatrix4x4 transformMatrix(const SceneTransform& transform) {
  QMatrix4x4 matrix;
  matrix.translate(qtVector(transform.translation));
  const Quaternion& r = transform.rotation;
  matrix.rotate(QQuaternion(r.w, r.x, r.y, r.z));
  matrix.scale(qtVector(transform.scale));
  return matrix;
}

Rgba rgbaOf(const QColor& color) {
  return {static_cast<float>(color.redF()), static_cast<float>(color.greenF()), static_cast<float>(color.blueF()),
          static_cast<float>(color.alphaF())};
}

ViewportColors viewportColors(SceneAppearance scene) {
  const Appearance appearance = scene == SceneAppearance::dark ? Appearance::dark : Appearance::light;
  const Palette& palette = Palette::shared();
  const auto named = [&](std::string_view name) {
    return rgbaOf(palette.named(name, appearance).value_or(SystemColor::gray()));
  };
  ViewportColors colors;
  colors.model = named("ZeltoModel");
  colors.plate = named("ZeltoPlate");
  colors.gridMinor = named("ZeltoGridMinor");
  colors.gridMajor = named("ZeltoGridMajor");
  colors.bedOverflow = rgbaOf(ZeltoPlatformColor::bedOverflow());
  colors.bedWarning = rgbaOf(ZeltoPlatformColor::bedWarning());
  colors.measure = named("ZeltoMeasure");
  return colors;
}

// The scene as the last frame showed it, for the orientation tracker and for picking.
class GlFrameProjector : public SceneProjector {
 public:
  GlFrameProjector(const QMatrix4x4& view, const QMatrix4x4& projection, QRect viewport, SceneTransform root)
      : view_(view), projection_(projection), viewport_(viewport), root_(root) {}

  std::optional<ViewPoint> project(Vector3f world) const override {
    const QVector4D clip = projection_ * view_ * QVector4D(world.x, world.y, world.z, 1);
    if (!(clip.w() > 0)) {
      return std::nullopt;
    }
    const QVector3D window = qtVector(world).project(view_, projection_, viewport_);
    return ViewPoint{window.x(), viewport_.height() - window.y()};
  }

  std::optional<Ray> ray(ViewPoint point) const override {
    const float x = static_cast<float>(point.x);
    const float y = static_cast<float>(viewport_.height() - point.y);
    const QVector3D near = QVector3D(x, y, 0).unproject(view_, projection_, viewport_);
    const QVector3D far = QVector3D(x, y, 1).unproject(view_, projection_, viewport_);
    const QVector3D direction = (far - near).normalized();
    if (direction.isNull()) {
      return std::nullopt;
    }
    return Ray{{near.x(), near.y(), near.z()}, {direction.x(), direction.y(), direction.z()}};
  }

  Vector3f rootPosition() const override { return root_.translation; }
  Quaternion rootRotation() const override { return root_.rotation; }

 private:
  QMatrix4x4 view_;
  QMatrix4x4 projection_;
  QRect viewport_;
  SceneTransform root_;
};

}  // namespace

GlModelViewport::GlModelViewport(QWidget* parent)
    : QOpenGLWidget(parent),
      updater_(viewportColors, [this](std::shared_ptr<const RenderMesh> mesh) { buildPicking(std::move(mesh)); }) {
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  setFormat(format);
  setMinimumSize(200, 150);
  ViewportAccessibility::install();
  readAppearance();
  updater_.makeScene();
  applyInputs();
  if (latencyTrace::enabled()) {
    connect(this, &QOpenGLWidget::frameSwapped, this, [this] {
      latencyTrace::mark("frame", paintedPart_ ? paintedPart_->toString(QUuid::WithoutBraces) : QString());
    });
  }
}

GlModelViewport::~GlModelViewport() {
  // The orientation may outlive the view: it must not call back into it.
  if (orientation_) {
    orientation_->setOnUpdate(nullptr);
  }
  if (context() != nullptr) {
    // The context outlives this part of the widget: its farewell must not reach freed members.
    disconnect(context(), nullptr, this, nullptr);
    releaseGlResources();
  }
}

void GlModelViewport::releaseGlResources() {
  makeCurrent();
  meshes_.clear();
  labels_.clear();
  labelQuad_.destroy();
  litProgram_.reset();
  unlitProgram_.reset();
  labelProgram_.reset();
  glReady_ = false;
  doneCurrent();
}

void GlModelViewport::setInputs(ViewportInputs inputs) {
  const QString spokenBefore = accessibleValue();
  inputs_ = std::move(inputs);
  applyInputs();
  if (QAccessible::isActive() && accessibleValue() != spokenBefore) {
    QAccessibleEvent changed(this, QAccessible::ValueChanged);
    QAccessible::updateAccessibility(&changed);
  }
}

void GlModelViewport::setOrientation(ViewportOrientation* orientation) {
  if (orientation_) {
    orientation_->setOnUpdate(nullptr);
  }
  orientation_ = orientation;
  if (orientation_) {
    orientation_->setOnUpdate([this](const ModelAxes& axes) {
      if (SceneNode* root = updater_.root(); root != nullptr && updater_.updateRulerEdges(*root, axes) > 0) {
        update();
      }
    });
  }
  update();
}

void GlModelViewport::resetScene() {
  updater_.resetScene();
  orbit_.reset();
  orbitFitted_ = false;
  applyInputs();
}

void GlModelViewport::applyInputs() {
  inputs_.appearance = appearance_;
  updater_.updateScene(inputs_, viewportClockSeconds());
  if (!orbitFitted_ && std::isfinite(inputs_.bedSize.first) && std::isfinite(inputs_.bedSize.second)) {
    orbit_.fitDiagonal(static_cast<float>(0.001 * std::hypot(inputs_.bedSize.first, inputs_.bedSize.second)));
    orbitFitted_ = true;
  }
  if (updater_.orbitTargetChanges() != orbitTargetChanges_) {
    orbitTargetChanges_ = updater_.orbitTargetChanges();
    if (const SceneNode* root = updater_.root()) {
      orbit_.setTarget(root->transform.translation);
    }
  }
  scheduleFrame();
}

// The orientation is measured at once from the frame about to be drawn, so that the triad and the
// ruler labels that follow it repaint in the same pass of the window as the view. Measured only
// after the frame, they would ask for a second pass, a whole window composed again, on every move.
void GlModelViewport::scheduleFrame() {
  if (lastFrame_) {
    trackOrientation(frameMatrices());
  }
  update();
}

void GlModelViewport::buildPicking(std::shared_ptr<const RenderMesh> mesh) {
  QtConcurrent::run([mesh] {
    return std::make_shared<const MeshBvh>(*mesh);
  }).then(this, [this, mesh](std::shared_ptr<const MeshBvh> picking) {
    updater_.installPicking(mesh, std::move(picking));
    update();
  });
}

bool GlModelViewport::isPickingReady() const {
  const SceneNode* root = updater_.root();
  const SceneNode* part = root != nullptr ? root->child("zelto.model") : nullptr;
  return part != nullptr && part->picking != nullptr;
}

QString GlModelViewport::accessibleValue() const {
  if (!inputs_.model) {
    return {};
  }
  // The application's locale, as for every other number the widgets show.
  return QString::fromStdString(spokenSizeText(inputs_.model->bounds, inputs_.unit, QLocale().name().toStdString()));
}

void GlModelViewport::readAppearance() {
  appearance_ = palette().color(QPalette::Window).lightness() < 128 ? SceneAppearance::dark : SceneAppearance::light;
}

void GlModelViewport::changeEvent(QEvent* event) {
  QOpenGLWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) {
    const SceneAppearance before = appearance_;
    readAppearance();
    if (appearance_ != before) {
      applyInputs();
    }
  }
}

void GlModelViewport::initializeGL() {
  QOpenGLExtraFunctions* gl = context()->extraFunctions();
  gl->initializeOpenGLFunctions();
  disconnect(context(), nullptr, this, nullptr);
  litProgram_ = std::make_unique<QOpenGLShaderProgram>();
  litProgram_->addShaderFromSourceCode(QOpenGLShader::Vertex, litVertexShader);
  litProgram_->addShaderFromSourceCode(QOpenGLShader::Fragment, surfaceFragmentShader);
  unlitProgram_ = std::make_unique<QOpenGLShaderProgram>();
  unlitProgram_->addShaderFromSourceCode(QOpenGLShader::Vertex, unlitVertexShader);
  unlitProgram_->addShaderFromSourceCode(QOpenGLShader::Fragment, surfaceFragmentShader);
  labelProgram_ = std::make_unique<QOpenGLShaderProgram>();
  labelProgram_->addShaderFromSourceCode(QOpenGLShader::Vertex, labelVertexShader);
  labelProgram_->addShaderFromSourceCode(QOpenGLShader::Fragment, labelFragmentShader);
  glReady_ = litProgram_->link() && unlitProgram_->link() && labelProgram_->link() && labelQuad_.create();
  // Looked up once: a frame sets them for every mesh and every label.
  litUniforms_ = {litProgram_->uniformLocation("modelMatrix"),  litProgram_->uniformLocation("viewProjection"),
                  litProgram_->uniformLocation("normalMatrix"), litProgram_->uniformLocation("color"),
                  litProgram_->uniformLocation("shininess"),    litProgram_->uniformLocation("towardsLight"),
                  litProgram_->uniformLocation("lightScale"),   litProgram_->uniformLocation("eye")};
  unlitUniforms_ = {unlitProgram_->uniformLocation("modelMatrix"), unlitProgram_->uniformLocation("viewProjection"),
                    unlitProgram_->uniformLocation("color")};
  labelUniforms_ = {labelProgram_->uniformLocation("viewProjection"), labelProgram_->uniformLocation("centre"),
                    labelProgram_->uniformLocation("halfRight"),      labelProgram_->uniformLocation("halfUp"),
                    labelProgram_->uniformLocation("color"),          labelProgram_->uniformLocation("glyphs")};
  if (!glReady_) {
    qWarning("The 3D view cannot draw: %s %s %s", qPrintable(litProgram_->log()), qPrintable(unlitProgram_->log()),
             qPrintable(labelProgram_->log()));
  }
  // The contexts's resources go with it; a new context uploads everything again.
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { releaseGlResources(); });
  latencyTrace::mark("gl-initialized");
}

void GlModelViewport::resizeGL(int, int) {
  if (latencyTrace::enabled()) latencyTrace::mark("viewport", latencyTrace::place(*this, rect()));
}

GlModelViewport::FrameMatrices GlModelViewport::frameMatrices() const {
  FrameMatrices frame;
  frame.viewport = QRect(0, 0, width(), height());
  frame.view.lookAt(qtVector(orbit_.eye()), qtVector(orbit_.target()), qtVector(orbit_.up()));
  const float aspect = height() > 0 ? static_cast<float>(width()) / static_cast<float>(height()) : 1.0f;
  frame.projection.perspective(viewportFieldOfView, aspect, orbit_.distance() * 0.02f, orbit_.distance() * 50);
  return frame;
}

void GlModelViewport::paintGL() {
  const bool animating = updater_.advanceAnimations(viewportClockSeconds());
  QOpenGLExtraFunctions* gl = context()->extraFunctions();
  const QColor background = Color::zeltoCanvasCenter();
  gl->glClearColor(static_cast<float>(background.redF()), static_cast<float>(background.greenF()),
                   static_cast<float>(background.blueF()), 1);
  gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!glReady_) {
    return;
  }
  meshes_.collect();
  gl->glEnable(GL_DEPTH_TEST);
  gl->glDepthFunc(GL_LEQUAL);
  gl->glDisable(GL_CULL_FACE);
  gl->glCullFace(GL_BACK);
  gl->glFrontFace(GL_CCW);
  gl->glDisable(GL_BLEND);
  gl->glDepthMask(GL_TRUE);

  const FrameMatrices frame = frameMatrices();
  const QMatrix4x4 viewProjection = frame.projection * frame.view;
  litProgram_->bind();
  litProgram_->setUniformValue(litUniforms_.viewProjection, viewProjection);
  litProgram_->setUniformValue(litUniforms_.towardsLight, qtVector(ViewportSceneUpdater::lightPosition).normalized());
  litProgram_->setUniformValue(litUniforms_.lightScale, ViewportSceneUpdater::lightIntensity / referenceLightIntensity);
  litProgram_->setUniformValue(litUniforms_.eye, qtVector(orbit_.eye()));
  unlitProgram_->bind();
  unlitProgram_->setUniformValue(unlitUniforms_.viewProjection, viewProjection);
  boundProgram_ = unlitProgram_.get();
  pendingLabels_.clear();
  paintedPart_.reset();
  for (const auto& node : updater_.content().children) {
    drawNode(*node, SceneTransform{}, frame);
  }
  boundProgram_->release();
  boundProgram_ = nullptr;
  gl->glDisable(GL_CULL_FACE);
  drawLabels(frame);
  lastFrame_ = frame;
  // Catches what only the frame itself moved: an animation's step, a new size.
  trackOrientation(frame);
  if (animating) {
    update();
  }
}

void GlModelViewport::drawNode(const SceneNode& node, const SceneTransform& parent, const FrameMatrices& frame) {
  if (!node.enabled) {
    return;
  }
  const SceneTransform world = parent * node.transform;
  if (node.mesh) {
    if (const GlMeshCache::Buffers* buffers = meshes_.buffers(node.mesh)) {
      const QMatrix4x4 model = transformMatrix(world);
      const Rgba& c = node.material.color;
      const QVector4D color(c[0], c[1], c[2], c[3]);
      QOpenGLShaderProgram* program = node.material.lit ? litProgram_.get() : unlitProgram_.get();
      if (program != boundProgram_) {
        program->bind();
        boundProgram_ = program;
      }
      if (node.material.lit) {
        program->setUniformValue(litUniforms_.modelMatrix, model);
        program->setUniformValue(litUniforms_.normalMatrix, model.normalMatrix());
        program->setUniformValue(litUniforms_.color, color);
        program->setUniformValue(litUniforms_.shininess, highlightShininess(node.material.roughness));
      } else {
        program->setUniformValue(unlitUniforms_.modelMatrix, model);
        program->setUniformValue(unlitUniforms_.color, color);
      }
      QOpenGLExtraFunctions* gl = context()->extraFunctions();
      if (node.material.cullsBackFaces) {
        gl->glEnable(GL_CULL_FACE);
      } else {
        gl->glDisable(GL_CULL_FACE);
      }
      buffers->vertexArray->bind();
      buffers->draw(*gl);
      buffers->vertexArray->release();
      if (node.modelIdentity) paintedPart_ = node.modelIdentity->id;
    }
  }
  if (node.text) {
    pendingLabels_.push_back({&node, world.translation, world.scale.x});
  }
  for (const auto& child : node.children) {
    drawNode(*child, world, frame);
  }
}

void GlModelViewport::drawLabels(const FrameMatrices& frame) {
  drawnLabels_.clear();
  if (pendingLabels_.empty()) {
    return;
  }
  QOpenGLExtraFunctions* gl = context()->extraFunctions();
  gl->glEnable(GL_BLEND);
  gl->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl->glDepthMask(GL_FALSE);
  labelProgram_->bind();
  const QMatrix4x4 viewProjection = frame.projection * frame.view;
  labelProgram_->setUniformValue(labelUniforms_.viewProjection, viewProjection);
  labelProgram_->setUniformValue(labelUniforms_.glyphs, 0);
  const Quaternion camera = orbit_.rotation();
  const Vector3f right = camera.rotate({1, 0, 0});
  const Vector3f up = camera.rotate({0, 1, 0});
  labelQuad_.bind();
  const GlFrameProjector projector(frame.view, frame.projection, frame.viewport, SceneTransform{});
  for (const PendingLabel& pending : pendingLabels_) {
    const LabelTextures::Label* label = labels_.label(pending.node->text->text);
    if (label == nullptr) {
      continue;
    }
    const float height = label->heightInEms * pending.node->text->pointSize * pending.scale;
    const Vector3f halfRight = right * (height * label->aspect / 2);
    const Vector3f halfUp = up * (height / 2);
    labelProgram_->setUniformValue(labelUniforms_.centre, qtVector(pending.centre));
    labelProgram_->setUniformValue(labelUniforms_.halfRight, qtVector(halfRight));
    labelProgram_->setUniformValue(labelUniforms_.halfUp, qtVector(halfUp));
    const Rgba& c = pending.node->material.color;
    labelProgram_->setUniformValue(labelUniforms_.color, QVector4D(c[0], c[1], c[2], c[3]));
    label->texture->bind(0);
    gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    label->texture->release(0);

    double left = 1e30, top = 1e30, right = -1e30, bottom = -1e30;
    for (const Vector3f& corner : {pending.centre - halfRight - halfUp, pending.centre + halfRight + halfUp,
                                   pending.centre - halfRight + halfUp, pending.centre + halfRight - halfUp}) {
      if (const std::optional<ViewPoint> p = projector.project(corner)) {
        left = std::min(left, p->x);
        right = std::max(right, p->x);
        top = std::min(top, p->y);
        bottom = std::max(bottom, p->y);
      }
    }
    const QRectF box = left <= right ? QRectF(QPointF(left, top), QPointF(right, bottom)) : QRectF();
    drawnLabels_.push_back({pending.node->text->text, box});
  }
  labelQuad_.release();
  labelProgram_->release();
  gl->glDepthMask(GL_TRUE);
  gl->glDisable(GL_BLEND);
}

void GlModelViewport::trackOrientation(const FrameMatrices& frame) {
  const SceneNode* root = updater_.root();
  if (!orientation_ || root == nullptr) {
    return;
  }
  const GlFrameProjector projector(frame.view, frame.projection, frame.viewport, root->transform);
  orientation_->update(projector);
}

std::optional<QPointF> GlModelViewport::projectModelPoint(const std::array<double, 3>& model) const {
  const SceneNode* root = updater_.root();
  if (!lastFrame_ || root == nullptr) {
    return std::nullopt;
  }
  const std::array<float, 3> scene = SceneMapping::scenePoint(
      std::array<float, 3>{static_cast<float>(model[0]), static_cast<float>(model[1]), static_cast<float>(model[2])});
  const GlFrameProjector projector(lastFrame_->view, lastFrame_->projection, lastFrame_->viewport, root->transform);
  const std::optional<ViewPoint> point = projector.project(root->transform.apply({scene[0], scene[1], scene[2]}));
  if (!point) {
    return std::nullopt;
  }
  return QPointF(point->x, point->y);
}

void GlModelViewport::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QOpenGLWidget::mousePressEvent(event);
    return;
  }
  latencyTrace::markInput("view-press", event->timestamp());
  pressPosition_ = event->position();
  lastPosition_ = event->position();
  dragging_ = false;
  event->accept();
}

void GlModelViewport::mouseMoveEvent(QMouseEvent* event) {
  if (!pressPosition_ || !(event->buttons() & Qt::LeftButton)) {
    QOpenGLWidget::mouseMoveEvent(event);
    return;
  }
  const QPointF moved = event->position() - *pressPosition_;
  if (!dragging_ && std::hypot(moved.x(), moved.y()) > clickTolerance) {
    dragging_ = true;
  }
  if (dragging_) {
    if (latencyTrace::enabled()) {
      latencyTrace::markInput("view-move", event->timestamp(),
                              QStringLiteral("%1,%2").arg(event->position().x()).arg(event->position().y()));
    }
    const QPointF delta = event->position() - lastPosition_;
    orbit_.drag(static_cast<float>(delta.x()), static_cast<float>(delta.y()));
    scheduleFrame();
  }
  lastPosition_ = event->position();
  event->accept();
}

void GlModelViewport::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressPosition_) {
    QOpenGLWidget::mouseReleaseEvent(event);
    return;
  }
  latencyTrace::markInput("view-release", event->timestamp());
  const QPointF moved = event->position() - *pressPosition_;
  const bool tap = !dragging_ && std::hypot(moved.x(), moved.y()) <= clickTolerance;
  pressPosition_.reset();
  dragging_ = false;
  event->accept();
  if (!tap) {
    return;
  }
  const FrameMatrices frame = lastFrame_ ? *lastFrame_ : frameMatrices();
  const GlFrameProjector projector(frame.view, frame.projection, frame.viewport, SceneTransform{});
  if (const std::optional<Ray> ray = projector.ray({event->position().x(), event->position().y()})) {
    updater_.handleTap(*ray);
  }
}

}  // namespace zelto
