#include "QtSupport/TestApplication.hpp"

#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QTemporaryDir>

namespace zelto::testApplication {

namespace {
QTemporaryDir* home = nullptr;

class Environment : public testing::Environment {
 public:
  void SetUp() override {
    home = new QTemporaryDir();
    qputenv("HOME", home->path().toUtf8());
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
      qunsetenv(variable);
    }
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    application = std::make_unique<QApplication>(argc, argv);
  }

  void TearDown() override {
    // Calls a test left queued run now: destroyed with the application, their captures (a view
    // model owning future watchers) would reach for the posted-event queue the application is
    // clearing under its lock.
    for (int round = 0; round < 3; ++round) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    application.reset();
    delete home;
    home = nullptr;
  }

 private:
  int argc = 1;
  char name[16] = "zelto-tests";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QApplication> application;
};

const bool registered = (testing::AddGlobalTestEnvironment(new Environment), true);
}  // namespace

QString homeFolder() { return home ? home->path() : QString(); }

}  // namespace zelto::testApplication
