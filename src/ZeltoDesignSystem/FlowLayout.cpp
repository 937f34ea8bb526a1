#include "ZeltoDesignSystem/FlowLayout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QWidget>

namespace zelto {

std::vector<FlowRow> breakRows(std::span<const QSizeF> sizes, double maxWidth, double spacing) {
  std::vector<FlowRow> rows(1);
  for (std::size_t index = 0; index < sizes.size(); ++index) {
    const double width = sizes[index].width();
    const double height = sizes[index].height();
    // Strict: a child that brings its row exactly to the width stays on it.
    if (!rows.back().indices.empty() && maxWidth < rows.back().width + spacing + width) {
      rows.emplace_back();
    }
    FlowRow& row = rows.back();
    row.width = row.indices.empty() ? width : row.width + spacing + width;
    row.height = std::max(row.height, height);
    row.indices.push_back(index);
  }
  if (rows.back().indices.empty()) {
    rows.pop_back();
  }
  return rows;
}

QSizeF flowSize(std::span<const QSizeF> sizes, std::optional<double> offeredWidth, double spacing) {
  const std::vector<FlowRow> rows =
      breakRows(sizes, offeredWidth.value_or(std::numeric_limits<double>::infinity()), spacing);
  double height = 0;
  double widest = 0;
  for (const FlowRow& row : rows) {
    height += row.height;
    widest = std::max(widest, row.width);
  }
  if (!rows.empty()) {
    height += spacing * static_cast<double>(rows.size() - 1);
  }
  return {offeredWidth.value_or(widest), height};
}

std::vector<QPointF> flowPlacement(std::span<const QSizeF> sizes, const QRectF& bounds, double spacing) {
  std::vector<QPointF> corners(sizes.size());
  double top = bounds.top();
  for (const FlowRow& row : breakRows(sizes, bounds.width(), spacing)) {
    // A row wider than the bounds overhangs both sides equally.
    double x = bounds.left() + (bounds.width() - row.width) / 2;
    for (const std::size_t index : row.indices) {
      corners[index] = QPointF(x, top + (row.height - sizes[index].height()) / 2);
      x += sizes[index].width() + spacing;
    }
    top += row.height + spacing;
  }
  return corners;
}

FlowLayout::FlowLayout(double spacing, QWidget* parent) : QLayout(parent), spacing_(spacing) {
  setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
  for (QLayoutItem* item : items_) {
    delete item;
  }
}

void FlowLayout::setFlowSpacing(double spacing) {
  spacing_ = spacing;
  invalidate();
}

void FlowLayout::addItem(QLayoutItem* item) {
  items_.push_back(item);
  invalidate();
}

QLayoutItem* FlowLayout::itemAt(int index) const {
  return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
  if (index < 0 || index >= count()) {
    return nullptr;
  }
  QLayoutItem* item = items_[static_cast<std::size_t>(index)];
  items_.erase(items_.begin() + index);
  invalidate();
  return item;
}

std::vector<QSizeF> FlowLayout::childSizes() const {
  std::vector<QSizeF> sizes;
  sizes.reserve(items_.size());
  for (const QLayoutItem* item : items_) {
    // Hidden widgets take no place.
    sizes.push_back(item->isEmpty() ? QSizeF(0, 0) : QSizeF(item->sizeHint()));
  }
  return sizes;
}

QSize FlowLayout::sizeHint() const {
  const std::vector<QSizeF> sizes = childSizes();
  const QMargins margins = contentsMargins();
  const QSizeF size = flowSize(sizes, std::nullopt, spacing_);
  return QSize(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))) +
         QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::minimumSize() const {
  // Narrowest: one child per row, as wide as the widest child.
  QSize widest;
  for (const QLayoutItem* item : items_) {
    if (!item->isEmpty()) {
      widest = widest.expandedTo(item->minimumSize());
    }
  }
  const QMargins margins = contentsMargins();
  return widest + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

int FlowLayout::heightForWidth(int width) const {
  const QMargins margins = contentsMargins();
  const std::vector<QSizeF> sizes = childSizes();
  const double inner = std::max(0, width - margins.left() - margins.right());
  return static_cast<int>(std::ceil(flowSize(sizes, inner, spacing_).height())) + margins.top() + margins.bottom();
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const QRect inner = contentsRect();
  const std::vector<QSizeF> sizes = childSizes();
  const std::vector<QPointF> corners = flowPlacement(sizes, QRectF(inner), spacing_);
  for (std::size_t index = 0; index < items_.size(); ++index) {
    const QPoint corner(static_cast<int>(std::floor(corners[index].x())),
                        static_cast<int>(std::floor(corners[index].y())));
    items_[index]->setGeometry(QRect(corner, sizes[index].toSize()));
  }
}

}  // namespace zelto
