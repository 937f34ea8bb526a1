#include "ZeltoApp/Viewport/Measure/MeasureSession.hpp"

#include <algorithm>

#include <QFutureWatcher>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include "ZeltoApp/Core/GeneratedModel.hpp"

namespace zelto {

// One snapper build on the thread pool and the model it belongs to. The watcher is the session's
// child, so a session that goes away takes its pending results with it; the build itself runs to
// its end on the mesh it shares.
class MeasureSession::Build : public QFutureWatcher<std::shared_ptr<const MeasureSnapper>> {
 public:
  Build(QUuid modelID, QObject* parent) : QFutureWatcher(parent), modelID(modelID) {}
  const QUuid modelID;
};

MeasureSession::MeasureSession(QObject* parent) : QObject(parent) {}

MeasureSession::~MeasureSession() = default;

void MeasureSession::setActive(bool isActive) {
  if (!isActive) {
    setPoints({});
  }
  if (isActive_ != isActive) {
    isActive_ = isActive;
    emit isActiveChanged(isActive_);
  }
}

void MeasureSession::setPoints(std::vector<MeasurePoint> points) {
  if (points_ != points) {
    points_ = std::move(points);
    emit pointsChanged();
  }
}

std::optional<std::pair<MeasurePoint, MeasurePoint>> MeasureSession::pair() const {
  if (points_.size() != 2) {
    return std::nullopt;
  }
  return std::pair{points_[0], points_[1]};
}

void MeasureSession::setSnapper(std::shared_ptr<const MeasureSnapper> snapper) {
  snapper_ = std::move(snapper);
  emit snapperChanged();
}

void MeasureSession::setModelID(std::optional<QUuid> modelID) {
  if (modelID_ != modelID) {
    modelID_ = modelID;
    emit modelIDChanged();
  }
}

void MeasureSession::prepare(const GeneratedModel* model) {
  const std::optional<QUuid> id = model ? std::optional(model->id) : std::nullopt;
  if (id == modelID_) {
    return;
  }
  setModelID(id);
  setPoints({});
  setSnapper(nullptr);
  if (!model) {
    return;
  }
  // The mesh is shared, not copied: the build holds it for as long as it runs.
  std::shared_ptr<const Mesh> mesh = model->mesh ? model->mesh : std::make_shared<const Mesh>();
  auto* build = new Build(*id, this);
  builds_.push_back(build);
  const QPointer<MeasureSession> session(this);
  connect(build, &QFutureWatcherBase::finished, this, [session, build] {
    if (session) {
      session->finish(build);
    }
  });
  build->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [mesh = std::move(mesh)] {
    return std::shared_ptr<const MeasureSnapper>(std::make_shared<const MeasureSnapper>(*mesh));
  }));
}

void MeasureSession::finish(Build* build) {
  const auto found = std::find(builds_.begin(), builds_.end(), build);
  if (found == builds_.end()) {
    return;
  }
  builds_.erase(found);
  if (modelID_ == build->modelID) {
    setSnapper(build->result());
  }
  build->disconnect(this);
  build->deleteLater();
}

void MeasureSession::waitForBuilds() {
  while (!builds_.empty()) {
    Build* build = builds_.front();
    build->waitForFinished();
    finish(build);
  }
}

double MeasureSession::snapRadius(const std::optional<BoundingBox>& bounds) {
  constexpr double withoutBounds = 1.5;
  constexpr double shareOfDiagonal = 0.015;
  constexpr double smallest = 0.5;
  if (!bounds) {
    return withoutBounds;
  }
  const Vector3D size = bounds->size();
  const double diagonal = Vector3d{size.x.value, size.y.value, size.z.value}.length();
  // Written so that a diagonal that is not a number gives the floor.
  const double radius = shareOfDiagonal * diagonal;
  return radius > smallest ? radius : smallest;
}

void MeasureSession::pick(Vector3d position, Vector3d normal, const std::optional<BoundingBox>& bounds) {
  if (!isActive_) {
    return;
  }
  const MeasurePoint point =
      snapper_ ? snapper_->snap(position, normal, snapRadius(bounds)) : MeasureSnapper::facePoint(position, normal);
  std::vector<MeasurePoint> points = points_.size() >= 2 ? std::vector<MeasurePoint>{} : points_;
  points.push_back(point);
  setPoints(std::move(points));
}

}  // namespace zelto
