/*
 * Lowers RLIMIT_FSIZE to a byte count for the object's life while SIGXFSZ is ignored, and restores
 * both in the destructor only when the limit was set.
 */
#include "support/file_size_limit.h"

#include <QtGlobal>

#include <cerrno>
#include <csignal>

namespace testing_support {

FileSizeLimit::FileSizeLimit(qint64 bytes) {
    if (getrlimit(RLIMIT_FSIZE, &previous_) != 0)
        return;
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous_;
    limited.rlim_cur = static_cast<rlim_t>(bytes);
    active_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    // When setrlimit fails, the handler is put back at once and the destructor leaves everything
    // as it is.
    if (!active_)
        std::signal(SIGXFSZ, previousHandler_);
}

FileSizeLimit::~FileSizeLimit() {
    if (!active_)
        return;
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
}

QString FileSizeLimit::faultText() {
    return qt_error_string(EFBIG);
}

} // namespace testing_support
