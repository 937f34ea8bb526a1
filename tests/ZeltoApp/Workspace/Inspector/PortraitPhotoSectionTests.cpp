#include "ZeltoApp/Workspace/Inspector/PortraitPhotoSection.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTest>
#include <QUrl>

#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Support/FakeModelGenerator.hpp"
#include "ZeltoApp/Support/ScriptedPhotoDetectors.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoDesignSystem/ParameterRow.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"
#include "ZeltoTemplates/Home/SpiralPortrait.hpp"

namespace zelto::portraitPhotoSectionTests {

using namespace std::chrono_literals;

// The spiral portrait bound to its demonstration picture.
TemplateDescriptor spiralPortrait() {
  for (const TemplateDescriptor& descriptor : TemplateRegistry::imageTemplates()) {
    if (descriptor.id() == SpiralPortrait::id()) return descriptor;
  }
  throw std::logic_error("no spiral portrait among the image templates");
}

// A JPEG photo of that size: a dark disc on a light ground.
QByteArray photo(int width, int height) {
  RgbaImage picture = filledPicture(width, height, {230, 230, 230, 255});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double dx = x - width / 2.0;
      const double dy = y - height / 2.0;
      if (dx * dx + dy * dy < height * height / 9.0) std::fill_n(pixelAt(picture, x, y), 3, 40);
    }
  }
  return byteArrayOf(jpegOf(picture, JpegKind::rgb, 85));
}

// The spiral portrait open in a workspace whose models the fake generator makes, and its section,
// whose file dialog answers the file the test names and whose reduction the test can hold.
struct Harness {
  MemoryUserDefaults defaults;
  PrintProfileStore store{defaults};
  std::shared_ptr<FakeModelGenerator> generator = std::make_shared<FakeModelGenerator>();
  std::unique_ptr<WorkspaceViewModel> workspace;
  std::unique_ptr<PortraitPhotoSection> section;
  QTemporaryDir folder;
  QString chosenFile;
  // Reductions of photos of this many bytes wait until released.
  std::shared_ptr<std::atomic<qsizetype>> heldSize = std::make_shared<std::atomic<qsizetype>>(-1);
  std::shared_ptr<std::atomic<bool>> released = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<int>> finishedHeld = std::make_shared<std::atomic<int>>(0);

  Harness() {
    // A held reduction keeps one of the pool's threads; the next photo needs another, which a
    // machine (or an affinity mask) with one core would not give.
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(std::max(pool->maxThreadCount(), 2));
    workspace = std::make_unique<WorkspaceViewModel>(spiralPortrait(), std::nullopt, store, generator, 10ms);
    section = std::make_unique<PortraitPhotoSection>(
        *workspace, *workspace->templateDescriptor()->image(), nullptr,
        [this](QWidget*, const QString&) { return chosenFile; },
        [heldSize = heldSize, released = released, finishedHeld = finishedHeld](const QByteArray& bytes) {
          if (bytes.size() == *heldSize) {
            const auto deadline = std::chrono::steady_clock::now() + 20s;
            while (!*released && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
            ++*finishedHeld;
          }
          try {
            return std::optional(LuminanceGrid::fromImageData(std::span<const std::uint8_t>(
                reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()))));
          } catch (const LuminanceGrid::DecodingError&) {
            return std::optional<LuminanceGrid>();
          }
        });
    section->resize(320, 220);
  }

  ~Harness() {
    *released = true;
    section.reset();
    QTest::qWait(50);
  }

  const LuminanceGrid& templateImage() const { return *workspace->templateDescriptor()->image(); }

  QString file(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    return path;
  }

  // Opens the file as the "Ouvrir une image…" button does.
  void open(const QString& path) {
    chosenFile = path;
    for (QPushButton* button : section->findChildren<QPushButton*>()) {
      if (button->text() == "Ouvrir une image…") button->click();
    }
  }

  bool finishes() {
    return QTest::qWaitFor([&] { return !section->isLoading(); }, 20'000);
  }

  bool shows(const QString& text) const {
    for (const QLabel* label : section->findChildren<QLabel*>()) {
      if (label->isVisibleTo(section.get()) && label->text() == text) return true;
    }
    return false;
  }

  bool spinnerShown() const { return section->findChild<QProgressBar*>()->isVisibleTo(section.get()); }
};

const QString unreadableText = QStringLiteral("Cette image ne peut pas être lue.");

TEST(PortraitPhotoSectionTests, ShowsItsHeaderButtonsAndNote) {
  Harness harness;
  ASSERT_TRUE(harness.section->findChild<PanelSectionHeader*>());
  EXPECT_EQ(harness.section->findChild<PanelSectionHeader*>()->title(), "Photo");
  QStringList buttons;
  for (const QPushButton* button : harness.section->findChildren<QPushButton*>()) buttons << button->text();
  EXPECT_EQ(buttons, (QStringList{"Choisir une photo", "Ouvrir une image…"}));
  EXPECT_TRUE(
      harness.shows("La photo reste sur cet appareil : seules ses nuances de gris sont gardées avec le projet."));
  EXPECT_FALSE(harness.shows(unreadableText));
  EXPECT_FALSE(harness.spinnerShown());
  EXPECT_EQ(harness.section->thumbnail().accessibleName(), "Photo du portrait et cercle cadré");
}

TEST(PortraitPhotoSectionTests, AChosenPhotoBecomesTheTemplatesGreyGrid) {
  struct Case {
    int width;
    int height;
    int gridWidth;
    int gridHeight;
    QSizeF thumbnail;
  };
  const Case cases[] = {{4000, 3000, 512, 384, {112, 84}}, {300, 200, 300, 200, {112, 112.0 * 200 / 300}}};
  for (const Case& c : cases) {
    Harness harness;
    const std::size_t requests = harness.generator->requests.size();
    harness.open(harness.file("photo.jpg", photo(c.width, c.height)));
    ASSERT_TRUE(harness.finishes());
    EXPECT_EQ(harness.templateImage().width(), c.gridWidth);
    EXPECT_EQ(harness.templateImage().height(), c.gridHeight);
    EXPECT_EQ(harness.section->thumbnail().image(), harness.templateImage());
    EXPECT_NEAR(harness.section->thumbnail().thumbnailSize().width(), c.thumbnail.width(), 1e-9);
    EXPECT_NEAR(harness.section->thumbnail().thumbnailSize().height(), c.thumbnail.height(), 1e-9);
    EXPECT_GT(harness.generator->requests.size(), requests);  // the part is rebuilt with it
    EXPECT_FALSE(harness.section->isUnreadable());
  }
}

TEST(PortraitPhotoSectionTests, AnUnreadablePhotoIsReportedUntilAPhotoIsRead) {
  Harness harness;
  const LuminanceGrid before = harness.templateImage();
  QByteArray damaged = photo(400, 300);
  damaged.truncate(damaged.size() / 2);
  harness.open(harness.file("damaged.jpg", damaged));
  ASSERT_TRUE(harness.finishes());
  EXPECT_TRUE(harness.section->isUnreadable());
  EXPECT_TRUE(harness.shows(unreadableText));
  EXPECT_EQ(harness.templateImage(), before);

  harness.open(harness.folder.path());  // a folder is no file to read
  EXPECT_TRUE(harness.shows(unreadableText));
  EXPECT_FALSE(harness.section->isLoading());

  // The badge stays while the next photo loads, and goes once it is read.
  const QByteArray good = photo(320, 240);
  *harness.heldSize = good.size();
  harness.open(harness.file("good.jpg", good));
  EXPECT_TRUE(harness.section->isLoading());
  EXPECT_TRUE(harness.spinnerShown());
  EXPECT_TRUE(harness.shows(unreadableText));
  *harness.released = true;
  ASSERT_TRUE(harness.finishes());
  EXPECT_FALSE(harness.spinnerShown());
  EXPECT_FALSE(harness.shows(unreadableText));
  EXPECT_EQ(harness.templateImage().width(), 320);
}

TEST(PortraitPhotoSectionTests, TheCircleFollowsTheFramingValues) {
  Harness harness;
  const PortraitThumbnail& thumbnail = harness.section->thumbnail();
  const std::optional<QRectF> start = thumbnail.circleRect();
  ASSERT_TRUE(start);
  const std::optional<SpiralPortrait::Framing> framing =
      SpiralPortrait::framing(harness.workspace->values(), harness.templateImage());
  ASSERT_TRUE(framing);
  const double s = 112.0 / std::max(harness.templateImage().width(), harness.templateImage().height());
  EXPECT_NEAR(start->width(), s * framing->diameter, 1e-9);
  EXPECT_NEAR(start->center().x(), s * framing->x, 1e-9);
  EXPECT_NEAR(start->center().y(), s * framing->y, 1e-9);

  harness.workspace->setValue(ParameterValue::integer(200), "zoom");
  const std::optional<QRectF> zoomed = thumbnail.circleRect();
  ASSERT_TRUE(zoomed);
  EXPECT_NEAR(zoomed->width(), start->width() / 2, 1e-9);

  harness.workspace->setValue(ParameterValue::integer(100), "offsetX");
  const std::optional<QRectF> moved = thumbnail.circleRect();
  ASSERT_TRUE(moved);
  EXPECT_GT(moved->center().x(), zoomed->center().x());

  harness.workspace->setValue(ParameterValue::integer(5000), "zoom");
  EXPECT_FALSE(thumbnail.circleRect());
}

TEST(PortraitPhotoSectionTests, OnlyTheLatestPhotoIsApplied) {
  Harness harness;
  const QByteArray first = photo(480, 360);
  const QByteArray second = photo(200, 100);
  *harness.heldSize = first.size();
  harness.open(harness.file("first.jpg", first));
  harness.open(harness.file("second.jpg", second));
  ASSERT_TRUE(QTest::qWaitFor([&] { return harness.templateImage().width() == 200; }, 20'000));
  EXPECT_FALSE(harness.section->isLoading());
  *harness.released = true;
  ASSERT_TRUE(QTest::qWaitFor([&] { return *harness.finishedHeld == 1; }, 20'000));
  QTest::qWait(200);
  EXPECT_EQ(harness.templateImage().width(), 200);
  EXPECT_EQ(harness.templateImage().height(), 100);
}

TEST(PortraitPhotoSectionTests, ADroppedImageFileIsLoaded) {
  Harness harness;
  QMimeData dropped;
  dropped.setUrls({QUrl::fromLocalFile(harness.file("dropped.jpg", photo(260, 130)))});
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(harness.section.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(harness.section.get(), &drop);
  ASSERT_TRUE(harness.finishes());
  EXPECT_EQ(harness.templateImage().width(), 260);
}

TEST(PortraitPhotoSectionTests, AGridEndingAfterItsSectionIsGoneIsDropped) {
  Harness harness;
  const QByteArray held = photo(300, 300);
  *harness.heldSize = held.size();
  const LuminanceGrid before = harness.templateImage();
  harness.open(harness.file("held.jpg", held));
  harness.section.reset();
  *harness.released = true;
  ASSERT_TRUE(QTest::qWaitFor([&] { return *harness.finishedHeld == 1; }, 20'000));
  QTest::qWait(200);
  EXPECT_EQ(harness.templateImage(), before);
}

}  // namespace zelto::portraitPhotoSectionTests
