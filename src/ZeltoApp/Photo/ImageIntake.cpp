#include "ZeltoApp/Photo/ImageIntake.hpp"

#include <QBuffer>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoDesignSystem/SymbolIcon.hpp"

namespace zelto {

namespace imageIntakeDetail {

QString& rememberedFolder() {
  static QString folder;
  return folder;
}

QString picturesFolder() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  return QDir(pictures).exists() ? pictures : QDir::homePath();
}

QString firstLocalFile(const QMimeData& data) {
  for (const QUrl& url : data.urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return {};
}

bool offersImage(const QMimeData& data) { return data.hasImage() || !firstLocalFile(data).isEmpty(); }

QString qtFileDialog(QWidget* parent, const QString& folder) {
  return QFileDialog::getOpenFileName(parent, QString(), folder, ImageIntake::fileFilter(), nullptr,
                                      QFileDialog::DontUseNativeDialog);
}

}  // namespace imageIntakeDetail

using namespace imageIntakeDetail;

ImageIntake::ImageIntake(QWidget& host, FileChooser chooser)
    : QObject(&host), host_(host), chooser_(chooser ? std::move(chooser) : FileChooser(qtFileDialog)) {
  host_.setAcceptDrops(true);
  host_.installEventFilter(this);
}

QString ImageIntake::fileFilter() { return appText("Images (*.png *.jpg *.jpeg)"); }

std::optional<QByteArray> ImageIntake::readFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > maximumFileSize) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // Read to one byte past the bound, in case the file grew since it was looked at.
  QByteArray bytes = file.read(maximumFileSize + 1);
  if (bytes.size() > maximumFileSize || file.error() != QFileDevice::NoError) return std::nullopt;
  return bytes;
}

QString ImageIntake::lastFolder() {
  const QString& folder = rememberedFolder();
  return folder.isEmpty() || !QDir(folder).exists() ? QDir::homePath() : folder;
}

void ImageIntake::choosePhoto() { choose(picturesFolder(), false); }

void ImageIntake::openImage() { choose(lastFolder(), true); }

void ImageIntake::choose(const QString& folder, bool remembersFolder) {
  const QString path = chooser_(&host_, folder);
  if (path.isEmpty()) return;
  if (remembersFolder) rememberedFolder() = QFileInfo(path).absolutePath();
  openFile(path);
}

void ImageIntake::openFile(const QString& path) {
  if (std::optional<QByteArray> bytes = readFile(path)) {
    emit received(*bytes);
  } else {
    emit unreadable();
  }
}

bool ImageIntake::take(const QMimeData& data) {
  if (data.hasImage()) {
    const QImage image = qvariant_cast<QImage>(data.imageData());
    if (image.isNull()) return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
      emit unreadable();
      return true;
    }
    emit received(bytes);
    return true;
  }
  const QString path = firstLocalFile(data);
  if (path.isEmpty()) return false;
  openFile(path);
  return true;
}

bool ImageIntake::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &host_) return false;
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (drag->mimeData() && offersImage(*drag->mimeData())) {
        drag->acceptProposedAction();
        return true;
      }
      return false;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (drop->mimeData() && take(*drop->mimeData())) {
        drop->acceptProposedAction();
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

QPushButton* intakeButton(const QString& title, SymbolName symbol, QWidget* parent) {
  auto* button = new QPushButton(title, parent);
  button->setIcon(SymbolIcon::named(symbol, button->palette().color(QPalette::ButtonText)));
  return button;
}

}  // namespace zelto
