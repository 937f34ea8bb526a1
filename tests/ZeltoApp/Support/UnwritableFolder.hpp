#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <utility>

#include <QFile>
#include <QFileDevice>
#include <QString>

namespace zelto::testing {

// Makes a folder refuse new files for as long as it lives: by its mode, or, where the mode does not
// bind (a superuser), by the file system's immutable flag. `held()` is false when neither took, and
// the test is then to be skipped.
class UnwritableFolder {
 public:
  explicit UnwritableFolder(QString path) : path_(std::move(path)), permissions_(QFile::permissions(path_)) {
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (!acceptsNewFiles()) {
      held_ = true;
      return;
    }
    QFile::setPermissions(path_, permissions_);
    held_ = setImmutable(true) && !acceptsNewFiles();
    if (!held_) setImmutable(false);
  }
  ~UnwritableFolder() {
    setImmutable(false);
    QFile::setPermissions(path_, permissions_);
  }
  UnwritableFolder(const UnwritableFolder&) = delete;
  UnwritableFolder& operator=(const UnwritableFolder&) = delete;

  bool held() const { return held_; }

 private:
  bool acceptsNewFiles() const {
    QFile probe(path_ + "/.probe");
    if (!probe.open(QIODevice::WriteOnly)) return false;
    probe.close();
    probe.remove();
    return true;
  }

  bool setImmutable(bool on) {
    const int folder = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return false;
    int flags = 0;
    bool done = ::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
      done = ::ioctl(folder, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(folder);
    return done;
  }

  QString path_;
  QFileDevice::Permissions permissions_;
  bool held_ = false;
};

}  // namespace zelto::testing
