#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include "ZeltoDesignSystem/FloatingToolbar.hpp"
#include "ZeltoDesignSystem/FlowLayout.hpp"
#include "ZeltoDesignSystem/InspectorRow.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/ParameterRow.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto::galleryTests {

// The canvas behind the components, as the workspace paints it.
class Canvas : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), RadialGradient::zeltoCanvas(size()));
  }
};

// One window with every component of the design system.
struct Gallery {
  Canvas window;
  FloatingToolbar* toolbar = new FloatingToolbar;
  FloatingToolbar* scrollingToolbar = new FloatingToolbar;
  std::vector<StatusBadge*> badges;
  QWidget* panel = new QWidget;

  Gallery() {
    auto* columns = new QHBoxLayout(&window);
    columns->setContentsMargins(24, 24, 24, 24);
    columns->setSpacing(40);

    auto* left = new QVBoxLayout;
    left->setSpacing(16);
    auto addTools = [](FloatingToolbar* bar, int count) {
      struct Tool {
        const char* title;
        SymbolName symbol;
      };
      const std::array<Tool, 6> tools{{{"Ouvrir", "folder"},
                                       {"Historique", "clock"},
                                       {"Modifier", "square.and.pencil"},
                                       {"Photo", "camera.viewfinder"},
                                       {"Assistant", "sparkle"},
                                       {"Imprimer", "printer"}}};
      for (int index = 0; index < count; ++index) {
        const auto& [title, symbol] = tools[static_cast<std::size_t>(index) % tools.size()];
        const std::optional<bool> on = index == 1 ? std::optional<bool>(true) : std::nullopt;
        bar->addItem(new ToolbarIconButton(QString::fromUtf8(title), symbol, on, index == 2, [] {}));
      }
      bar->addItem(new ToolbarMenuButton(QStringLiteral("Vues"), "cube.transparent", false,
                                         [](QMenu& menu) { menu.addAction(QStringLiteral("Dessus")); }));
    };
    addTools(toolbar, 6);
    addTools(scrollingToolbar, 14);
    left->addWidget(toolbar);
    scrollingToolbar->setFixedWidth(240);
    left->addWidget(scrollingToolbar, 0, Qt::AlignLeft);

    for (const auto& [level, text] :
         std::array<std::pair<StatusLevel, const char*>, 4>{{{StatusLevel::ok, "Prête à imprimer"},
                                                             {StatusLevel::info, "Supports conseillés"},
                                                             {StatusLevel::warning, "Paroi fine"},
                                                             {StatusLevel::blocking, "Trop grande pour le plateau"}}}) {
      badges.push_back(new StatusBadge(level, QString::fromUtf8(text)));
      left->addWidget(badges.back());
    }

    auto* chips = new QWidget;
    auto* flow = new FlowLayout(ZeltoSpacing::small, chips);
    for (const char* title :
         {"Bac 2×3", "Crochet mural", "Boîte à charnière", "Engrenage", "Bouton", "Entretoise", "Pot à crayons"}) {
      flow->addWidget(new SuggestionChip(QString::fromUtf8(title), [] {}));
    }
    chips->setFixedWidth(300);
    left->addWidget(chips);
    left->addStretch(1);
    columns->addLayout(left);

    auto* rows = new QVBoxLayout(panel);
    rows->setSpacing(8);
    rows->addWidget(new PanelSectionHeader(QStringLiteral("Dimensions")));
    rows->addWidget(new InspectorRow(InspectorRowStyle::zeltoInspectorControl(), QStringLiteral("Hauteur"),
                                     new UnitField(QStringLiteral("mm"), new QDoubleSpinBox)));
    rows->addWidget(new InspectorRow(InspectorRowStyle::zeltoInspectorWideControl(), QStringLiteral("Nom"),
                                     new QLineEdit(QStringLiteral("Bac à vis"))));
    rows->addWidget(new InspectorRow(QStringLiteral("Volume de matière"), QStringLiteral("12,4 cm³")));
    rows->addWidget(new ParameterRow(QStringLiteral("Épaisseur de paroi"), QStringLiteral("Au moins deux passes"),
                                     ParameterIssue{StatusLevel::warning, QStringLiteral("Plus fine que deux passes")},
                                     new UnitField(QStringLiteral("mm"), new QDoubleSpinBox),
                                     InspectorRowStyle::zeltoInspectorControl()));
    auto* status = new StatusBar;
    status->addItem(new StatusBarItem(QStringLiteral("Triangles"), QStringLiteral("12 480")));
    status->addItem(new StatusBarItem(QStringLiteral("Volume"), QStringLiteral("12,4 cm³")));
    rows->addStretch(1);
    rows->addWidget(status);
    panel->setFixedWidth(static_cast<int>(ZeltoLayout::inspectorWidth));
    panel->setAutoFillBackground(true);
    columns->addWidget(panel);

    window.resize(900, 560);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
  }
};

QString screenshotPath() { return QStringLiteral(ZELTO_GALLERY_SCREENSHOT); }

QPoint inWindow(const QWidget& widget, QPoint point, const QWidget& window) { return widget.mapTo(&window, point); }

// Whether some pixel of the rectangle has the colour, to the rounding of antialiasing.
bool hasColour(const QImage& image, const QRect& area, const QColor& colour) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (std::abs(pixel.red() - colour.red()) <= 3 && std::abs(pixel.green() - colour.green()) <= 3 &&
          std::abs(pixel.blue() - colour.blue()) <= 3) {
        return true;
      }
    }
  }
  return false;
}

TEST(GalleryTests, TheGalleryLooksAsDesigned) {
  Gallery gallery;
  const QImage shot = gallery.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const qreal ratio = shot.devicePixelRatio();
  ASSERT_EQ(ratio, 1.0);
  QDir().mkpath(QFileInfo(screenshotPath()).absolutePath());
  ASSERT_TRUE(shot.save(screenshotPath()));

  // Each badge's symbol is drawn in its level's colour (the information one a dimmed gray).
  for (StatusBadge* badge : gallery.badges) {
    const QRect symbol(inWindow(*badge, badge->symbol().geometry().topLeft(), gallery.window), badge->symbol().size());
    QColor expected = color(badge->level());
    if (expected.alpha() < 255) {
      // Blended over the canvas behind it.
      const QColor behind = shot.pixelColor(symbol.topLeft() - QPoint(2, 0));
      const double alpha = expected.alphaF();
      expected = QColor::fromRgbF(static_cast<float>(expected.redF() * alpha + behind.redF() * (1 - alpha)),
                                  static_cast<float>(expected.greenF() * alpha + behind.greenF() * (1 - alpha)),
                                  static_cast<float>(expected.blueF() * alpha + behind.blueF() * (1 - alpha)));
    }
    EXPECT_TRUE(hasColour(shot, symbol, expected)) << badge->text().toStdString();
  }

  // The fitting toolbar is a translucent capsule: between the window colour and the canvas.
  ASSERT_FALSE(gallery.toolbar->isScrolling());
  ASSERT_TRUE(gallery.scrollingToolbar->isScrolling());
  const QWidget& capsule = gallery.toolbar->bar();
  const QPoint gap = inWindow(capsule, QPoint(capsule.width() - 5, capsule.height() / 2), gallery.window);
  const QColor glass = shot.pixelColor(gap);
  const QColor window = QApplication::palette().color(QPalette::Window);
  const QRadialGradient canvas = RadialGradient::zeltoCanvas(gallery.window.size());
  QImage background(gallery.window.size(), QImage::Format_RGB32);
  {
    QPainter painter(&background);
    painter.fillRect(background.rect(), canvas);
  }
  const QColor behind = background.pixelColor(gap);
  // The canvas corner shows the gradient, darker towards the edge colour than the centre.
  EXPECT_EQ(shot.pixelColor(1, 1).rgb(), background.pixelColor(1, 1).rgb());
  EXPECT_NE(shot.pixelColor(1, 1).rgb(), Color::zeltoCanvasCenter().rgb());
  for (const auto& [mixed, front, back] :
       {std::tuple{glass.red(), window.red(), behind.red()}, std::tuple{glass.green(), window.green(), behind.green()},
        std::tuple{glass.blue(), window.blue(), behind.blue()}}) {
    EXPECT_NEAR(mixed, 0.85 * front + 0.15 * back, 3.0);
  }
  // Outside the capsule's rounded end the canvas shows through.
  const QPoint corner = inWindow(capsule, QPoint(0, 0), gallery.window);
  EXPECT_EQ(shot.pixelColor(corner).rgb(), background.pixelColor(corner).rgb());
}

}  // namespace zelto::galleryTests
