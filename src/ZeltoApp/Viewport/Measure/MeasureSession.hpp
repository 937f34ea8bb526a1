#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QObject>
#include <QUuid>

#include "ZeltoApp/Viewport/Measure/MeasurePoint.hpp"
#include "ZeltoApp/Viewport/Measure/MeasureSnapper.hpp"
#include "ZeltoGeometry/BoundingBox.hpp"

namespace zelto {

struct GeneratedModel;

// The measure tool of one workspace window: whether it is on, the points picked so far (at most
// two) and the snapper of the displayed model. Main thread only; the snapper alone is built on the
// application's thread pool.
class MeasureSession : public QObject {
  Q_OBJECT

 public:
  explicit MeasureSession(QObject* parent = nullptr);
  ~MeasureSession() override;

  bool isActive() const { return isActive_; }
  // Switching the tool off always empties the points.
  void setActive(bool isActive);

  const std::vector<MeasurePoint>& points() const { return points_; }
  void setPoints(std::vector<MeasurePoint> points);

  // The first and second picked points once there are two.
  std::optional<std::pair<MeasurePoint, MeasurePoint>> pair() const;

  // None while the snapper is being built or when no model is shown.
  const std::shared_ptr<const MeasureSnapper>& snapper() const { return snapper_; }
  const std::optional<QUuid>& modelID() const { return modelID_; }

  // Follows the displayed model (none when nothing is shown). Another model clears the points and
  // the snapper at once and starts building its snapper; a build that finishes after yet another
  // model was prepared is dropped.
  void prepare(const GeneratedModel* model);

  // A click on the part while the tool is on: the snapped point is appended, a third pick starting
  // a new pair. Before the snapper is ready the point stays where it was clicked.
  void pick(Vector3d position, Vector3d normal, const std::optional<BoundingBox>& bounds);

  // How far a click reaches for a feature: 1.5 % of the part's diagonal, at least 0.5 mm; 1.5 mm
  // without bounds.
  static double snapRadius(const std::optional<BoundingBox>& bounds);

  // Blocks until every started build has been installed or dropped (tests and scripted use).
  void waitForBuilds();

 signals:
  void isActiveChanged(bool isActive);
  void pointsChanged();
  void snapperChanged();
  void modelIDChanged();

 private:
  class Build;

  void setSnapper(std::shared_ptr<const MeasureSnapper> snapper);
  void setModelID(std::optional<QUuid> modelID);
  void finish(Build* build);

  bool isActive_ = false;
  std::vector<MeasurePoint> points_;
  std::shared_ptr<const MeasureSnapper> snapper_;
  std::optional<QUuid> modelID_;
  std::vector<Build*> builds_;
};

}  // namespace zelto
