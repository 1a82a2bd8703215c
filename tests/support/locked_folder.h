#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include "immutable_dir.h"

namespace testsupport {

// A folder in which no file can be created, renamed or removed while this object lives; the
// files already in it stay writable. A read-only mode does that for most users; for one whose
// rights ignore modes (root), the folder is made immutable instead. locked() is false when
// neither takes.
class LockedFolder {
  public:
    explicit LockedFolder(const QString& dir) : dir_(QFile::encodeName(dir)) {
        ::chmod(dir_.constData(), 0555);
        if (::access(dir_.constData(), W_OK) == 0) {
            immutable_ = testsupport::SetImmutable(dir_, true);
        }
        locked_ = ::access(dir_.constData(), W_OK) != 0;
    }
    ~LockedFolder() { unlock(); }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    bool locked() const { return locked_; }
    void unlock() {
        if (immutable_) {
            immutable_ = !testsupport::SetImmutable(dir_, false);
        }
        ::chmod(dir_.constData(), 0700);
        locked_ = false;
    }

  private:
    QByteArray dir_;
    bool immutable_ = false;
    bool locked_ = false;
};

}  // namespace testsupport
