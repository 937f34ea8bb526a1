#pragma once

#include "ZeltoApp/Outlines/OutlineSheetMaking.hpp"

namespace zelto {

// The main window's outline sheets as users meet them: the vector outline model for SVG and DXF
// files, the tracing model for pictures, each reading its file as it is made.
class OutlineSheets final : public OutlineSheetMaking {
 public:
  std::shared_ptr<QObject> makeOutlineImport(const QString& title, const QByteArray& data,
                                             ProfileFormat format) const override;
  std::shared_ptr<QObject> makeImageOutline(const QString& title, const QByteArray& data) const override;
};

}  // namespace zelto
