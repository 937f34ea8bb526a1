// Any bytes as the printer profiles stored in the user settings (a hand edit, a damaged file): the
// store starts with at least one profile and a default among them, and what it wrote back is read
// again without loss.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>

#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"

namespace zelto::printProfileStoreFuzz {

bool sameProfiles(const PrintProfileStore& a, const PrintProfileStore& b) {
  if (a.profiles().size() != b.profiles().size() || a.defaultID() != b.defaultID()) return false;
  for (qsizetype index = 0; index < a.profiles().size(); ++index) {
    const NamedPrintProfile& x = a.profiles().at(index);
    const NamedPrintProfile& y = b.profiles().at(index);
    // Dates are stored as seconds in a double: the nanoseconds of the clock may round.
    if (x.id != y.id || x.name != y.name || !(x.settings == y.settings) ||
        x.calibratedAt.has_value() != y.calibratedAt.has_value()) {
      return false;
    }
  }
  return true;
}

void check(const QString& key, const QByteArray& bytes) {
  MemoryUserDefaults defaults;
  defaults.setData(key, bytes);
  const PrintProfileStore store(defaults);
  if (store.profiles().isEmpty() || !store.profile(store.defaultID()) || store.activeID() != store.defaultID()) {
    std::abort();
  }
  const PrintProfileStore reopened(defaults);
  if (!sameProfiles(store, reopened) || reopened.loadNotice()) std::abort();
}

}  // namespace zelto::printProfileStoreFuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  zelto::printProfileStoreFuzz::check(QStringLiteral("printProfiles"), bytes);
  zelto::printProfileStoreFuzz::check(QStringLiteral("printProfile"), bytes);
  return 0;
}
