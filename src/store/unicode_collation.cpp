#include "store/unicode_collation.h"

#include "store/raw_handle.h"

#include <QSqlDatabase>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <QVariant>
#include <sqlite3.h>

#include <cstdint>
#include <cstring>

namespace store {
namespace {

inline unsigned char asciiLower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

// The full comparison of two UTF-8 texts, decoded into buffers on the stack: an index
// build over a million names calls it often enough for two allocations each to show.
// Each bad sequence gives one replacement character, as in QString::fromUtf8. A U+FEFF
// at the start of the rest is kept, unlike there: the rest starts wherever two texts first
// differ, and dropping it there made the order depend on that place (a < b and b < c but
// c < a), which an index must never see.
int compareDecoded(const unsigned char* a, int lengthA, const unsigned char* b, int lengthB) {
    constexpr auto flags =
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
    // A UTF-8 byte never gives more than one UTF-16 unit.
    QVarLengthArray<QChar, 256> unitsA(lengthA);
    QVarLengthArray<QChar, 256> unitsB(lengthB);
    QStringDecoder decodeA(QStringConverter::Utf8, flags);
    QStringDecoder decodeB(QStringConverter::Utf8, flags);
    const QChar* endA = decodeA.appendToBuffer(
        unitsA.data(), QByteArrayView(reinterpret_cast<const char*>(a), lengthA));
    const QChar* endB = decodeB.appendToBuffer(
        unitsB.data(), QByteArrayView(reinterpret_cast<const char*>(b), lengthB));
    return QStringView(unitsA.data(), endA - unitsA.data())
        .compare(QStringView(unitsB.data(), endB - unitsB.data()), Qt::CaseInsensitive);
}

// Most playlist text is ASCII; comparing it byte-wise avoids a UTF-16 conversion per
// comparison, which matters when an index over a million names is built. The fast path
// stops at the first non-ASCII byte and leaves the decision to the full comparison of
// what remains, so both paths order every pair the same way.
int collateNoCase(void*, int lengthA, const void* dataA, int lengthB, const void* dataB) {
    const auto* a = static_cast<const unsigned char*>(dataA);
    const auto* b = static_cast<const unsigned char*>(dataB);
    const int common = lengthA < lengthB ? lengthA : lengthB;
    // Identical bytes fold identically, so a shared start (often a whole name or
    // prefix in non-Latin scripts) is skipped without decoding, back to the start of
    // the character it ends in.
    int start = 0;
    // Eight bytes at a time: within a group the compared names are often the same.
    for (std::uint64_t wordA, wordB; start + 8 <= common; start += 8) {
        std::memcpy(&wordA, a + start, 8);
        std::memcpy(&wordB, b + start, 8);
        if (wordA != wordB)
            break;
    }
    while (start < common && a[start] == b[start])
        ++start;
    if (start == lengthA && start == lengthB)
        return 0;
    while (start > 0 && (a[start] & 0xC0) == 0x80)
        --start;
    for (int i = start; i < common; ++i) {
        if ((a[i] | b[i]) & 0x80)
            return compareDecoded(a + start, lengthA - start, b + start, lengthB - start);
        const unsigned char la = asciiLower(a[i]);
        const unsigned char lb = asciiLower(b[i]);
        if (la != lb)
            return la < lb ? -1 : 1;
    }
    if (lengthA == lengthB)
        return 0;
    // One is a prefix of the other; the rest of the longer may still be non-ASCII,
    // which cannot fold to nothing, so the shorter sorts first either way.
    return lengthA < lengthB ? -1 : 1;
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
