/*
 * Inflates gzip and deflate bodies through zlib in bounded steps. forEncoding picks a ZlibDecoder
 * by the encoding's name, and feed appends compressed bytes to a buffer. Each inflate call lets
 * zlib write at most the asked-for count, 64 KiB per pass, while consumed_ marks how far zlib has
 * read. The zlib stream is set up once enough bytes tell its format, a gzip member after an ended
 * one restarts it, and a zlib error leaves the decoder broken for every later call.
 */
#include "playback/content_decoder.h"

#include <zlib.h>

#include <algorithm>

namespace playback {

namespace {

class ZlibDecoder : public ContentDecoder {
public:
    explicit ZlibDecoder(bool gzip) : gzip_(gzip) {}
    ~ZlibDecoder() override {
        if (started_)
            inflateEnd(&stream_);
    }

    // Bytes zlib has read are dropped only when new ones come, so inflate can hand zlib a pointer
    // into input_ at consumed_ without copying.
    void feed(QByteArrayView bytes) override {
        if (consumed_ > 0) {
            input_.remove(0, consumed_);
            consumed_ = 0;
        }
        input_.append(bytes);
    }

    bool inflate(QByteArray& out, qint64 most) override {
        if (broken_)
            return false;
        while (most > 0 && hasInput()) {
            if (!started_) {
                if (!begin())
                    return false;
                if (!started_)
                    return true; // too few bytes yet to tell the format
            }
            if (ended_) {
                // Another gzip member follows the last one; anything else after the data
                // is ignored, as zlib's readers do.
                const unsigned char* next = unread();
                // After a member ends, only the gzip magic byte 0x1F starts another; any other
                // trailing bytes are marked read, so hasInput turns false and isComplete true.
                if (!gzip_ || next[0] != 0x1F) {
                    consumed_ = input_.size();
                    return true;
                }
                inflateReset(&stream_);
                ended_ = false;
            }
            const qsizetype before = out.size();
            // Output grows by at most 64 KiB per pass and is cut back to what zlib wrote, so a
            // large `most` is never allocated at once.
            const qint64 room = std::min<qint64>(most, 64 * 1024);
            out.resize(before + room);
            stream_.next_in = const_cast<Bytef*>(unread());
            stream_.avail_in = uInt(input_.size() - consumed_);
            stream_.next_out = reinterpret_cast<Bytef*>(out.data() + before);
            stream_.avail_out = uInt(room);
            const int result = ::inflate(&stream_, Z_NO_FLUSH);
            const qint64 made = room - stream_.avail_out;
            consumed_ = input_.size() - stream_.avail_in;
            out.resize(before + made);
            most -= made;
            if (result == Z_STREAM_END) {
                ended_ = true;
                continue;
            }
            // Z_BUF_ERROR with no output means zlib could make no progress on what it has; the
            // decoder stays usable for the next feed.
            if (result == Z_BUF_ERROR && made == 0)
                return true; // needs more input
            if (result != Z_OK) {
                broken_ = true;
                return false;
            }
        }
        return true;
    }

    bool hasInput() const override { return consumed_ < input_.size(); }
    bool isComplete() const override { return ended_ && !hasInput(); }

private:
    const unsigned char* unread() const {
        return reinterpret_cast<const unsigned char*>(input_.constData()) + consumed_;
    }

    // A gzip or zlib stream by its header (15 + 32: zlib tells which); deflate data without
    // zlib's header is bare.
    bool begin() {
        const unsigned char* head = unread();
        const qsizetype size = input_.size() - consumed_;
        bool bare = false;
        if (!gzip_) {
            if (size < 2)
                return true; // not yet known
            // A zlib header has method 8 in the low nibble, a window below 8 in the high one, and
            // both bytes as a big-endian number divisible by 31: 0x78 0x9C gives 30876 = 31 × 996,
            // so it is zlib; anything else is read as bare deflate.
            bare = !((head[0] & 0x0F) == 8 && (head[0] >> 4) < 8 &&
                     ((head[0] << 8) | head[1]) % 31 == 0);
        }
        stream_ = z_stream{};
        if (inflateInit2(&stream_, bare ? -MAX_WBITS : MAX_WBITS + 32) != Z_OK) {
            broken_ = true;
            return false;
        }
        started_ = true;
        return true;
    }

    bool gzip_;
    z_stream stream_{};
    bool started_ = false;
    bool ended_ = false;
    bool broken_ = false;
    QByteArray input_;
    qsizetype consumed_ = 0;
};

} // namespace

std::unique_ptr<ContentDecoder> ContentDecoder::forEncoding(QByteArrayView contentEncoding) {
    const QByteArray name = contentEncoding.trimmed().toByteArray().toLower();
    if (name == "gzip" || name == "x-gzip")
        return std::make_unique<ZlibDecoder>(true);
    if (name == "deflate")
        return std::make_unique<ZlibDecoder>(false);
    return nullptr;
}

} // namespace playback
