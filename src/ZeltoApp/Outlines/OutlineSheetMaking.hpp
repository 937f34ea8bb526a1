#pragma once

#include <memory>

#include <QByteArray>
#include <QObject>
#include <QString>

#include "ZeltoImport/ProfileFormat.hpp"

namespace zelto {

// How a main window makes the models of its two outline sheets from the bytes of an imported
// file: the vector outline sheet for SVG and DXF, the tracing sheet for pictures. Each model is
// parsed or traced as it is made and throws ProfileImportError when the file gives no outline.
// The window holds the model while its sheet is shown.
class OutlineSheetMaking {
 public:
  virtual ~OutlineSheetMaking() = default;
  virtual std::shared_ptr<QObject> makeOutlineImport(const QString& title, const QByteArray& data,
                                                     ProfileFormat format) const = 0;
  virtual std::shared_ptr<QObject> makeImageOutline(const QString& title, const QByteArray& data) const = 0;
};

}  // namespace zelto
