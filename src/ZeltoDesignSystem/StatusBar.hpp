#pragma once

#include <map>
#include <vector>

#include <QString>
#include <QWidget>

#include "ZeltoDesignSystem/StatusLevel.hpp"

class QLabel;

namespace zelto {

// A full-width bar of short status items: one row, 16 pixels apart, when they fit the width it is
// given, else one column, 4 pixels apart, tall enough for every item. Items sit at the leading edge
// on the bar material, in the status font (callout, monospaced digits); a flexible space between
// them takes the row's width left over, so the items after it sit at the trailing edge.
class StatusBar : public QWidget {
  Q_OBJECT

 public:
  explicit StatusBar(QWidget* parent = nullptr);

  // The bar takes the item.
  void addItem(QWidget* item);
  // A space at least `minimumLength` long in the bar's direction; in a row it also takes the width
  // that the items leave over.
  void addFlexibleSpace(int minimumLength);
  // Whether the items are stacked in a column.
  bool isStacked() const { return stacked_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The item's size in a row or a column; a flexible space is as long as its minimum.
  QSize idealSize(const QWidget* item, Qt::Orientation direction) const;
  int rowWidth() const;
  int rowHeight() const;
  int columnHeight() const;
  void arrange(int width);

  std::vector<QWidget*> items_;
  // The flexible spaces among the items, with their minimum lengths.
  std::map<const QWidget*, int> flexibleSpaces_;
  bool stacked_ = false;
};

// A label in the dimmed colour followed by its value, read as one element ("label value"). The
// value is shown verbatim: callers format numbers and sizes themselves.
class StatusBarItem : public QWidget {
  Q_OBJECT

 public:
  StatusBarItem(const QString& label, const QString& value, QWidget* parent = nullptr);

  void setLabel(const QString& label);
  void setValue(const QString& value);
  QString label() const;
  QString value() const;

 protected:
  bool event(QEvent* event) override;

 private:
  QLabel* label_;
  QLabel* value_;
};

// A status symbol in its level's colour followed by a text. Screen readers hear the text then the
// level's name ("Bloquant"…), never the symbol. It sets no font of its own.
class StatusBadge : public QWidget {
  Q_OBJECT

 public:
  StatusBadge(StatusLevel level, const QString& text, QWidget* parent = nullptr);

  void setLevel(StatusLevel level);
  void setText(const QString& text);
  StatusLevel level() const { return level_; }
  QString text() const;
  // The drawn symbol, for the level's colour.
  const QLabel& symbol() const { return *symbol_; }

 protected:
  bool event(QEvent* event) override;

 private:
  void refreshSymbol();

  StatusLevel level_;
  QLabel* symbol_;
  QLabel* text_;
};

}  // namespace zelto
