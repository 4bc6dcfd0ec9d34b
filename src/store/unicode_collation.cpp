#include "store/unicode_collation.h"

#include "store/raw_handle.h"
#include "store/raw_statement.h"
#include "store/utf8_characters.h"

#include <QSqlDatabase>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <QVariant>
#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <cstring>

namespace store {
namespace {

using utf8::folded;
using utf8::simpleCharacter;

// The full comparison of two UTF-8 texts, decoded into buffers on the stack: an index
// build over a million names calls it often enough for two allocations each to show.
// Each bad sequence gives one replacement character, as in QString::fromUtf8. A U+FEFF
// at the start of the rest is kept, unlike there: the rest starts wherever two texts first
// differ, and dropping it there made the order depend on that place (a < b and b < c but
// c < a), which an index must never see.
int compareDecoded(const unsigned char* a, int lengthA, const unsigned char* b, int lengthB) {
    // A UTF-8 byte never gives more than one UTF-16 unit.
    QVarLengthArray<QChar, 256> unitsA(lengthA);
    QVarLengthArray<QChar, 256> unitsB(lengthB);
    QStringDecoder decodeA(QStringConverter::Utf8, kStoredTextDecoding);
    QStringDecoder decodeB(QStringConverter::Utf8, kStoredTextDecoding);
    const QChar* endA = decodeA.appendToBuffer(
        unitsA.data(), QByteArrayView(reinterpret_cast<const char*>(a), lengthA));
    const QChar* endB = decodeB.appendToBuffer(
        unitsB.data(), QByteArrayView(reinterpret_cast<const char*>(b), lengthB));
    return QStringView(unitsA.data(), endA - unitsA.data())
        .compare(QStringView(unitsB.data(), endB - unitsB.data()), Qt::CaseInsensitive);
}

// The length of the identical start of `a` and `b`, both at least `common` bytes long.
// Eight bytes at a time: within a group the compared names are often the same.
inline int firstDifference(const unsigned char* a, const unsigned char* b, int common) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t wordA;
        std::uint64_t wordB;
        int at = 0;
        for (; at + 8 <= common; at += 8) {
            std::memcpy(&wordA, a + at, 8);
            std::memcpy(&wordB, b + at, 8);
            if (wordA != wordB)
                return at + std::countr_zero(wordA ^ wordB) / 8;
        }
        if (at == common)
            return common;
        if (common >= 8) {
            // The last eight bytes, overlapping those already found equal.
            at = common - 8;
            std::memcpy(&wordA, a + at, 8);
            std::memcpy(&wordB, b + at, 8);
            return wordA == wordB ? common : at + std::countr_zero(wordA ^ wordB) / 8;
        }
        while (at < common && a[at] == b[at])
            ++at;
        return at;
    } else {
        int at = 0;
        while (at < common && a[at] == b[at])
            ++at;
        return at;
    }
}

// Most playlist text is ASCII or in one of the scripts of the basic plane; comparing it
// character by character as it is decoded avoids a UTF-16 conversion per comparison,
// which matters when an index over a million names is built. The walk gives up at the
// first character that is not a single UTF-16 unit (a four-byte or bad sequence) and
// leaves the decision to the full comparison of what remains from the first difference,
// so both paths order every pair the same way.
int collateNoCase(void*, int lengthA, const void* dataA, int lengthB, const void* dataB) {
    const auto* a = static_cast<const unsigned char*>(dataA);
    const auto* b = static_cast<const unsigned char*>(dataB);
    const int common = lengthA < lengthB ? lengthA : lengthB;
    // Identical bytes fold identically, so a shared start (often a whole name or
    // prefix in non-Latin scripts) is skipped without decoding, back to the start of
    // the character it ends in.
    int start = firstDifference(a, b, common);
    if (start == lengthA && start == lengthB)
        return 0;
    // Back to the start of the character, looked at in both texts (where one ends, or
    // only one holds a continuation byte, the two would otherwise start apart, and a
    // comparison would depend on which text came first).
    auto continues = [&](int at) {
        return (at < lengthA && (a[at] & 0xC0) == 0x80) || (at < lengthB && (b[at] & 0xC0) == 0x80);
    };
    while (start > 0 && continues(start))
        --start;
    int atA = start;
    int atB = start;
    for (;;) {
        if (atA == lengthA || atB == lengthB) {
            // One is a prefix of the other; the rest of the longer cannot fold to
            // nothing, so the shorter sorts first.
            if (atA == lengthA && atB == lengthB)
                return 0;
            return atA == lengthA ? -1 : 1;
        }
        const int characterA = simpleCharacter(a, lengthA, atA);
        const int characterB = characterA < 0 ? -1 : simpleCharacter(b, lengthB, atB);
        if (characterB < 0)
            return compareDecoded(a + start, lengthA - start, b + start, lengthB - start);
        if (characterA != characterB) {
            const int difference = folded(characterA) - folded(characterB);
            if (difference != 0)
                return difference;
        }
    }
}

QString textArgument(sqlite3_value* value) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QString::fromUtf8(bytes, sqlite3_value_bytes(value));
}

void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    QChar escape;
    if (argc == 3) {
        const QString escapeText = textArgument(argv[2]);
        if (escapeText.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = escapeText.at(0);
    }
    sqlite3_result_int(context, likeMatches(textArgument(argv[0]), textArgument(argv[1]), escape));
}

} // namespace

int collateIgnoringCase(QByteArrayView a, QByteArrayView b) {
    return collateNoCase(nullptr, int(a.size()), a.data(), int(b.size()), b.data());
}

int compareIgnoringCase(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive);
}

bool likeMatches(const QString& pattern, const QString& text, QChar escape) {
    const QList<uint> p = pattern.toCaseFolded().toUcs4();
    const QList<uint> t = text.toCaseFolded().toUcs4();
    const uint esc = escape.isNull() ? 0xFFFFFFFFu : escape.unicode();

    // Greedy match with one backtrack point for the last '%': linear in practice.
    qsizetype pi = 0, ti = 0, starP = -1, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size() && p[pi] == '%') {
            while (pi < p.size() && p[pi] == '%')
                ++pi;
            starP = pi;
            starT = ti;
            continue;
        }
        if (pi < p.size()) {
            bool literal = false;
            uint wanted = p[pi];
            qsizetype step = 1;
            if (wanted == esc && pi + 1 < p.size()) {
                wanted = p[pi + 1];
                literal = true;
                step = 2;
            }
            if ((!literal && wanted == '_') || wanted == t[ti]) {
                pi += step;
                ++ti;
                continue;
            }
        }
        if (starP < 0)
            return false;
        pi = starP;
        ti = ++starT;
    }
    while (pi < p.size() && p[pi] == '%')
        ++pi;
    return pi == p.size();
}

QString escapeLike(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

bool registerUnicodeCaseRules(const QSqlDatabase& db) {
    sqlite3* handle = rawHandle(db);
    if (!handle)
        return false;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return sqlite3_create_collation(handle, "NOCASE", SQLITE_UTF8, nullptr, collateNoCase) ==
               SQLITE_OK &&
           sqlite3_create_function(handle, "like", 2, flags, nullptr, likeFunction, nullptr,
                                   nullptr) == SQLITE_OK &&
           sqlite3_create_function(handle, "like", 3, flags, nullptr, likeFunction, nullptr,
                                   nullptr) == SQLITE_OK;
}

} // namespace store
