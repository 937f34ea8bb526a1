#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

namespace zelto {

// The 3D stage of a workspace: the canvas gradient behind the viewport, which fills it, and the
// overlays floating over it: one widget in each upper corner, the orientation triad at the bottom
// left and the floating toolbar centred at the bottom. The overlays are placed by hand on every
// resize, so the viewport stays one plain child under them.
class WorkspaceStage : public QWidget {
  Q_OBJECT

 public:
  // The distance of every overlay from the stage's edges.
  static constexpr int margin = 16;
  // The room the triad needs left of a centred toolbar to stay at its margin.
  static constexpr double triadRoom = 148;

  // Sizes an overlay from the stage's size.
  using Sizing = std::function<QSize(QSize stage)>;

  explicit WorkspaceStage(QWidget* parent = nullptr);

  // The stage takes each widget; a new one replaces (and deletes) the old one in that place.
  void setViewport(QWidget* viewport);
  void setTopLeft(QWidget* overlay);
  void setTopRight(QWidget* overlay, Sizing sizing = {});
  void setTriad(QWidget* triad);
  void setToolbar(QWidget* toolbar);
  // Gives the viewport up without deleting it; the caller places it elsewhere.
  QWidget* takeViewport();

  QWidget* viewport() const { return viewport_; }
  QWidget* topLeft() const { return topLeft_; }
  QWidget* topRight() const { return topRight_; }
  QWidget* triad() const { return triad_; }
  QWidget* toolbar() const { return toolbar_; }

  // How much higher than its margin the triad sits: nothing when the centred toolbar leaves it
  // `triadRoom`, else the toolbar's height and 8 more.
  static double triadLift(double viewportWidth, double toolbarWidth, double toolbarHeight);

  // Places the overlays again, after one of them changed its size.
  void arrange();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void replace(QPointer<QWidget>& place, QWidget* widget);

  QPointer<QWidget> viewport_;
  QPointer<QWidget> topLeft_;
  QPointer<QWidget> topRight_;
  Sizing topRightSizing_;
  QPointer<QWidget> triad_;
  QPointer<QWidget> toolbar_;
};

}  // namespace zelto
