#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ZeltoApp/Core/TemplateModelGenerator.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Support/ShownParameterPanel.hpp"
#include "ZeltoApp/Workspace/Inspector/ParameterPanel.hpp"
#include "ZeltoApp/Workspace/Inspector/PortraitPhotoSection.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoDesignSystem/ParameterRow.hpp"
#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"
#include "ZeltoTemplates/Home/SpiralPortrait.hpp"

namespace zelto::portraitPanelDisplayTests {

using namespace std::chrono_literals;

TemplateDescriptor spiralPortrait() {
  for (const TemplateDescriptor& descriptor : TemplateRegistry::imageTemplates()) {
    if (descriptor.id() == SpiralPortrait::id()) return descriptor;
  }
  throw std::logic_error("no spiral portrait among the image templates");
}

bool waitForModel(const WorkspaceViewModel& workspace) {
  return QTest::qWaitFor([&] { return workspace.model() && !workspace.isGenerating(); }, 120000);
}

// Answers the file dialog that the next click opens with `path`, typed whole and sent with Return.
void answerFileDialog(const QString& path) {
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, path] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!fileName) return;
    poll->stop();
    poll->deleteLater();
    fileName->setText(path);
    QTest::keyClick(fileName, Qt::Key_Return);
  });
  poll->start(50);
}

TEST(PortraitPanelDisplayTests, ThePortraitsPanelTakesANewPhotoThatChangesThePart) {
  MemoryUserDefaults defaults;
  PrintProfileStore store(defaults);
  WorkspaceViewModel workspace(spiralPortrait(), std::nullopt, store, std::make_shared<TemplateModelGenerator>(), 80ms);
  QWidget window;
  ParameterPanel* panel = shownParameterPanel(window, workspace, QSize(320, 900));
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(waitForModel(workspace));
  const GeneratedModel before = *workspace.model();
  const LuminanceGrid demonstration = *workspace.templateDescriptor()->image();

  // The section stands between the issues and the first section of fields, with the template's picture.
  PortraitPhotoSection* section = panel->photoSection();
  ASSERT_NE(section, nullptr);
  EXPECT_TRUE(section->isVisible());
  ASSERT_FALSE(panel->sections().empty());
  EXPECT_LT(section->mapTo(panel, QPoint(0, 0)).y(), panel->sections().front().widget->mapTo(panel, QPoint(0, 0)).y());
  EXPECT_EQ(section->thumbnail().image(), demonstration);
  auto* header = section->findChild<PanelSectionHeader*>();
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(header->isVisible());

  // A photo of a white ground with a black bar, chosen through "Ouvrir une image…".
  QTemporaryDir folder;
  const QString path = folder.filePath("barre.png");
  QImage photo(400, 300, QImage::Format_RGB32);
  photo.fill(Qt::white);
  QPainter(&photo).fillRect(QRect(0, 100, 400, 100), Qt::black);
  ASSERT_TRUE(photo.save(path));
  QPushButton* open = nullptr;
  for (QPushButton* button : section->findChildren<QPushButton*>()) {
    if (button->text() == "Ouvrir une image…") open = button;
  }
  ASSERT_NE(open, nullptr);
  answerFileDialog(path);
  QTest::mouseClick(open, Qt::LeftButton);

  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return workspace.templateDescriptor()->image() != demonstration && !section->isLoading(); }, 60000));
  EXPECT_FALSE(section->isUnreadable());
  ASSERT_TRUE(QTest::qWaitFor([&] { return workspace.model() && workspace.model()->id != before.id; }, 120000));
  ASSERT_TRUE(waitForModel(workspace));
  EXPECT_NE(workspace.model()->volume, before.volume) << "the part follows the new photo";
  // The same section shows the new picture: rebinding the template keeps it.
  EXPECT_EQ(panel->photoSection(), section);
  EXPECT_EQ(section->thumbnail().image(), *workspace.templateDescriptor()->image());
  QTest::qWait(50);
  QDir().mkpath(QStringLiteral(ZELTO_ARTIFACTS_FOLDER));
  EXPECT_TRUE(window.grab().save(QStringLiteral(ZELTO_ARTIFACTS_FOLDER) + "/PortraitPanel.png"));
}

}  // namespace zelto::portraitPanelDisplayTests
