#include "ZeltoApp/Shell/ApplicationIcon.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

namespace zelto::applicationIconTests {

// The colour of the icon drawn at 96 × 96, halfway down and near its left edge: beside the cube
// the built-in drawing shows, on its blue tile.
QRgb besideTheMiddle(const QIcon& icon) {
  const QImage image = icon.pixmap(96, 96).toImage();
  return image.pixel(image.width() / 8, image.height() / 2);
}

// Puts the icon themes back as they were when the test ends.
class IconThemes {
 public:
  IconThemes() = default;
  ~IconThemes() {
    QIcon::setThemeSearchPaths(paths_);
    QIcon::setThemeName(name_);
  }
  IconThemes(const IconThemes&) = delete;
  IconThemes& operator=(const IconThemes&) = delete;

 private:
  QStringList paths_ = QIcon::themeSearchPaths();
  QString name_ = QIcon::themeName();
};

// A theme of its own under `folder`, whose "io.zelto.Zelto" is a plain red square.
void installRedTheme(const QString& folder) {
  const QString apps = folder + "/zelto-test/48x48/apps";
  ASSERT_TRUE(QDir().mkpath(apps));
  QFile index(folder + "/zelto-test/index.theme");
  ASSERT_TRUE(index.open(QIODevice::WriteOnly));
  index.write("[Icon Theme]\nName=zelto-test\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
  index.close();
  QImage red(48, 48, QImage::Format_ARGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(apps + "/io.zelto.Zelto.png"));
}

TEST(ApplicationIconTests, TheThemesIconWhereInstalledElseTheBuiltInOne) {
  const IconThemes restored;
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());

  // No theme knows the application: the built-in drawing, a blue tile.
  QIcon::setThemeSearchPaths({folder.path()});
  QIcon::setThemeName("zelto-test");
  const QIcon builtIn = applicationIcon();
  ASSERT_FALSE(builtIn.isNull());
  EXPECT_EQ(builtIn.pixmap(96, 96).deviceIndependentSize().toSize(), QSize(96, 96));
  const QColor tile(besideTheMiddle(builtIn));
  EXPECT_GT(tile.blue(), 150);
  EXPECT_LT(tile.red(), 120);

  installRedTheme(folder.path());
  QIcon::setThemeSearchPaths({folder.path()});
  EXPECT_EQ(QColor(besideTheMiddle(applicationIcon())), QColor(Qt::red));
}

}  // namespace zelto::applicationIconTests
