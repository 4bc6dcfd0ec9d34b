#include "store/m3u_line_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace m3u {
namespace {

constexpr qsizetype kBufferSize = 1 << 20;

// Index of the first CR or LF in [from, to), or `to`. Sixteen bytes at a time where the
// processor offers it, else eight: the usual line is a few hundred bytes and the file
// hundreds of megabytes.
qsizetype findLineEnd(const char* data, qsizetype from, qsizetype to) {
    qsizetype at = from;
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; at + 16 <= to; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const int found =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)));
        if (found)
            return at + std::countr_zero(unsigned(found));
    }
#else
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    for (; at + 8 <= to; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + at, 8);
        const std::uint64_t lf = word ^ (ones * '\n');
        const std::uint64_t cr = word ^ (ones * '\r');
        if (((lf - ones) & ~lf & highs) | ((cr - ones) & ~cr & highs))
            break;
    }
#endif
    for (; at < to; ++at) {
        if (data[at] == '\n' || data[at] == '\r')
            return at;
    }
    return to;
}

} // namespace

bool LineReader::open(const QString& path) {
    file_.setFileName(path);
    buffer_ = QByteArray(kBufferSize, Qt::Uninitialized);
    begin_ = end_ = 0;
    eof_ = failed_ = lineTooLong_ = skipLf_ = false;
    atLineStart_ = true;
    if (!file_.open(QIODevice::ReadOnly)) {
        failed_ = true;
        return false;
    }
    // A byte-order mark only says that the file is UTF-8, which every line is read as.
    fill();
    if (end_ - begin_ >= 3 && std::memcmp(buffer_.constData() + begin_, "\xEF\xBB\xBF", 3) == 0)
        begin_ += 3;
    return !failed_;
}

bool LineReader::fill() {
    if (eof_ || failed_)
        return false;
    char* data = buffer_.data();
    if (begin_ > 0) {
        std::memmove(data, data + begin_, size_t(end_ - begin_));
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == buffer_.size()) {
        // One line fills the buffer. It grows no further than one byte past the longest
        // line, which is enough to tell that a line is longer.
        buffer_.resize(std::min(buffer_.size() * 2, std::max(longestLine_, end_) + 1));
        data = buffer_.data();
    }
    const qint64 got = file_.read(data + end_, buffer_.size() - end_);
    if (got < 0) {
        failed_ = true;
        return false;
    }
    if (got == 0) {
        eof_ = true;
        return false;
    }
    end_ += got;
    return true;
}

QByteArray LineReader::peekStart(qsizetype count) {
    while (end_ - begin_ < count && fill()) {
    }
    return QByteArray(buffer_.constData() + begin_, std::min(count, end_ - begin_));
}

bool LineReader::next(QByteArrayView& line) {
    qsizetype searched = 0; // bytes after begin_ already known to hold no line end
    for (;;) {
        if (skipLf_ && begin_ < end_) {
            if (buffer_.at(begin_) == '\n')
                ++begin_;
            skipLf_ = false;
        }
        const char* data = buffer_.constData();
        const qsizetype stop = findLineEnd(data, begin_ + searched, end_);
        if (stop - begin_ > longestLine_)
            return refuseLongLine();
        if (stop < end_) {
            line = QByteArrayView(data + begin_, stop - begin_);
            atLineStart_ = true;
            begin_ = stop + 1;
            if (data[stop] == '\r') {
                if (begin_ < end_) {
                    if (data[begin_] == '\n')
                        ++begin_;
                } else {
                    skipLf_ = true;
                }
            }
            return true;
        }
        searched = end_ - begin_;
        if (!fill()) {
            if (failed_)
                return false;
            if (begin_ < end_) {
                line = QByteArrayView(buffer_.constData() + begin_, end_ - begin_);
                begin_ = end_;
                atLineStart_ = false; // the file's last line, without a line break
                return true;
            }
            return false;
        }
        // fill() moved the unread bytes to the front; the searched count still holds.
    }
}

bool LineReader::refuseLongLine() {
    failed_ = lineTooLong_ = true;
    return false;
}

bool LineReader::nextPiece(QByteArrayView& piece, bool& startsLine) {
    for (;;) {
        if (skipLf_ && begin_ < end_) {
            if (buffer_.at(begin_) == '\n')
                ++begin_;
            skipLf_ = false;
        }
        if (begin_ == end_) {
            if (!fill())
                return false;
            continue;
        }
        const char* data = buffer_.constData();
        const qsizetype stop = findLineEnd(data, begin_, end_);
        startsLine = atLineStart_;
        if (stop == end_) {
            // No line end in the buffer: hand out what is there; the line goes on.
            piece = QByteArrayView(data + begin_, end_ - begin_);
            begin_ = end_;
            atLineStart_ = false;
            return true;
        }
        piece = QByteArrayView(data + begin_, stop - begin_);
        atLineStart_ = true;
        begin_ = stop + 1;
        if (data[stop] == '\r') {
            if (begin_ < end_) {
                if (data[begin_] == '\n')
                    ++begin_;
            } else {
                skipLf_ = true;
            }
        }
        return true;
    }
}

} // namespace m3u
