#include "ZeltoApp/Drawing/DrawingWindow.hpp"

#include <cmath>

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Drawing/DrawingBoard.hpp"
#include "ZeltoApp/Drawing/DrawingPaper.hpp"
#include "ZeltoApp/Drawing/DrawingPdfView.hpp"
#include "ZeltoDesignSystem/BusyIndicator.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/SymbolIcon.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto {

namespace {

int points(double value) { return static_cast<int>(value); }

QLabel* caption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(Font::zeltoCaption());
  label->setForegroundRole(QPalette::PlaceholderText);
  label->setAlignment(Qt::AlignHCenter);
  label->setWordWrap(true);
  return label;
}

QAction* zoomAction(QToolBar* toolBar, const char* title, SymbolName symbol, QList<QKeySequence> keys) {
  QAction* action =
      toolBar->addAction(SymbolIcon::named(symbol, toolBar->palette().color(QPalette::ButtonText)), appText(title));
  action->setShortcuts(keys);
  action->setShortcutContext(Qt::WindowShortcut);
  return action;
}

}  // namespace

DrawingWindow::DrawingWindow(DrawingBoard& board, QWidget* parent)
    : QMainWindow(parent),
      board_(board),
      zoom_(new DrawingZoom(this)),
      pages_(new QStackedWidget(this)),
      emptyPage_(makeEmptyPage()),
      paper_(new DrawingPaper(this)),
      pdfPage_(makePdfPage()),
      toolBar_(new QToolBar(appText("Zoom"), this)) {
  paper_->setAccessibleName(appText("Schéma technique coté"));
  auto* paperPage = new QWidget(this);
  auto* paperLayout = new QVBoxLayout(paperPage);
  const int inset = points(ZeltoSpacing::large);
  paperLayout->setContentsMargins(inset, inset, inset, inset);
  paperLayout->addWidget(paper_, 0, Qt::AlignCenter);
  pages_->addWidget(emptyPage_);
  pages_->addWidget(paperPage);
  pages_->addWidget(pdfPage_);
  // The content never lays out smaller than the inset's sheet.
  pages_->setMinimumSize(points(ZeltoLayout::drawingInsetWidth),
                         static_cast<int>(std::ceil(ZeltoLayout::drawingInsetWidth / ZeltoLayout::drawingAspectRatio)));
  setCentralWidget(pages_);

  toolBar_->setObjectName("zelto.drawing.zoom");
  toolBar_->setMovable(false);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  connect(zoomAction(toolBar_, "Réduire", "minus.magnifyingglass", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}),
          &QAction::triggered, zoom_, &DrawingZoom::zoomOut);
  connect(zoomAction(toolBar_, "Ajuster à la fenêtre", "arrow.up.left.and.down.right.magnifyingglass",
                     {QKeySequence(Qt::CTRL | Qt::Key_0)}),
          &QAction::triggered, zoom_, &DrawingZoom::fit);
  // Ctrl+= too: on many layouts "+" needs Shift.
  connect(zoomAction(toolBar_, "Agrandir", "plus.magnifyingglass",
                     {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}),
          &QAction::triggered, zoom_, &DrawingZoom::zoomIn);
  addToolBar(toolBar_);

  for (auto signal : {&DrawingBoard::imageChanged, &DrawingBoard::pdfChanged, &DrawingBoard::titleChanged,
                      &DrawingBoard::busyChanged}) {
    connect(&board_, signal, this, &DrawingWindow::follow);
  }
  follow();
}

QWidget* DrawingWindow::makeEmptyPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->addStretch();
  auto* symbol = new QLabel(page);
  const int size = points(ZeltoLayout::illustrationSize) / 2;
  symbol->setPixmap(SymbolIcon::pixmap("pencil.and.ruler", SystemColor::secondaryLabel(), size, devicePixelRatioF()));
  symbol->setAlignment(Qt::AlignHCenter);
  layout->addWidget(symbol);
  auto* title = new QLabel(appText("Aucune pièce ouverte"), page);
  title->setObjectName("emptyTitle");
  title->setFont(Font::zeltoSectionTitle());
  title->setAlignment(Qt::AlignHCenter);
  layout->addWidget(title);
  auto* description = caption(appText("Ouvrez ou décrivez une pièce : son schéma s’affiche ici."), page);
  description->setObjectName("emptyDescription");
  layout->addWidget(description);
  layout->addStretch();
  return page;
}

QWidget* DrawingWindow::makePdfPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  const int inset = points(ZeltoSpacing::large);
  layout->setContentsMargins(inset, inset, inset, inset);
  layout->setSpacing(points(ZeltoSpacing::medium));
  pdfView_ = new DrawingPdfView(page);
  pdfView_->setAccessibleName(appText("Schéma technique coté"));
  zoom_->setView(pdfView_);
  pdfBusy_ = new BusyIndicator(pdfView_);
  pdfBusy_->setAccessibleName(appText("Schéma en cours de mise à jour"));
  pdfBusy_->hide();
  // The indicator keeps to the drawing's corner as the view is laid out and resized, and as its
  // scroll bars come and go.
  pdfView_->viewport()->installEventFilter(this);
  layout->addWidget(pdfView_, 1);
  auto* captions = new QVBoxLayout;
  captions->setSpacing(points(ZeltoSpacing::xxSmall));
  captions->addWidget(
      caption(appText("Molette ou défilement : zoom. Glisser : déplacer. Double-clic : feuille entière."), page));
  captions->addWidget(caption(appText("Pour l’enregistrer : Exporter…, puis « Schéma technique coté (PDF) »."), page));
  layout->addLayout(captions);
  return page;
}

QString DrawingWindow::currentPage() const {
  if (pages_->currentWidget() == pdfPage_) {
    return "pdf";
  }
  return pages_->currentWidget() == emptyPage_ ? "empty" : "paper";
}

void DrawingWindow::follow() {
  setWindowTitle(board_.title().value_or(appText("Schéma technique coté")));
  if (board_.pdf()) {
    pdfView_->show(*board_.pdf());
    pdfBusy_->setVisible(board_.isBusy());
    pages_->setCurrentWidget(pdfPage_);
    toolBar_->setVisible(true);
  } else if (!board_.image() && !board_.isBusy()) {
    pages_->setCurrentWidget(emptyPage_);
    toolBar_->setVisible(false);
  } else {
    paper_->setImage(board_.image());
    paper_->setBusy(board_.isBusy());
    pages_->setCurrentIndex(1);
    toolBar_->setVisible(false);
  }
}

void DrawingWindow::placeBusyIndicator() {
  const int space = points(ZeltoSpacing::small);
  const QRect inside = pdfView_->viewport()->geometry().adjusted(space, space, -space, -space);
  pdfBusy_->setGeometry(
      QStyle::alignedRect(pdfView_->layoutDirection(), Qt::AlignTop | Qt::AlignTrailing, pdfBusy_->size(), inside));
}

bool DrawingWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pdfView_->viewport() && event->type() == QEvent::Resize) {
    placeBusyIndicator();
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace zelto
