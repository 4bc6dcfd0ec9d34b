#pragma once

#include <QString>

namespace testing_support {

// Makes a file write-protected for this process, and writable again when it goes. A
// process that may write any file (root) gets the immutable flag as well, where the file
// system and its rights allow it.
class WriteProtection {
public:
    explicit WriteProtection(const QString& path);
    ~WriteProtection();
    WriteProtection(const WriteProtection&) = delete;
    WriteProtection& operator=(const WriteProtection&) = delete;
    bool active() const { return active_; }

private:
    bool setImmutable(bool on);

    QString path_;
    bool active_ = false;
    bool immutable_ = false;
};

} // namespace testing_support
