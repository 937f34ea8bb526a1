#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include <QLayout>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace zelto {

// One row of a flow: its children's positions, the sum of their widths plus the spacing between
// neighbours, and its tallest child's height.
struct FlowRow {
  std::vector<std::size_t> indices;
  double width = 0;
  double height = 0;
};

// Breaks children of these sizes into rows no wider than `maxWidth`, like words in a paragraph: a
// child that would make its row wider than `maxWidth` starts a new row, unless the row is empty
// (a child wider than `maxWidth` gets a row of its own, never dropped).
std::vector<FlowRow> breakRows(std::span<const QSizeF> sizes, double maxWidth, double spacing);

// The size a flow wants in the width offered (none: one row), and where each child's top-left
// corner goes in `bounds`: rows centred horizontally, children centred vertically in their row.
QSizeF flowSize(std::span<const QSizeF> sizes, std::optional<double> offeredWidth, double spacing);
std::vector<QPointF> flowPlacement(std::span<const QSizeF> sizes, const QRectF& bounds, double spacing);

// Lines up its widgets left to right, wrapping into as many centred rows as the width needs, with
// `spacing` between neighbours and between rows. Children are measured at their size hint on
// every pass: nothing is cached.
class FlowLayout : public QLayout {
 public:
  explicit FlowLayout(double spacing, QWidget* parent = nullptr);
  ~FlowLayout() override;

  double flowSpacing() const { return spacing_; }
  void setFlowSpacing(double spacing);

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;

  QSize sizeHint() const override;
  QSize minimumSize() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  Qt::Orientations expandingDirections() const override { return {}; }
  void setGeometry(const QRect& rect) override;

 private:
  std::vector<QSizeF> childSizes() const;

  double spacing_;
  std::vector<QLayoutItem*> items_;
};

}  // namespace zelto
