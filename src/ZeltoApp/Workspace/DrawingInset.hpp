#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QAbstractButton>
#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QUuid>

#include "ZeltoApp/Core/DisplayUnit.hpp"
#include "ZeltoApp/Core/MainThreadScheduler.hpp"
#include "ZeltoApp/Drawing/DrawingRenderer.hpp"

namespace zelto {

class DrawingBoard;
class DrawingPaper;
class WorkspaceViewModel;

// The live technical drawing in a workspace's corner: drawn away from the main thread once per new
// model, 150 ms after the last one, and published with its PDF, the part's title and whether it is
// busy to the application's drawing board while its window is the main window the board names (the
// one the user worked in last), or, before the board names one, while its window is the active
// one. A click opens the drawing window.
class DrawingInset : public QAbstractButton {
  Q_OBJECT

 public:
  struct Dependencies {
    // The clock of the 150 ms wait; main-thread timers without one.
    std::shared_ptr<MainThreadScheduler> scheduler;
    // The drawing of a source; renderDrawing without one.
    std::function<std::optional<RenderedDrawing>(const ExportSource&)> render;
    // The unit lengths are written in; millimetres without one.
    std::function<DisplayUnit()> displayUnit;
    // Whether the inset's window is the active one; asked of the window without one. Decides
    // only while the board names no main window.
    std::function<bool()> isActiveWindow;
  };

  static constexpr MainThreadScheduler::Duration wait = std::chrono::milliseconds(150);

  // `board` may be null: the inset then draws for itself only. `openWindow` opens the drawing window.
  DrawingInset(WorkspaceViewModel& workspace, DrawingBoard* board, std::function<void()> openWindow,
               Dependencies dependencies = {}, QWidget* parent = nullptr);
  ~DrawingInset() override;

  // The inset's size in a container: 30 % of its width, at most the inset token, always 297:210.
  static QSize sizeIn(QSize container);

  const std::optional<QImage>& image() const { return image_; }
  const std::optional<QByteArray>& pdf() const { return pdf_; }
  bool isRendering() const { return isRendering_; }
  bool isBusy() const;
  int renderCount() const { return renderCount_; }

  // Draws the current model again, as for a new one: the unit lengths are written in changed.
  void redraw();

  // Writes the inset's drawing, title and busy state to the board while the inset publishes.
  void publishToBoard();

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void modelChanged();
  void startRender();
  void renderAfterWait(int run, ExportSource source);
  void setRendering(bool rendering);
  void busyMayHaveChanged();
  // Whether the board takes this inset's drawing now.
  bool publishes() const;

  WorkspaceViewModel& workspace_;
  QPointer<DrawingBoard> board_;
  std::function<void()> openWindow_;
  Dependencies dependencies_;
  DrawingPaper* paper_;
  std::optional<QUuid> modelKey_;
  std::optional<QImage> image_;
  std::optional<QByteArray> pdf_;
  bool isRendering_ = false;
  bool lastBusy_ = false;
  int run_ = 0;
  int renderCount_ = 0;
  MainThreadScheduler::Handle pendingWait_;
  QPointer<QWidget> watchedWindow_;
};

}  // namespace zelto
