#pragma once

#include <QString>

namespace exports {

// What one writer did with its target file. A failed write leaves any file that was at the
// path exactly as it was: the output goes to a temporary file that replaces the target
// only once it is complete.
struct WriteResult {
    bool saved = false;
    QString error;       // why the file was not written; empty when saved
    qint64 channels = 0; // channels written; after a failure, those handled before it

    static WriteResult success(qint64 channels) { return {true, QString(), channels}; }
    static WriteResult failure(const QString& why, qint64 channelsBefore = 0) {
        return {false, why, channelsBefore};
    }
};

} // namespace exports
