#pragma once

#include <QWidget>

namespace zelto {

// The small indeterminate progress indicator: a turning arc, drawn only while visible.
class BusyIndicator : public QWidget {
  Q_OBJECT

 public:
  explicit BusyIndicator(QWidget* parent = nullptr);

  QSize sizeHint() const override { return {16, 16}; }
  // The arc's position, one of twelve.
  int step() const { return step_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  int timer_ = 0;
  int step_ = 0;
  bool firstStep_ = false;
};

}  // namespace zelto
