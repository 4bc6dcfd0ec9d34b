// The stream relay's judgement and rewriting of answers on bytes of any kind: an answer
// passed on as a stream is none that libVLC would decompress, decode as wide Unicode or read
// as a playlist by its bytes; every address that a reader of a rewritten text would fetch is
// a relay address, or the text is refused. The readers are modelled here on their own, more
// suspicious than the rewriting: an M3U reader (every line that is not a comment, lines
// ended at CR or LF), a PLS reader (File and Ref keys), an HLS reader that finds "URI="
// anywhere in a tag, whether its lines end at CR or only at LF (a CR inside a quoted value
// stays in it), and, for a text that begins with "<", an XML reader (attribute values,
// element texts and CDATA, character references decoded, DASH segment templates filled in
// with each Representation's id and with none), whichever of them takes the text.

#include "fuzz_check.h"
#include "playback/answer_kind.h"
#include "playback/relayed_text.h"
#include "playback/stream_bytes.h"

#include <QRegularExpression>
#include <QUrl>

#include <cstddef>
#include <cstdint>

namespace {

const QByteArray kPrefix = "http://127.0.0.1:1/s/";

QByteArray relayAddress(const QUrl& url) {
    if (!playback::isWebStreamAddress(url))
        return kPrefix + "refused";
    return kPrefix + "0/" + url.toEncoded().toPercentEncoding();
}

// Whether a reader that takes `reference` fetches nothing but the relay: a relay address, a
// relative reference (it resolves against the relay's address of the text), an "urn:".
bool leadsToRelay(const QByteArray& reference, bool wordsAllowed) {
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(.?)"));
    const QByteArray text = reference.trimmed();
    if (text.startsWith(kPrefix))
        return true;
    if (text.startsWith("//"))
        return false;
    const QRegularExpressionMatch m = scheme.match(QString::fromLatin1(text));
    if (!m.hasMatch())
        return true;
    if (m.captured(1).compare(QLatin1String("urn"), Qt::CaseInsensitive) == 0)
        return true;
    // In a document, a word and a colon ("Live: News") is text.
    return wordsAllowed && (m.captured(2).isEmpty() || m.captured(2).at(0).isSpace());
}

QList<QByteArray> linesOf(const QByteArray& text) {
    QByteArray unified = text;
    unified.replace('\r', '\n');
    return unified.split('\n');
}

// Every "URI=" of an HLS tag, its value quoted (to the next quote, across a CR) or not.
void checkHlsTag(const QByteArray& tag, const QByteArray& text) {
    const QByteArray lower = tag.toLower();
    for (qsizetype at = lower.indexOf("uri="); at >= 0; at = lower.indexOf("uri=", at + 1)) {
        qsizetype start = at + 4;
        qsizetype end = 0;
        if (start < tag.size() && tag[start] == '"') {
            ++start;
            end = tag.indexOf('"', start);
        } else {
            end = tag.indexOf(',', start);
        }
        if (end < 0)
            end = tag.size();
        fuzzing::require(
            leadsToRelay(tag.mid(start, end - start), false), "an HLS URI leads only to the relay",
            QString::fromLatin1(tag.toPercentEncoding(" /:=\"'<>#,") + "\n--- in ---\n" +
                                text.left(4000).toPercentEncoding(" /:=\"'<>#,\n")));
    }
}

// libVLC's HLS reader ends a line at LF alone (a CR before it goes).
void checkHlsLines(const QByteArray& text) {
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        line = line.trimmed();
        if (line.toLower().startsWith("#ext-x-"))
            checkHlsTag(line, text);
    }
}

// Whether an M3U entry opens nothing: libVLC opens an entry by the access named before its
// first "://", a list of module names split at commas, and no module's name holds anything
// but letters, digits and "_.+-". An entry of a start tag's attribute line
// ("xsi:schemaLocation="urn:... http://..."") names none.
bool opensNothing(const QByteArray& entry) {
    static const QRegularExpression attribute(
        QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:[A-Za-z_][A-Za-z0-9._-]*[ \\t]*="));
    static const QRegularExpression moduleName(QStringLiteral("^[A-Za-z0-9_.+-]*$"));
    if (!attribute.match(QString::fromLatin1(entry)).hasMatch())
        return false;
    const qsizetype access = entry.indexOf("://");
    for (const QByteArray& name : entry.left(access < 0 ? entry.size() : access).split(','))
        if (moduleName.match(QString::fromLatin1(name.trimmed())).hasMatch())
            return false;
    return true;
}

void checkLine(const QByteArray& line, const QByteArray& text) {
    const QByteArray trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return;
    const QByteArray lower = trimmed.toLower();
    const auto require = [&](bool holds, const char* rule, const QByteArray& what) {
        fuzzing::require(holds, rule,
                         QString::fromLatin1(what.toPercentEncoding(" /:=\"'<>#,") +
                                             "\n--- in ---\n" +
                                             text.left(4000).toPercentEncoding(" /:=\"'<>#,\n")));
    };
    if (trimmed.startsWith('#')) {
        require(!lower.startsWith("#extvlcopt") && !lower.startsWith("#extalbumarturl"),
                "no tag that makes libVLC open what it names", trimmed);
        if (lower.startsWith("#ext-x-"))
            checkHlsTag(trimmed, text);
        return;
    }
    require(leadsToRelay(trimmed, false) ||
                (text.trimmed().startsWith('<') && opensNothing(trimmed)),
            "an M3U entry leads only to the relay", trimmed);
    const qsizetype equals = trimmed.indexOf('=');
    if (equals > 0) {
        const QByteArray key = lower.left(equals).trimmed();
        if (key.startsWith("file") || key.startsWith("ref"))
            require(leadsToRelay(trimmed.mid(equals + 1), false),
                    "a PLS entry leads only to the relay", trimmed);
    }
}

QByteArray decoded(const QByteArray& raw) {
    static const QRegularExpression entity(
        QStringLiteral("&(?:#([0-9]{1,8})|#[xX]([0-9A-Fa-f]{1,8})|(amp|lt|gt|quot|apos));"));
    const QString text = QString::fromUtf8(raw);
    QString out;
    qsizetype done = 0;
    for (auto match = entity.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        out += text.mid(done, m.capturedStart() - done);
        done = m.capturedEnd();
        bool ok = true;
        char32_t code = 0;
        if (m.hasCaptured(1))
            code = m.captured(1).toUInt(&ok);
        else if (m.hasCaptured(2))
            code = m.captured(2).toUInt(&ok, 16);
        static const QHash<QString, QChar> named{{QStringLiteral("amp"), u'&'},
                                                 {QStringLiteral("lt"), u'<'},
                                                 {QStringLiteral("gt"), u'>'},
                                                 {QStringLiteral("quot"), u'"'},
                                                 {QStringLiteral("apos"), u'\''}};
        if (m.hasCaptured(3))
            out += named.value(m.captured(3));
        else if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF))
            out += QString::fromUcs4(&code, 1);
        else
            out += m.captured();
    }
    out += text.mid(done);
    return out.toUtf8();
}

// Character references are decoded in values and texts, never inside CDATA.
void checkMarkupValue(const QByteArray& raw, const QByteArray& text, bool cdata = false) {
    for (const QByteArray& line : linesOf(cdata ? raw : decoded(raw)))
        fuzzing::require(leadsToRelay(line, true), "an XML address leads only to the relay",
                         QString::fromUtf8(line) + "\n--- in ---\n" +
                             QString::fromUtf8(text.left(4000)));
}

void checkMarkup(const QByteArray& text) {
    static const QRegularExpression attribute(
        QStringLiteral("([^ \\t\\r\\n=<>\"'/]+)[ \\t\\r\\n]*=[ \\t\\r\\n]*"
                       "(?:\"([^\"]*)\"|'([^']*)'|([^ \\t\\r\\n>\"']+))"));
    // Comments and processing instructions are not read for addresses; CDATA is text. Each
    // is taken out before the tags are read, in the order a parser meets them.
    static const QRegularExpression unread(
        QStringLiteral("<!--.*?-->|<\\?.*?\\?>|<!\\[CDATA\\[(.*?)\\]\\]>"),
        QRegularExpression::DotMatchesEverythingOption);
    const QString original = QString::fromUtf8(text);
    QString whole;
    qsizetype done = 0;
    for (auto match = unread.globalMatch(original); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        whole += original.mid(done, m.capturedStart() - done) + QLatin1Char(' ');
        done = m.capturedEnd();
        if (m.hasCaptured(1))
            checkMarkupValue(m.captured(1).toUtf8(), text, true);
    }
    whole += original.mid(done);
    QList<QByteArray> templates; // attribute values that libVLC may fill in
    QList<QByteArray> ids{QByteArray()};
    // Tags (a ">" inside a quoted value does not end one) and the texts between them.
    static const QRegularExpression tag(QStringLiteral("<(?:[^<>\"']|\"[^\"]*\"|'[^']*')*>?"));
    qsizetype after = 0;
    for (auto tags = tag.globalMatch(whole); tags.hasNext();) {
        const QRegularExpressionMatch t = tags.next();
        checkMarkupValue(whole.mid(after, t.capturedStart() - after).toUtf8(), text);
        after = t.capturedEnd();
        const QString inside = t.captured();
        for (auto match = attribute.globalMatch(inside); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            if (m.captured(1).startsWith(QLatin1String("xmlns"), Qt::CaseInsensitive))
                continue;
            const QString value = m.hasCaptured(2)   ? m.captured(2)
                                  : m.hasCaptured(3) ? m.captured(3)
                                                     : m.captured(4);
            checkMarkupValue(value.toUtf8(), text);
            if (value.contains(u'$') || value.contains(u'&'))
                templates << decoded(value.toUtf8());
        }
        static const QRegularExpression representation(
            QStringLiteral("^<(?:[^\\s>:]*:)?representation(?=[\\s/>])"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression id(
            QStringLiteral("[\\s\"']id[ \\t\\r\\n]*=[ \\t\\r\\n]*(?:\"([^\"]*)\"|'([^']*)'|([^ "
                           "\\t\\r\\n>\"']+))"),
            QRegularExpression::CaseInsensitiveOption);
        if (representation.match(inside).hasMatch())
            for (auto match = id.globalMatch(inside); match.hasNext();) {
                const QRegularExpressionMatch m = match.next();
                ids << decoded((m.captured(1) + m.captured(2) + m.captured(3)).toUtf8());
            }
    }
    checkMarkupValue(whole.mid(after).toUtf8(), text);
    // A DASH reader fills in each segment template: with any Representation's id, or none.
    static const QRegularExpression identifier(QStringLiteral("\\$([A-Za-z]*)(?:%[^$]*)?\\$"));
    for (const QByteArray& value : std::as_const(templates))
        for (const QByteArray& each : std::as_const(ids)) {
            QString filled;
            const QString raw = QString::fromUtf8(value);
            qsizetype done = 0;
            for (auto match = identifier.globalMatch(raw); match.hasNext();) {
                const QRegularExpressionMatch m = match.next();
                filled += raw.mid(done, m.capturedStart() - done);
                done = m.capturedEnd();
                filled += m.captured(1).isEmpty() ? QStringLiteral("$")
                          : m.captured(1) == QLatin1String("RepresentationID")
                              ? QString::fromUtf8(each)
                              : QStringLiteral("1");
            }
            filled += raw.mid(done);
            fuzzing::require(leadsToRelay(filled.toUtf8(), true),
                             "a filled-in segment template leads only to the relay",
                             filled + QStringLiteral("\n--- in ---\n") +
                                 QString::fromUtf8(text.left(4000)));
        }
}

// Whether libVLC's M3U reader takes the bytes for a list by their content: comment and
// blank lines, then one that begins with an address, in the first kilobyte; it gives up at
// a NUL or a byte from 0x80 on.
bool readAsAddressList(const QByteArray& bytes) {
    static const QRegularExpression address(QStringLiteral("^(?:mms|ftp|ftps|ftpes|http|https|"
                                                           "rtsp)://"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QByteArray peek = bytes.left(1024);
    qsizetype at = peek.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < peek.size()) {
        if (address.match(QString::fromLatin1(peek.mid(at, 8))).hasMatch())
            return true;
        if (peek[at] != '#' && peek[at] != '\r' && peek[at] != '\n')
            return false;
        for (; at < peek.size() && peek[at] != '\n'; ++at)
            if (peek[at] == '\0' || static_cast<unsigned char>(peek[at]) >= 0x80)
                return false;
        ++at;
    }
    return false;
}

// The relay's judgement of an answer's bytes: a stream is nothing libVLC decompresses,
// decodes as wide Unicode or reads as an HLS playlist or a list of addresses; under a
// playlist's name only a known media format is; a refusal says why. Returns what follows
// the tags of a text, for the rewriting ("" when none is rewritten).
std::optional<QByteArray> judged(const QByteArray& input, bool labelled, bool named = false) {
    const playback::AnswerJudgement judgement =
        playback::judgeAnswer(input, true, labelled || named, named);
    if (!judgement.refusal.isEmpty())
        return std::nullopt;
    fuzzing::require(judgement.kind != playback::AnswerKind::Undecided, "a whole answer is judged");
    if (judgement.kind == playback::AnswerKind::Text)
        return input.mid(judgement.tagBytes);
    const qsizetype tags = playback::leadingTagBytes(input);
    if (tags < 0)
        return std::nullopt; // it ends inside a tag: libVLC reads nothing
    const QByteArray rest = input.mid(tags);
    bool marked = false;
    const QString what = QString::fromLatin1(rest.left(64).toPercentEncoding());
    fuzzing::require(playback::compressionOf(rest).isEmpty(),
                     "a stream is nothing libVLC decompresses", what);
    fuzzing::require(playback::wideEncodingOf(rest, &marked).isEmpty(),
                     "a stream is no wide Unicode text", what);
    QByteArray start = rest.startsWith("\xEF\xBB\xBF") ? rest.mid(3) : rest;
    start = start.trimmed().left(7).toUpper();
    fuzzing::require(start != "#EXTM3U" && !start.startsWith("#EXT-X"),
                     "a stream does not begin as an HLS playlist", what);
    fuzzing::require(!readAsAddressList(rest), "a stream is no list of addresses", what);
    fuzzing::require(!(labelled || named) || !judgement.mediaType.isEmpty(),
                     "a labelled stream goes on under the type of its bytes", what);
    fuzzing::require(!named || playback::mediaFormat(rest, true).match ==
                                   playback::MediaFormat::Match::Found,
                     "under a playlist's name only a known media format is a stream", what);
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray raw(reinterpret_cast<const char*>(data), qsizetype(size));
    judged(raw, false);
    judged(raw, false, true);
    // A text whatever its bytes, as the relay reads a labelled answer behind its tags.
    const std::optional<QByteArray> text = judged(raw, true);
    const QByteArray input = text ? *text : raw;
    playback::TextRelay relay;
    relay.base = QUrl(QStringLiteral("https://cdn.example/live/index.m3u8"));
    relay.prefix = kPrefix;
    relay.address = relayAddress;
    QString refusal;
    const std::optional<QByteArray> out = playback::relayedText(input, relay, &refusal);
    if (!out) {
        fuzzing::require(!refusal.isEmpty(), "a refused text says why");
        return 0;
    }
    fuzzing::require(playback::compressionOf(*out).isEmpty(),
                     "a text does not begin as a compressed file does");
    for (const QByteArray& line : linesOf(*out))
        checkLine(line, *out);
    checkHlsLines(*out);
    // An XML reader takes only a text that begins as a document does.
    if (out->trimmed().startsWith('<'))
        checkMarkup(*out);
    return 0;
}
