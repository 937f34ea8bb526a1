#include "ZeltoApp/Workspace/DrawingInset.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QtConcurrent/QtConcurrentRun>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/FreedMemory.hpp"
#include "ZeltoApp/Drawing/DrawingBoard.hpp"
#include "ZeltoApp/Drawing/DrawingPaper.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto {

namespace {

bool isOpaqueGrey(const RgbaImage& image, std::size_t size) {
  for (std::size_t at = 0; at < size; at += 4) {
    const std::uint8_t* pixel = image.rgba.data() + at;
    if (pixel[0] != pixel[1] || pixel[0] != pixel[2] || pixel[3] != 255) {
      return false;
    }
  }
  return true;
}

// Made on the worker, shared with the board and the paper without copying pixels. A drawing is
// black ink on white paper: when every pixel is an opaque grey, one byte a pixel shows exactly the
// same as four. Otherwise the image takes over the drawing's own buffer rather than holding a
// second sheet of pixels beside it.
QImage toQImage(RgbaImage&& image) {
  const std::size_t row = static_cast<std::size_t>(std::max(image.width, 0)) * 4;
  const std::size_t size = row * static_cast<std::size_t>(std::max(image.height, 0));
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() < size) {
    return QImage();
  }
  if (isOpaqueGrey(image, size)) {
    QImage grey(image.width, image.height, QImage::Format_Grayscale8);
    if (!grey.isNull()) {
      for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* source = image.rgba.data() + row * static_cast<std::size_t>(y);
        uchar* line = grey.scanLine(y);
        for (int x = 0; x < image.width; ++x) {
          line[x] = source[4 * static_cast<std::size_t>(x)];
        }
      }
      return grey;
    }
  }
  auto* pixels = new std::vector<std::uint8_t>(std::move(image.rgba));
  return QImage(
      pixels->data(), image.width, image.height, static_cast<qsizetype>(row), QImage::Format_RGBA8888,
      [](void* buffer) { delete static_cast<std::vector<std::uint8_t>*>(buffer); }, pixels);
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
  if (board_) {
    // The inset of a window the user comes back to publishes its own drawing at once.
    connect(board_, &DrawingBoard::mainWindowChanged, this, &DrawingInset::publishToBoard);
  }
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
    return FinishedDrawing{toQImage(std::move(drawing->image)),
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
    // The drawing's canvas and the bitmap it replaced are gone.
    FreedMemory::shared().request();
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

bool DrawingInset::publishes() const {
  if (!board_) {
    return false;
  }
  if (const QWidget* main = board_->mainWindow()) {
    return main == window();
  }
  return dependencies_.isActiveWindow();
}

void DrawingInset::publishToBoard() {
  if (!publishes()) {
    return;
  }
  board_->setImage(image_);
  board_->setPdf(pdf_);
  board_->setTitle(QString::fromStdString(workspace_.title().string()));
  board_->setBusy(isBusy());
}

}  // namespace zelto
