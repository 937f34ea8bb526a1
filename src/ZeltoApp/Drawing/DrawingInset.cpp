#include "ZeltoApp/Drawing/DrawingInset.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QtConcurrent/QtConcurrentRun>

#include "ZeltoApp/Drawing/DrawingBoard.hpp"
#include "ZeltoApp/Drawing/DrawingPaper.hpp"
#include "ZeltoApp/Shell/AppText.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto {

namespace {

// Made on the worker, shared with the board and the paper without copying pixels.
QImage toQImage(const RgbaImage& image) {
  QImage converted(image.width, image.height, QImage::Format_RGBA8888);
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(converted.scanLine(y), image.rgba.data() + row * static_cast<std::size_t>(y), row);
  }
  return converted;
}

struct FinishedDrawing {
  QImage image;
  QByteArray pdf;
};

}  // namespace

DrawingInset::DrawingInset(WorkspaceViewModel& workspace, DrawingBoard* board, std::function<void()> openWindow,
                           Dependencies dependencies, QWidget* parent)
    : QAbstractButton(parent),
      workspace_(workspace),
      board_(board),
      openWindow_(std::move(openWindow)),
      dependencies_(std::move(dependencies)),
      paper_(new DrawingPaper(this)) {
  if (!dependencies_.scheduler) {
    dependencies_.scheduler = std::make_shared<TimerMainThreadScheduler>();
  }
  if (!dependencies_.render) {
    dependencies_.render = renderDrawing;
  }
  if (!dependencies_.displayUnit) {
    dependencies_.displayUnit = [] { return DisplayUnit::millimeters; };
  }
  if (!dependencies_.isActiveWindow) {
    dependencies_.isActiveWindow = [this] { return window()->isActiveWindow(); };
  }
  setObjectName("zelto.drawing.inset");
  setToolTip(appText("Ouvrir le schéma dans une fenêtre"));
  setAccessibleName(appText("Schéma technique coté"));
  setAccessibleDescription(appText("Ouvre le schéma dans une fenêtre"));
  setCursor(Qt::PointingHandCursor);
  paper_->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* shadow = new QGraphicsDropShadowEffect(paper_);
  shadow->setColor(QColor(0, 0, 0, 77));
  shadow->setBlurRadius(8);
  shadow->setOffset(0, 2);
  paper_->setGraphicsEffect(shadow);

  connect(this, &QAbstractButton::clicked, this, [this] {
    if (openWindow_) {
      openWindow_();
    }
  });
  connect(&workspace_, &WorkspaceViewModel::modelChanged, this, &DrawingInset::modelChanged);
  connect(&workspace_, &WorkspaceViewModel::isGeneratingChanged, this, &DrawingInset::busyMayHaveChanged);
  lastBusy_ = isBusy();
  modelKey_ = workspace_.model() ? std::optional(workspace_.model()->id) : std::nullopt;
  startRender();
}

DrawingInset::~DrawingInset() { pendingWait_.cancel(); }

QSize DrawingInset::sizeIn(QSize container) {
  const double width = std::min(0.3 * container.width(), ZeltoLayout::drawingInsetWidth);
  return {static_cast<int>(std::lround(width)), static_cast<int>(std::lround(width / ZeltoLayout::drawingAspectRatio))};
}

QSize DrawingInset::sizeHint() const {
  return sizeIn(QSize(static_cast<int>(ZeltoLayout::drawingInsetWidth / 0.3), 0));
}

bool DrawingInset::isBusy() const { return isRendering_ || workspace_.isGenerating(); }

void DrawingInset::paintEvent(QPaintEvent*) {}

void DrawingInset::resizeEvent(QResizeEvent*) { paper_->setGeometry(rect()); }

void DrawingInset::showEvent(QShowEvent* event) {
  QAbstractButton::showEvent(event);
  if (watchedWindow_ != window()) {
    if (watchedWindow_) {
      watchedWindow_->removeEventFilter(this);
    }
    watchedWindow_ = window();
    watchedWindow_->installEventFilter(this);
  }
  publishToBoard();
}

bool DrawingInset::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedWindow_ && event->type() == QEvent::ActivationChange) {
    publishToBoard();
  }
  return QAbstractButton::eventFilter(watched, event);
}

void DrawingInset::modelChanged() {
  const std::optional<QUuid> key = workspace_.model() ? std::optional(workspace_.model()->id) : std::nullopt;
  if (key == modelKey_) {
    return;
  }
  modelKey_ = key;
  startRender();
}

void DrawingInset::redraw() { startRender(); }

void DrawingInset::startRender() {
  // A newer model supersedes the run that waits: it never renders, and only the newest run may
  // declare the drawing done.
  pendingWait_.cancel();
  const int run = ++run_;
  std::optional<ExportSource> source = workspace_.exportSource(dependencies_.displayUnit());
  if (!source) {
    image_.reset();
    pdf_.reset();
    paper_->setImage(std::nullopt);
    publishToBoard();
    return;
  }
  setRendering(true);
  pendingWait_ = dependencies_.scheduler->after(
      wait, [this, run, source = std::move(*source)]() mutable { renderAfterWait(run, std::move(source)); });
}

void DrawingInset::renderAfterWait(int run, ExportSource source) {
  if (run != run_) {
    return;
  }
  ++renderCount_;
  auto render = dependencies_.render;
  QtConcurrent::run([render, source = std::move(source)]() -> std::optional<FinishedDrawing> {
    std::optional<RenderedDrawing> drawing = render(source);
    if (!drawing) {
      return std::nullopt;
    }
    return FinishedDrawing{toQImage(drawing->image),
                           QByteArray(drawing->pdf.data(), static_cast<qsizetype>(drawing->pdf.size()))};
  }).then(this, [this, run](std::optional<FinishedDrawing> finished) {
    if (run != run_) {
      return;  // superseded while it rendered: a newer run decides what shows
    }
    if (finished) {
      image_ = std::move(finished->image);
      pdf_ = std::move(finished->pdf);
    } else {
      image_.reset();
      pdf_.reset();
    }
    paper_->setImage(image_);
    setRendering(false);
  });
}

void DrawingInset::setRendering(bool rendering) {
  isRendering_ = rendering;
  busyMayHaveChanged();
  if (!rendering) {
    publishToBoard();
  }
}

void DrawingInset::busyMayHaveChanged() {
  const bool busy = isBusy();
  paper_->setBusy(busy);
  if (busy != lastBusy_) {
    lastBusy_ = busy;
    publishToBoard();
  }
}

void DrawingInset::publishToBoard() {
  if (!board_ || !dependencies_.isActiveWindow()) {
    return;
  }
  board_->setImage(image_);
  board_->setPdf(pdf_);
  board_->setTitle(QString::fromStdString(workspace_.title().string()));
  board_->setBusy(isBusy());
}

}  // namespace zelto
