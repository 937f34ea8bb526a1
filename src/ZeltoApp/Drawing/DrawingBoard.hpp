#pragma once

#include <optional>

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

namespace zelto {

// The one technical drawing the application shows in its drawing window: the drawing of the part
// the user worked in last, published by that window's inset. Main thread only; a property set to
// an equal value notifies nobody. Images are equal only when they are the same image (identity),
// PDFs when their bytes are.
class DrawingBoard : public QObject {
  Q_OBJECT

 public:
  explicit DrawingBoard(QObject* parent = nullptr);

  const std::optional<QImage>& image() const { return image_; }
  const std::optional<QByteArray>& pdf() const { return pdf_; }
  const std::optional<QString>& title() const { return title_; }
  bool isBusy() const { return isBusy_; }

  void setImage(std::optional<QImage> image);
  void setPdf(std::optional<QByteArray> pdf);
  void setTitle(std::optional<QString> title);
  void setBusy(bool busy);

 signals:
  void imageChanged();
  void pdfChanged();
  void titleChanged();
  void busyChanged();

 private:
  std::optional<QImage> image_;
  std::optional<QByteArray> pdf_;
  std::optional<QString> title_;
  bool isBusy_ = false;
};

}  // namespace zelto
