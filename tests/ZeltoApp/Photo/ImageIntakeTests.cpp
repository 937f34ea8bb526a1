#include "ZeltoApp/Photo/ImageIntake.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

namespace zelto::imageIntakeTests {

// An intake on a widget of its own, whose dialog answers `chosen` and records where it opened.
struct Harness {
  QWidget host;
  QString chosen;
  std::vector<QString> folders;
  ImageIntake* intake = new ImageIntake(host, [this](QWidget*, const QString& folder) {
    folders.push_back(folder);
    return chosen;
  });
  QSignalSpy received{intake, &ImageIntake::received};
  QSignalSpy unreadable{intake, &ImageIntake::unreadable};
  QTemporaryDir folder;

  QString file(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    return path;
  }
};

TEST(ImageIntakeTests, ReadsFilesUpToTheBoundAndNothingElse) {
  QTemporaryDir folder;
  const QString small = folder.filePath("small.png");
  QFile smallFile(small);
  ASSERT_TRUE(smallFile.open(QIODevice::WriteOnly));
  smallFile.write("abc");
  smallFile.close();
  EXPECT_EQ(ImageIntake::readFile(small), QByteArray("abc"));

  const QString atBound = folder.filePath("bound.jpg");
  QFile boundFile(atBound);
  ASSERT_TRUE(boundFile.open(QIODevice::WriteOnly));
  ASSERT_TRUE(boundFile.resize(ImageIntake::maximumFileSize));
  boundFile.close();
  const std::optional<QByteArray> bound = ImageIntake::readFile(atBound);
  ASSERT_TRUE(bound);
  EXPECT_EQ(bound->size(), ImageIntake::maximumFileSize);

  ASSERT_TRUE(boundFile.resize(ImageIntake::maximumFileSize + 1));
  EXPECT_FALSE(ImageIntake::readFile(atBound));
  EXPECT_FALSE(ImageIntake::readFile(folder.path()));
  EXPECT_FALSE(ImageIntake::readFile(folder.filePath("absent.png")));
  EXPECT_FALSE(ImageIntake::readFile(QString()));
}

TEST(ImageIntakeTests, TheDialogsOpenOnPicturesAndOnTheLastFolderUsed) {
  Harness harness;
  EXPECT_EQ(ImageIntake::fileFilter(), "Images (*.png *.jpg *.jpeg)");
  harness.intake->choosePhoto();
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  ASSERT_EQ(harness.folders.size(), 1u);
  EXPECT_EQ(harness.folders[0], QDir(pictures).exists() ? pictures : QDir::homePath());
  EXPECT_EQ(harness.received.count() + harness.unreadable.count(), 0);  // cancelled

  harness.chosen = harness.file("photo.jpg", "octets");
  harness.intake->openImage();
  ASSERT_EQ(harness.received.count(), 1);
  EXPECT_EQ(harness.received[0][0].toByteArray(), QByteArray("octets"));
  EXPECT_EQ(ImageIntake::lastFolder(), harness.folder.path());
  harness.chosen.clear();
  harness.intake->openImage();
  EXPECT_EQ(harness.folders.back(), harness.folder.path());
  // A photo chosen from Pictures leaves the last folder alone.
  QTemporaryDir other;
  harness.chosen = other.filePath("elsewhere.png");
  harness.intake->choosePhoto();
  EXPECT_EQ(harness.unreadable.count(), 1);
  EXPECT_EQ(ImageIntake::lastFolder(), harness.folder.path());
}

TEST(ImageIntakeTests, DropsAndPastesGiveImagesAsPngAndFilesAsTheirBytes) {
  Harness harness;
  QImage image(7, 5, QImage::Format_RGB32);
  image.fill(Qt::red);
  QMimeData withImage;
  withImage.setImageData(image);
  EXPECT_TRUE(harness.intake->take(withImage));
  ASSERT_EQ(harness.received.count(), 1);
  QImage decoded;
  ASSERT_TRUE(decoded.loadFromData(harness.received[0][0].toByteArray(), "PNG"));
  EXPECT_EQ(decoded.size(), QSize(7, 5));
  EXPECT_EQ(decoded.pixelColor(3, 2), QColor(Qt::red));

  QMimeData withFiles;
  withFiles.setUrls({QUrl("https://example.org/photo.png"), QUrl::fromLocalFile(harness.file("a.png", "A"))});
  EXPECT_TRUE(harness.intake->take(withFiles));
  ASSERT_EQ(harness.received.count(), 2);
  EXPECT_EQ(harness.received[1][0].toByteArray(), QByteArray("A"));

  QMimeData missing;
  missing.setUrls({QUrl::fromLocalFile(harness.folder.filePath("gone.png"))});
  EXPECT_TRUE(harness.intake->take(missing));
  EXPECT_EQ(harness.unreadable.count(), 1);

  QMimeData textOnly;
  textOnly.setText("/tmp/photo.png");
  QMimeData remoteOnly;
  remoteOnly.setUrls({QUrl("https://example.org/photo.png")});
  EXPECT_FALSE(harness.intake->take(textOnly));
  EXPECT_FALSE(harness.intake->take(remoteOnly));
  EXPECT_EQ(harness.received.count(), 2);
  EXPECT_EQ(harness.unreadable.count(), 1);
}

}  // namespace zelto::imageIntakeTests
