#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QObject>
#include <QString>

#include "ZeltoDesignSystem/SymbolName.hpp"

class QMimeData;
class QPushButton;
class QWidget;

namespace zelto {

// How a photo comes into a sheet or a section: Qt's own file dialog, opened on the Pictures folder
// ("Choisir une photo") or on the folder last used ("Ouvrir une image…"), an image file dropped on
// the host widget, or a pasted image or file. Every photo received is handed over as its bytes; a
// file that cannot be read is reported as such. A cancelled dialog, or a drop or paste that holds
// no image, does nothing.
class ImageIntake : public QObject {
  Q_OBJECT

 public:
  // Opens the dialog in `folder` and answers the chosen file, or an empty text when cancelled.
  using FileChooser = std::function<QString(QWidget* parent, const QString& folder)>;

  // Larger files are not read at all: no photo the application works with comes close.
  static constexpr qint64 maximumFileSize = 64LL * 1024 * 1024;

  // Drops on `host` are taken in. Without a chooser, Qt's own file dialog is used.
  explicit ImageIntake(QWidget& host, FileChooser chooser = {});

  // "Images (*.png *.jpg *.jpeg)".
  static QString fileFilter();
  // The bytes of a file of at most maximumFileSize; nothing when it cannot be read.
  static std::optional<QByteArray> readFile(const QString& path);

  void choosePhoto();
  void openImage();
  // Takes what a drop or a paste offers: an image (encoded as PNG) or the first local file.
  // Whether there was anything to take.
  bool take(const QMimeData& data);
  // The folder "Ouvrir une image…" opens next.
  static QString lastFolder();

 signals:
  void received(const QByteArray& bytes);
  void unreadable();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void choose(const QString& folder, bool remembersFolder);
  void openFile(const QString& path);

  QWidget& host_;
  FileChooser chooser_;
};

// A button of the intake's row ("Choisir une photo", "Ouvrir une image…") with its symbol.
QPushButton* intakeButton(const QString& title, SymbolName symbol, QWidget* parent);

}  // namespace zelto
