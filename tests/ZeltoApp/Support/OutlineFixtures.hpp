#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace zelto::outlineFixtures {

// The bytes of a drawing in the application's test fixtures; empty when it cannot be read.
inline QByteArray fixture(const char* name) {
  QFile file(QStringLiteral(ZELTO_APP_FIXTURES "/") + QString::fromUtf8(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace zelto::outlineFixtures
