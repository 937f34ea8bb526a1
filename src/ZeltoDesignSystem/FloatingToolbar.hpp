#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include "ZeltoDesignSystem/SymbolName.hpp"

class QMenu;
class QScrollArea;

namespace zelto {

// A compact row of icon-only controls floating over content on a translucent capsule. When the
// row is wider than the toolbar, it keeps its natural size and scrolls sideways, without scroll
// bars, inside a capsule inset 12 pixels from each side.
class FloatingToolbar : public QWidget {
  Q_OBJECT

 public:
  explicit FloatingToolbar(QWidget* parent = nullptr);

  // The toolbar takes the item.
  void addItem(QWidget* item);
  bool isScrolling() const { return scrolling_; }
  // The capsule that holds the items, in either form.
  QWidget& bar() const { return *bar_; }
  QScrollArea& scrollArea() const { return *scrollArea_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void arrange();

  QWidget* bar_;
  QScrollArea* scrollArea_;
  bool scrolling_ = false;
};

// An icon-only push button (`isOn` none) or toggle (`isOn` given) of a toolbar: at least 28 × 28
// pixels, clickable across its whole square, its title as tooltip and accessible name. Busy, it
// shows a spinner; a busy push button cannot be clicked, a busy toggle still can. A click runs
// `action`; the look changes only when the owner calls setOn.
class ToolbarIconButton : public QAbstractButton {
  Q_OBJECT

 public:
  ToolbarIconButton(const QString& title, SymbolName systemImage, std::optional<bool> isOn, bool isBusy,
                    std::function<void()> action, QWidget* parent = nullptr);

  void setTitle(const QString& title);
  void setSystemImage(SymbolName systemImage);
  void setOn(std::optional<bool> isOn);
  void setBusy(bool isBusy);

  QString title() const { return title_; }
  std::string systemImage() const { return std::string(systemImage_.text()); }
  std::optional<bool> isOn() const { return isOn_; }
  bool isBusy() const { return isBusy_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  void updateSpinner();

  QString title_;
  SymbolName systemImage_;
  std::optional<bool> isOn_;
  bool isBusy_;
  std::function<void()> action_;
  int spinnerTimer_ = 0;
  int spinnerStep_ = 0;
};

// An icon-only pull-down button of a toolbar: its menu's items are built once, by `content`, when
// the button is made. No menu indicator is drawn; it stays clickable while busy.
class ToolbarMenuButton : public QAbstractButton {
  Q_OBJECT

 public:
  ToolbarMenuButton(const QString& title, SymbolName systemImage, bool isBusy,
                    const std::function<void(QMenu&)>& content, QWidget* parent = nullptr);

  void setBusy(bool isBusy);
  QString title() const { return title_; }
  bool isBusy() const { return isBusy_; }
  QMenu& menu() const { return *menu_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  QString title_;
  SymbolName systemImage_;
  bool isBusy_;
  QMenu* menu_;
  int spinnerTimer_ = 0;
  int spinnerStep_ = 0;
};

}  // namespace zelto
