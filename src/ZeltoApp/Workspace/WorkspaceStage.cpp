#include "ZeltoApp/Workspace/WorkspaceStage.hpp"

#include <algorithm>

#include <QEvent>
#include <QPainter>

#include "ZeltoDesignSystem/Palette.hpp"

namespace zelto {

WorkspaceStage::WorkspaceStage(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A click on the viewport focuses the stage, so that its keys (Escape ends measuring) work.
  setFocusPolicy(Qt::ClickFocus);
}

void WorkspaceStage::replace(QPointer<QWidget>& place, QWidget* widget) {
  if (place == widget) return;
  delete place.data();
  place = widget;
  if (widget) {
    widget->setParent(this);
    // Overlays tell the stage when their size hint changes, so it can place them again.
    widget->installEventFilter(this);
    widget->show();
  }
}

void WorkspaceStage::setViewport(QWidget* viewport) {
  replace(viewport_, viewport);
  if (viewport_) viewport_->lower();
  arrange();
}

QWidget* WorkspaceStage::takeViewport() {
  QWidget* viewport = viewport_;
  if (viewport) viewport->removeEventFilter(this);
  viewport_ = nullptr;
  return viewport;
}

void WorkspaceStage::setTopLeft(QWidget* overlay) {
  replace(topLeft_, overlay);
  arrange();
}

void WorkspaceStage::setTopRight(QWidget* overlay, Sizing sizing) {
  replace(topRight_, overlay);
  topRightSizing_ = std::move(sizing);
  arrange();
}

void WorkspaceStage::setTriad(QWidget* triad) {
  replace(triad_, triad);
  arrange();
}

void WorkspaceStage::setToolbar(QWidget* toolbar) {
  replace(toolbar_, toolbar);
  arrange();
}

double WorkspaceStage::triadLift(double viewportWidth, double toolbarWidth, double toolbarHeight) {
  return (viewportWidth - toolbarWidth) * 0.5 >= triadRoom ? 0 : toolbarHeight + 8;
}

void WorkspaceStage::arrange() {
  const QRect area = rect();
  if (viewport_) viewport_->setGeometry(area);
  const int room = std::max(0, area.width() - 2 * margin);

  int toolbarWidth = 0;
  int toolbarHeight = 0;
  if (toolbar_) {
    const QSize hint = toolbar_->sizeHint();
    toolbarWidth = std::min(hint.width(), room);
    toolbarHeight = hint.height();
    toolbar_->setGeometry((area.width() - toolbarWidth) / 2, area.height() - margin - toolbarHeight, toolbarWidth,
                          toolbarHeight);
    toolbar_->raise();
  }
  if (triad_) {
    const QSize hint = triad_->sizeHint();
    const int lift = static_cast<int>(triadLift(area.width(), toolbarWidth, toolbarHeight));
    triad_->setGeometry(margin, area.height() - margin - lift - hint.height(), hint.width(), hint.height());
    triad_->raise();
  }
  if (topLeft_) {
    QSize hint = topLeft_->sizeHint();
    hint.setWidth(std::min(hint.width(), room));
    topLeft_->setGeometry(margin, margin, hint.width(), hint.height());
    topLeft_->raise();
  }
  if (topRight_) {
    QSize size = topRightSizing_ ? topRightSizing_(area.size()) : topRight_->sizeHint();
    size.setWidth(std::min(size.width(), room));
    topRight_->setGeometry(area.width() - margin - size.width(), margin, size.width(), size.height());
    topRight_->raise();
  }
}

void WorkspaceStage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), RadialGradient::zeltoCanvas(QSizeF(size())));
}

void WorkspaceStage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrange();
}

bool WorkspaceStage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::LayoutRequest && watched != viewport_) arrange();
  return QWidget::eventFilter(watched, event);
}

}  // namespace zelto
