#pragma once

#include <QString>

#include <sys/resource.h>

namespace testing_support {

// A full disk for the files this process writes, without privileges: while the object
// lives, no file of the process can grow beyond `bytes` (the file size limit of the
// process). A write that would cross it is cut short there, and the next one fails with
// EFBIG, just as on a disk that has filled up. The signal the kernel sends with it is
// ignored meanwhile. Both are restored when the object goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool isActive() const { return active_; }

    // The system's text for the failure the limit causes; a cause reported as this one
    // shows that the limit (and nothing else) stopped the write.
    static QString faultText();

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
    bool active_ = false;
};

} // namespace testing_support
