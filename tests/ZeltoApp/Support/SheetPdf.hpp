#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

namespace zelto::testing {

// A one-page A4 landscape PDF with a frame and a mark that tells one drawing from another.
inline QByteArray sheetPdf(int mark) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageOrientation(QPageLayout::Landscape);
  writer.setPageMargins(QMarginsF());
  QPainter painter(&writer);
  painter.setPen(QPen(Qt::black, 20));
  painter.drawRect(QRect(QPoint(100, 100), QSize(writer.width() - 200, writer.height() - 200)));
  painter.drawText(500, 500, QString::number(mark));
  painter.end();
  return bytes;
}

}  // namespace zelto::testing
