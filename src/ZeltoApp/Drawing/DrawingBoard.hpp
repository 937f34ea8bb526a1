#pragma once

#include <optional>

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace zelto {

// The one technical drawing the application shows in its drawing window: the drawing of the part
// the user worked in last, published by that window's inset. Main thread only; a property set to
// an equal value notifies nobody. Images are equal only when they are the same image (identity),
// PDFs when their bytes are.
//
// Which inset publishes: the one in the main window the user worked in last, once the keeper of
// the windows has named it, so that a window that is no main window coming to the front (the
// drawing window itself, opened while a drawing is being made, the settings, help) does not leave
// the board with a drawing that never finishes. Until one is named (or once it is closed), the
// inset of the active window publishes.
class DrawingBoard : public QObject {
  Q_OBJECT

 public:
  explicit DrawingBoard(QObject* parent = nullptr);

  const std::optional<QImage>& image() const { return image_; }
  const std::optional<QByteArray>& pdf() const { return pdf_; }
  const std::optional<QString>& title() const { return title_; }
  bool isBusy() const { return isBusy_; }
  // The main window the user worked in last; null until one is named and once it is closed.
  QWidget* mainWindow() const { return mainWindow_; }

  void setImage(std::optional<QImage> image);
  void setPdf(std::optional<QByteArray> pdf);
  void setTitle(std::optional<QString> title);
  void setBusy(bool busy);
  void setMainWindow(QWidget* window);

 signals:
  void imageChanged();
  void pdfChanged();
  void titleChanged();
  void busyChanged();
  void mainWindowChanged();

 private:
  std::optional<QImage> image_;
  std::optional<QByteArray> pdf_;
  std::optional<QString> title_;
  bool isBusy_ = false;
  QPointer<QWidget> mainWindow_;
};

}  // namespace zelto
