// The stream relay's rewriting of texts (playlists, manifests) on bytes of any kind: every
// address that a reader of the output would fetch is a relay address, or the text is
// refused. The readers are modelled here on their own, more suspicious than the rewriting:
// an M3U reader (every line that is not a comment), a PLS reader (File and Ref keys), an
// HLS reader that finds "URI=" anywhere in a tag, and, for a text that begins with "<", an
// XML reader (attribute values, element texts and CDATA, character references decoded),
// whichever of them takes the text.

#include "fuzz_check.h"
#include "playback/relayed_text.h"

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
        if (lower.startsWith("#ext-x-")) {
            for (qsizetype at = lower.indexOf("uri="); at >= 0;
                 at = lower.indexOf("uri=", at + 1)) {
                qsizetype start = at + 4;
                qsizetype end = 0;
                if (start < trimmed.size() && trimmed[start] == '"') {
                    ++start;
                    end = trimmed.indexOf('"', start);
                } else {
                    end = trimmed.indexOf(',', start);
                }
                if (end < 0)
                    end = trimmed.size();
                require(leadsToRelay(trimmed.mid(start, end - start), false),
                        "an HLS URI leads only to the relay", trimmed);
            }
        }
        return;
    }
    require(leadsToRelay(trimmed, false), "an M3U entry leads only to the relay", trimmed);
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
        }
    }
    checkMarkupValue(whole.mid(after).toUtf8(), text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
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
    for (const QByteArray& line : linesOf(*out))
        checkLine(line, *out);
    // An XML reader takes only a text that begins as a document does.
    if (out->trimmed().startsWith('<'))
        checkMarkup(*out);
    return 0;
}
