#include "ZeltoApp/Shell/TerminationSignals.hpp"

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace zelto {

namespace terminationSignalsDetail {

// Written by the signal handler, read by the event loop: [0] is written to, [1] read from.
std::array<int, 2> pipeEnds{-1, -1};
constexpr std::array<int, 2> handledSignals{SIGTERM, SIGINT};
std::array<struct sigaction, 2> previousActions{};

extern "C" void writeSignal(int signal) {
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signal);
  // Async-signal-safe; a full pipe already holds a pending quit.
  [[maybe_unused]] const ssize_t written = ::write(pipeEnds[0], &byte, 1);
  errno = savedErrno;
}

}  // namespace terminationSignalsDetail

using namespace terminationSignalsDetail;

TerminationSignals::TerminationSignals(std::function<void(int signal)> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
  if (pipeEnds[0] != -1) return;
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0) return;
  pipeEnds = {ends[0], ends[1]};
  notifier_ = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readSignals);
  for (std::size_t index = 0; index < handledSignals.size(); ++index) {
    struct sigaction action {};
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(handledSignals[index], &action, &previousActions[index]);
  }
}

TerminationSignals::~TerminationSignals() {
  if (!notifier_) return;
  for (std::size_t index = 0; index < handledSignals.size(); ++index) {
    ::sigaction(handledSignals[index], &previousActions[index], nullptr);
  }
  delete notifier_;
  notifier_ = nullptr;
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
  pipeEnds = {-1, -1};
}

void TerminationSignals::readSignals() {
  std::array<unsigned char, 16> bytes{};
  ssize_t count = 0;
  while ((count = ::read(pipeEnds[1], bytes.data(), bytes.size())) > 0) {
    for (ssize_t index = 0; index < count; ++index) {
      if (onSignal_) onSignal_(bytes[static_cast<std::size_t>(index)]);
    }
  }
}

}  // namespace zelto
