#pragma once

#include <functional>

#include <QString>
#include <QStringList>
#include <QWidget>

#include "ZeltoApp/Viewport/TriadGeometry.hpp"
#include "ZeltoApp/Viewport/ViewDirection.hpp"

namespace zelto {

class ViewportOrientation;

// The axis gizmo in a corner of the 3D stage: the part's X, Y and Z as they are shown, with a
// bubble at each of the six ends. A click on a bubble asks for the view from that side, a drag
// turns the view, and four accessibility actions turn it by 15 degrees. What the user asks for
// goes to the host through `onSelect` and `onTurn`.
class OrientationTriad : public QWidget {
  Q_OBJECT

 public:
  explicit OrientationTriad(ViewportOrientation& orientation, QWidget* parent = nullptr);

  void setOnSelect(std::function<void(ViewDirection)> onSelect) { onSelect_ = std::move(onSelect); }
  // Horizontal turn, then vertical, in radians.
  void setOnTurn(std::function<void(float, float)> onTurn) { onTurn_ = std::move(onTurn); }

  // The arm and bubble at the default text size; both grow with the widget's font.
  void setArm(double arm);
  void setBubble(double bubble);

  // The geometry at the current text size and the axes now shown.
  TriadGeometry triadGeometry() const;
  TriadAxes axes() const;

  // "Droite", "Gauche", "Arrière", "Face", "Dessus", "Dessous".
  static QString directionName(ViewDirection direction);
  // The four turns offered to assistive technologies, in their order.
  static QStringList turnActionNames();
  // Runs one of them; false for another name.
  bool performTurnAction(const QString& name);
  // What a click on the bubble does.
  void select(ViewDirection direction);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  double textScale() const;
  void resizeToFit();
  void paintBubble(QPainter& painter, const TriadBubble& bubble, double diameter) const;

  ViewportOrientation& orientation_;
  std::function<void(ViewDirection)> onSelect_;
  std::function<void(float, float)> onTurn_;
  double arm_;
  double bubble_;
  TriadDrag drag_;
};

}  // namespace zelto
