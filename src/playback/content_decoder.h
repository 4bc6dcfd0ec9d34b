#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

namespace playback {

// Undoes an HTTP content encoding as libVLC's HTTP client does: gzip (several members one
// after another as well) and deflate (zlib's format, or bare deflate data as some servers
// send it). What it inflates is only as much as it is asked for: a small body that would
// inflate to gigabytes costs no more than what is read of it.
class ContentDecoder {
public:
    // The decoder for a Content-Encoding value ("gzip", "x-gzip", "deflate", any letter
    // case); none for "identity", an empty one or one it does not know (the body then goes
    // as it came).
    static std::unique_ptr<ContentDecoder> forEncoding(QByteArrayView contentEncoding);

    virtual ~ContentDecoder() = default;
    // Adds compressed bytes.
    virtual void feed(QByteArrayView bytes) = 0;
    // Appends at most `most` inflated bytes to `out`; false when the compressed data is
    // broken.
    virtual bool inflate(QByteArray& out, qint64 most) = 0;
    // Whether fed bytes wait to be inflated.
    virtual bool hasInput() const = 0;
    // Whether the compressed data ended where it should (its last member whole).
    virtual bool isComplete() const = 0;
};

} // namespace playback
