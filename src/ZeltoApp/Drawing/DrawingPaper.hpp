#pragma once

#include <optional>

#include <QImage>
#include <QWidget>

namespace zelto {

class BusyIndicator;

// A drawing on its sheet: white A4 landscape paper (297:210, whatever the space offered and the
// desktop's theme) with the drawing scaled to fit, and a small busy indicator in its top right
// corner while the drawing is being redone.
class DrawingPaper : public QWidget {
  Q_OBJECT

 public:
  explicit DrawingPaper(QWidget* parent = nullptr);

  void setImage(std::optional<QImage> image);
  void setBusy(bool busy);
  bool isBusy() const { return isBusy_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

  // The sheet's place in the widget: the largest 297:210 rectangle, centred.
  QRect sheetRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::optional<QImage> image_;
  bool isBusy_ = false;
  BusyIndicator* indicator_;
};

}  // namespace zelto
