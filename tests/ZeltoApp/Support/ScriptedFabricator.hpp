#pragma once

#include <optional>
#include <vector>

#include <QFuture>
#include <QPromise>

#include "ZeltoApp/Core/AppError.hpp"
#include "ZeltoApp/Main/PartFabricator.hpp"

namespace zelto::testing {

// A fabricator that answers at once with the part or the error the test sets, and records what it
// was asked.
class ScriptedFabricator final : public PartFabricating {
 public:
  struct Call {
    bool exportLast;
    QString description;
    ExportFormat format;
  };

  FabricatedPart part{QStringLiteral("Support 3/4"), QStringLiteral("40 × 20 × 5 mm"), QByteArray("solid\0bytes", 11),
                      QStringLiteral("Support 3-4.stl"), QStringLiteral("model/stl")};
  std::optional<AppError> failure;
  // The answer never comes: the future is cancelled, as when the application closes meanwhile.
  bool abandons = false;
  std::vector<Call> calls;

  QFuture<FabricatedPart> fabricate(const QString& description, ExportFormat format) override {
    calls.push_back({false, description, format});
    return answer();
  }

  QFuture<FabricatedPart> exportLast(ExportFormat format) override {
    calls.push_back({true, {}, format});
    return answer();
  }

 private:
  QFuture<FabricatedPart> answer() const {
    if (abandons) {
      QPromise<FabricatedPart> promise;
      promise.start();
      return promise.future();
    }
    if (failure) return QtFuture::makeExceptionalFuture<FabricatedPart>(*failure);
    return QtFuture::makeReadyFuture(part);
  }
};

}  // namespace zelto::testing
