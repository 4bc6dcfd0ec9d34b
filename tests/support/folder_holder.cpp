/*
 * Drives a child process over its standard input and output: one command line goes out and one
 * trimmed answer line comes back, each wait bounded by kAnswerWaitMs, and the destructor kills a
 * child still running.
 */
#include "support/folder_holder.h"

namespace testing_support {
namespace {
constexpr int kAnswerWaitMs = 60000;
} // namespace

FolderHolder::~FolderHolder() {
    if (process_.state() != QProcess::NotRunning)
        kill();
}

QString FolderHolder::start(const QString& folder) {
    // The child's error output goes straight to the test's own error stream, so standard output
    // carries only answer lines.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(KALVENTO_FOLDER_HOLDER), {folder});
    if (!process_.waitForStarted(kAnswerWaitMs))
        return {};
    return readAnswer();
}

QString FolderHolder::send(const QString& command) {
    process_.write(command.toUtf8() + '\n');
    return readAnswer();
}

QString FolderHolder::readAnswer() {
    // A line can arrive in pieces, so this loops until a whole line is buffered; each wait gets
    // the full limit anew.
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(kAnswerWaitMs))
            return {};
    }
    return QString::fromUtf8(process_.readLine()).trimmed();
}

void FolderHolder::kill() {
    process_.kill();
    process_.waitForFinished(kAnswerWaitMs);
}

void FolderHolder::finish() {
    process_.closeWriteChannel();
    if (!process_.waitForFinished(kAnswerWaitMs))
        kill();
}

} // namespace testing_support
