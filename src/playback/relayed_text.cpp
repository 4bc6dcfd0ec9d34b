#include "playback/relayed_text.h"

#include "playback/stream_bytes.h"

#include <QRegularExpression>

namespace playback {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The scheme a reader takes a reference to have ("file" of "FILE:/etc/passwd", one slash or
// none), lower-cased; empty when the reference has none (a relative one).
QByteArray schemeOf(QByteArrayView reference) {
    if (reference.isEmpty() || !isLetter(reference[0]))
        return {};
    qsizetype end = 1;
    while (end < reference.size() &&
           (isLetter(reference[end]) || isDigit(reference[end]) || reference[end] == '+' ||
            reference[end] == '-' || reference[end] == '.'))
        ++end;
    if (end == reference.size() || reference[end] != ':')
        return {};
    return reference.first(end).toByteArray().toLower();
}

bool startsWithNoCase(QByteArrayView text, QByteArrayView start) {
    return text.size() >= start.size() &&
           text.first(start.size()).compare(start, Qt::CaseInsensitive) == 0;
}

// Where a PLS reader finds an address on a (trimmed) line: after the "=" of a key that begins
// with "File" or "Ref"; -1 when the line holds none.
qsizetype plsAddressAt(QByteArrayView line) {
    const qsizetype equals = line.indexOf('=');
    if (equals <= 0)
        return -1;
    const QByteArrayView key = line.first(equals).trimmed();
    return startsWithNoCase(key, "file") || startsWithNoCase(key, "ref") ? equals + 1 : -1;
}

// Where lines end: at LF alone (CR LF among them), as libVLC's M3U, HLS and PLS readers end
// them, or also at a CR alone, as a looser reader may.
enum class LineEnds { Lf, CrToo };

// Calls a function on each line of a text, with what ends it: LF, CR LF, or (CrToo) a CR
// alone.
template <typename Each> void forEachLine(QByteArrayView text, LineEnds ends, Each each) {
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = at;
        while (end < text.size() && text[end] != '\n' &&
               (ends == LineEnds::Lf || text[end] != '\r'))
            ++end;
        qsizetype next = end;
        if (next < text.size())
            next += text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n' ? 2 : 1;
        if (ends == LineEnds::Lf && end < text.size() && end > at && text[end - 1] == '\r')
            --end; // CR LF
        if (!each(text.sliced(at, end - at), text.sliced(end, next - end)))
            return;
        at = next;
    }
}

template <typename Each> void forEachLine(QByteArrayView text, Each each) {
    forEachLine(text, LineEnds::CrToo, each);
}

// Whether a reference, as an M3U or PLS reader reads it, leads only to the relay: one of its
// addresses, a relative reference (it resolves against the relay's address of the text), or
// a name ("urn:") that nothing fetches.
bool leadsToRelay(QByteArrayView reference, QByteArrayView prefix) {
    if (reference.startsWith(prefix))
        return true;
    if (reference.startsWith("//"))
        return false;
    const QByteArray scheme = schemeOf(reference);
    return scheme.isEmpty() || scheme == "urn";
}

// Whether a line of an XML text begins with a qualified attribute ("xmlns:xsi=..." or
// "xsi:schemaLocation=..." of a start tag written over several lines), which an M3U reader
// would take for an entry of the scheme "xmlns" or "xsi". libVLC opens an entry by the access
// named before its first "://", a list of module names split at commas: here one name, and
// one with "=" in it, which no module has. Such a line opens nothing.
bool isQualifiedAttribute(QByteArrayView line) {
    const QByteArray scheme = schemeOf(line);
    if (scheme.isEmpty())
        return false;
    qsizetype at = scheme.size() + 1;
    const qsizetype name = at;
    while (at < line.size() && (isLetter(line[at]) || isDigit(line[at]) || line[at] == '_' ||
                                line[at] == '-' || line[at] == '.'))
        ++at;
    if (at == name || isDigit(line[name]) || line[name] == '-' || line[name] == '.')
        return false;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    if (at == line.size() || line[at] != '=')
        return false;
    const qsizetype access = line.indexOf("://");
    return !line.first(access < 0 ? line.size() : access).contains(',');
}

// The rewriting of one text.
class Rewriter {
public:
    explicit Rewriter(const TextRelay& relay) : relay_(relay) {}

    std::optional<QByteArray> run(const QByteArray& text) {
        QByteArray body = text;
        if (body.startsWith("\xEF\xBB\xBF"))
            body.remove(0, 3);
        if (body.startsWith("\xFF\xFE") || body.startsWith("\xFE\xFF"))
            return refused(QStringLiteral("is in UTF-16"));
        if (body.contains('\0'))
            return refused(QStringLiteral("holds NUL bytes"));
        qsizetype first = 0;
        while (first < body.size() && isBlank(body[first]))
            ++first;
        const char lead = first < body.size() ? body[first] : '\0';
        QByteArray out = lead == '<' ? markup(body) : lead == '[' ? pls(body) : m3u(body);
        if (!why_.isEmpty())
            return std::nullopt;
        if (lead == '<' || lead == '[') {
            // An M3U or HLS reader may take the text all the same (by its type or its name):
            // its tags are not rewritten here, wherever its lines end.
            for (const LineEnds ends : {LineEnds::Lf, LineEnds::CrToo})
                forEachLine(out, ends, [&](QByteArrayView line, QByteArrayView) {
                    const QByteArray lower = line.trimmed().toByteArray().toLower();
                    if (lower.startsWith("#extvlcopt") || lower.startsWith("#extalbumarturl") ||
                        (lower.startsWith("#ext-x-") && lower.contains("uri")))
                        refused(QStringLiteral("holds M3U tags"));
                    return why_.isEmpty();
                });
            if (!why_.isEmpty())
                return std::nullopt;
        }
        if (relay_.cancelled && relay_.cancelled())
            return refused(QStringLiteral("was not needed any more"));
        if (!linesLeadToRelay(out, lead == '<'))
            return refused(QStringLiteral("names an address the player cannot relay"));
        // libVLC would decompress what begins as a compressed file does.
        if (!compressionOf(out).isEmpty())
            return refused(QStringLiteral("begins as a compressed file does"));
        return out;
    }

    QString why() const { return QStringLiteral("the address answers with a text that ") + why_; }

private:
    std::nullopt_t refused(const QString& why) {
        if (why_.isEmpty())
            why_ = why;
        return std::nullopt;
    }

    // Whether the rewritten text has grown past its bound, which refuses it.
    bool overgrown(const QByteArray& out, qsizetype more = 0) {
        if (out.size() + more <= kMaximumRelayedTextBytes)
            return false;
        refused(QStringLiteral("grows past %1 MiB when its addresses become the relay's")
                    .arg(kMaximumRelayedTextBytes / (1024 * 1024)));
        return true;
    }

    bool cancelled() {
        if (!relay_.cancelled)
            return false;
        if (++calls_ % 256 == 0)
            cancelled_ = relay_.cancelled();
        return cancelled_;
    }

    QByteArray reference(QByteArrayView text) {
        const QUrl url = QUrl::fromEncoded(text.trimmed().toByteArray());
        return relay_.address(relay_.base.resolved(url));
    }

    // No line, read as an M3U reader reads it (a reference unless it is a tag) or as a PLS
    // reader does (the value of a key that begins with "File" or "Ref"), leads elsewhere;
    // no tag opens what it names, and no "URI=" of an HLS tag, quoted or not, leads
    // elsewhere: whether the lines end at CR or only at LF.
    bool linesLeadToRelay(const QByteArray& text, bool markup) const {
        bool leads = true;
        const auto check = [&](QByteArrayView line, QByteArrayView) {
            line = line.trimmed();
            if (line.isEmpty())
                return true;
            if (line[0] == '#') {
                leads = !startsWithNoCase(line, "#EXTVLCOPT") &&
                        !startsWithNoCase(line, "#EXTALBUMARTURL") &&
                        (!startsWithNoCase(line, "#EXT-X-") || urisLeadToRelay(line));
                return leads;
            }
            leads = leadsToRelay(line, relay_.prefix) || (markup && isQualifiedAttribute(line));
            const qsizetype address = plsAddressAt(line);
            if (leads && address >= 0)
                leads = leadsToRelay(line.sliced(address).trimmed(), relay_.prefix);
            return leads;
        };
        forEachLine(text, LineEnds::Lf, check);
        if (leads)
            forEachLine(text, LineEnds::CrToo, check);
        return leads;
    }

    // Every value after "URI=" in a tag, up to its closing quote or the next comma.
    bool urisLeadToRelay(QByteArrayView tag) const {
        const QByteArray lower = tag.toByteArray().toLower();
        for (qsizetype at = lower.indexOf("uri="); at >= 0; at = lower.indexOf("uri=", at + 1)) {
            qsizetype start = at + 4;
            qsizetype end = -1;
            if (start < tag.size() && tag[start] == '"')
                end = tag.indexOf('"', ++start);
            else
                end = tag.indexOf(',', start);
            if (end < 0)
                end = tag.size();
            if (!leadsToRelay(tag.sliced(start, end - start).trimmed(), relay_.prefix))
                return false;
        }
        return true;
    }

    // --- M3U, HLS among them ---

    // An HLS tag is read to the LF that ends it, as libVLC's HLS reader reads it: a CR
    // inside a quoted attribute value stays inside it, and the URIs after it are rewritten
    // all the same. Any other line is rewritten in the parts that a CR alone also ends, for
    // a reader that ends lines there; libVLC reads the whole line, rewritten in each part.
    QByteArray m3u(const QByteArray& body) {
        QByteArray out;
        out.reserve(body.size() + body.size() / 2);
        forEachLine(body, LineEnds::Lf, [&](QByteArrayView line, QByteArrayView ending) {
            if (startsWithNoCase(line.trimmed(), "#EXT-X-")) {
                out += m3uLine(line.trimmed());
            } else {
                forEachLine(line, [&](QByteArrayView part, QByteArrayView partEnding) {
                    out += m3uLine(part.trimmed());
                    out += partEnding;
                    return why_.isEmpty() && !overgrown(out);
                });
            }
            out += ending;
            return why_.isEmpty() && !overgrown(out) && !cancelled();
        });
        return out;
    }

    QByteArray m3uLine(QByteArrayView line) {
        if (line.isEmpty())
            return {};
        if (line[0] != '#')
            return reference(line);
        const qsizetype colon = line.indexOf(':');
        const QByteArrayView tag = colon < 0 ? line : line.first(colon);
        // Options and artwork would have libVLC open what they name itself.
        if (startsWithNoCase(line, "#EXTVLCOPT") || startsWithNoCase(line, "#EXTALBUMARTURL"))
            return {};
        if (startsWithNoCase(tag, "#EXT-X-")) {
            // A tag's name is letters, digits and dashes, then a colon and its attributes; a
            // reader may take a colon elsewhere for the end of a stranger one.
            bool named = colon >= 0;
            for (const char c : tag.sliced(1))
                named = named && (isLetter(c) || isDigit(c) || c == '-' || c == ' ' || c == '\t');
            if (named)
                return attributeList(line, colon);
            if (line.toByteArray().toLower().contains("uri"))
                refused(QStringLiteral("holds an HLS tag whose name cannot be read"));
            return line.toByteArray();
        }
        if (colon >= 0 && tag.compare("#EXTINF", Qt::CaseInsensitive) == 0)
            return extinf(line.sliced(colon + 1));
        return line.toByteArray();
    }

    // "#EXTINF:<duration> <attributes>,<title>": the attributes (a logo address among them)
    // go; libVLC plays the one channel and shows neither.
    static QByteArray extinf(QByteArrayView value) {
        qsizetype end = 0;
        while (end < value.size() &&
               (isDigit(value[end]) || value[end] == '-' || value[end] == '+' || value[end] == '.'))
            ++end;
        const QByteArrayView duration = value.first(end);
        bool quoted = false;
        qsizetype comma = -1;
        for (qsizetype i = end; i < value.size() && comma < 0; ++i) {
            if (value[i] == '"')
                quoted = !quoted;
            else if (value[i] == ',' && !quoted)
                comma = i;
        }
        return "#EXTINF:" + (duration.isEmpty() ? QByteArray("-1") : duration.toByteArray()) + ',' +
               (comma < 0 ? QByteArray() : value.sliced(comma + 1).toByteArray());
    }

    // An HLS tag's attribute list, by its grammar: NAME=value pairs split by commas, a value
    // quoted ("...", no quote inside) or not (no quote, no comma). Every attribute whose name
    // ends in URI (URI, SERVER-URI, any letter case) becomes a quoted relay address. A list
    // that breaks the grammar is left as it is when it names no URI, refused when it does:
    // its reader may find one where this one finds none.
    QByteArray attributeList(QByteArrayView line, qsizetype colon) {
        QByteArray out = line.first(colon + 1).toByteArray();
        const QByteArrayView list = line.sliced(colon + 1);
        qsizetype i = 0;
        const auto skipSpaces = [&] {
            while (i < list.size() && (list[i] == ' ' || list[i] == '\t'))
                ++i;
        };
        const auto broken = [&] {
            if (line.toByteArray().toLower().contains("uri"))
                refused(QStringLiteral("holds an HLS tag whose attributes cannot be read"));
            return line.toByteArray();
        };
        while (true) {
            skipSpaces();
            if (i == list.size())
                break;
            const qsizetype nameStart = i;
            while (i < list.size() &&
                   (isLetter(list[i]) || isDigit(list[i]) || list[i] == '-' || list[i] == '_'))
                ++i;
            const QByteArrayView name = list.sliced(nameStart, i - nameStart);
            if (name.isEmpty() || i == list.size() || list[i] != '=')
                return broken();
            ++i;
            QByteArrayView value;
            bool quoted = false;
            if (i < list.size() && list[i] == '"') {
                const qsizetype close = list.indexOf('"', i + 1);
                if (close < 0)
                    return broken();
                value = list.sliced(i + 1, close - i - 1);
                quoted = true;
                i = close + 1;
            } else {
                const qsizetype start = i;
                while (i < list.size() && list[i] != ',') {
                    if (list[i] == '"')
                        return broken();
                    ++i;
                }
                value = list.sliced(start, i - start);
            }
            skipSpaces();
            const bool isUri = name.toByteArray().toUpper().endsWith("URI");
            if (!isUri && hidesAddress(value))
                refused(QStringLiteral("holds an HLS attribute that hides an address"));
            out += name;
            if (isUri)
                out += "=\"" + reference(value) + '"';
            else if (quoted)
                out += "=\"" + value.toByteArray() + '"';
            else
                out += '=' + value.toByteArray();
            if (i == list.size())
                break;
            if (list[i] != ',')
                return broken();
            out += ',';
            ++i;
        }
        return out;
    }

    // Whether a value that is no address by the grammar holds "URI=" followed by one that
    // leads elsewhere: a looser reader finds "URI=" anywhere in a tag.
    bool hidesAddress(QByteArrayView value) const {
        const QByteArray lower = value.toByteArray().toLower();
        for (qsizetype at = lower.indexOf("uri="); at >= 0; at = lower.indexOf("uri=", at + 1)) {
            QByteArrayView rest = value.sliced(at + 4);
            const qsizetype comma = rest.indexOf(',');
            if (comma >= 0)
                rest = rest.first(comma);
            if (!leadsToRelay(rest.trimmed(), relay_.prefix))
                return true;
        }
        return false;
    }

    // --- PLS ---

    QByteArray pls(const QByteArray& body) {
        QByteArray out;
        out.reserve(body.size() + body.size() / 2);
        forEachLine(body, [&](QByteArrayView line, QByteArrayView ending) {
            const QByteArrayView text = line.trimmed();
            const qsizetype address = plsAddressAt(text);
            if (address >= 0)
                out += text.first(address).toByteArray() + reference(text.sliced(address));
            else
                out += line;
            out += ending;
            return !overgrown(out) && !cancelled();
        });
        return out;
    }

    // --- XML (and the looser HTML, ASX) ---

    static QByteArray decodedReferences(QByteArrayView raw) {
        static const QRegularExpression entity(
            QStringLiteral("&(?:#([0-9]{1,8})|#[xX]([0-9A-Fa-f]{1,8})|(amp|lt|gt|quot|apos));"));
        if (!raw.contains('&'))
            return raw.toByteArray();
        const QString text = QString::fromUtf8(raw);
        QString out;
        qsizetype done = 0;
        for (auto match = entity.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            out += QStringView(text).sliced(done, m.capturedStart() - done);
            done = m.capturedEnd();
            bool ok = true;
            char32_t code = 0;
            if (m.hasCaptured(1))
                code = m.captured(1).toUInt(&ok);
            else if (m.hasCaptured(2))
                code = m.captured(2).toUInt(&ok, 16);
            const QString named = m.captured(3);
            if (named == QLatin1String("amp"))
                out += QLatin1Char('&');
            else if (named == QLatin1String("lt"))
                out += QLatin1Char('<');
            else if (named == QLatin1String("gt"))
                out += QLatin1Char('>');
            else if (named == QLatin1String("quot"))
                out += QLatin1Char('"');
            else if (named == QLatin1String("apos"))
                out += QLatin1Char('\'');
            else if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF))
                out += QString::fromUcs4(&code, 1);
            else
                out += m.captured();
        }
        out += QStringView(text).sliced(done);
        return out.toUtf8();
    }

    static QByteArray escaped(const QByteArray& value) {
        QByteArray out;
        for (const char c : value) {
            switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
            }
        }
        return out;
    }

    // What takes the place of an attribute value or an element's text (decoded): its relay
    // address when it is an address, nothing (it stays) when it is not.
    std::optional<QByteArray> addressIn(const QByteArray& value) {
        // A byte order mark before a value is invisible, and a decoder may drop it.
        QByteArray text = value.trimmed();
        while (text.startsWith("\xEF\xBB\xBF"))
            text = text.sliced(3).trimmed();
        if (text.isEmpty())
            return std::nullopt;
        if (text.contains('\n') || text.contains('\r')) {
            // Several lines: the text of a document, not an address; no line of it may be one.
            bool refuse = false;
            forEachLine(text, [&](QByteArrayView line, QByteArrayView) {
                const QByteArray scheme = schemeOf(line.trimmed());
                refuse = line.trimmed().startsWith("//") ||
                         (!scheme.isEmpty() && scheme != "urn" &&
                          line.trimmed().size() > scheme.size() + 1 &&
                          !isBlank(line.trimmed()[scheme.size() + 1]));
                return !refuse;
            });
            if (refuse)
                refused(QStringLiteral("names an address among lines of text"));
            return std::nullopt;
        }
        if (text.startsWith('/'))
            return reference(text);
        const QByteArray scheme = schemeOf(text);
        // "urn:" names; "Live: News" is a word and a colon.
        if (scheme.isEmpty() || scheme == "urn" ||
            (text.size() > scheme.size() + 1 && isBlank(text[scheme.size() + 1])))
            return std::nullopt;
        if (scheme != "http" && scheme != "https") {
            refused(QStringLiteral("names a %1 address, not a web stream")
                        .arg(QString::fromUtf8(scheme)));
            return std::nullopt;
        }
        return reference(text);
    }

    // Text between tags: the blanks around it stay.
    void elementText(QByteArray& out, QByteArrayView raw) {
        const std::optional<QByteArray> address = addressIn(decodedReferences(raw));
        if (!address) {
            out += raw;
            return;
        }
        qsizetype start = 0;
        while (start < raw.size() && isBlank(raw[start]))
            ++start;
        qsizetype end = raw.size();
        while (end > start && isBlank(raw[end - 1]))
            --end;
        out += raw.first(start);
        out += escaped(*address);
        out += raw.sliced(end);
    }

    QByteArray markup(const QByteArray& body) {
        static const QRegularExpression declaredEncoding(
            QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']*)[\"']"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression readableEncoding(
            QStringLiteral("^(utf-?8|us-ascii|ascii|iso-8859-[0-9]+|latin-?1|windows-125[0-9])$"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch declared =
            declaredEncoding.match(QString::fromUtf8(body.left(1024)));
        if (declared.hasMatch() && !readableEncoding.match(declared.captured(1)).hasMatch()) {
            refused(QStringLiteral("declares the encoding %1").arg(declared.captured(1)));
            return {};
        }
        if (body.toLower().contains("<!entity")) {
            refused(QStringLiteral("declares entities"));
            return {};
        }
        QByteArray out;
        out.reserve(body.size() + body.size() / 2);
        const QByteArrayView text(body);
        qsizetype i = 0;
        while (i < text.size() && why_.isEmpty() && !overgrown(out) && !cancelled()) {
            qsizetype open = text.sliced(i).indexOf('<');
            open = open < 0 ? text.size() : i + open;
            elementText(out, text.sliced(i, open - i));
            if (open == text.size())
                break;
            const QByteArrayView rest = text.sliced(open);
            // A comment, declaration or instruction that never ends would hide the rest of
            // the text from the rewriting; its reader fails on it anyway.
            const auto skipTo = [&](QByteArrayView end) {
                const qsizetype at = rest.indexOf(end);
                if (at < 0)
                    refused(QStringLiteral("ends inside a comment or a declaration"));
                return at < 0 ? rest.size() : at + end.size();
            };
            if (rest.startsWith("<!--")) {
                const qsizetype length = skipTo("-->");
                out += rest.first(length);
                i = open + length;
            } else if (rest.startsWith("<![CDATA[")) {
                const qsizetype close = rest.indexOf("]]>");
                if (close < 0)
                    refused(QStringLiteral("ends inside a comment or a declaration"));
                const qsizetype end = close < 0 ? rest.size() : close;
                const QByteArray content = rest.sliced(9, end - 9).toByteArray();
                const std::optional<QByteArray> address = addressIn(content);
                out += "<![CDATA[" + (address ? *address : content) + "]]>";
                i = open + (close < 0 ? rest.size() : close + 3);
            } else if (rest.startsWith("<?")) {
                const qsizetype length = skipTo("?>");
                out += rest.first(length);
                i = open + length;
            } else if (rest.startsWith("<!")) {
                // Only a bare document type ("<!DOCTYPE html>"): an internal subset or an
                // outside document type is a place to name what the reader fetches or
                // expands.
                static const QRegularExpression bare(
                    QStringLiteral("^<!DOCTYPE[ \\t]+[A-Za-z0-9_:.-]+[ \\t]*>"),
                    QRegularExpression::CaseInsensitiveOption);
                const QRegularExpressionMatch m = bare.match(
                    QString::fromLatin1(rest.first(std::min<qsizetype>(rest.size(), 256))));
                if (!m.hasMatch()) {
                    refused(QStringLiteral("declares a document type"));
                    break;
                }
                out += rest.first(m.capturedLength());
                i = open + m.capturedLength();
            } else {
                i = open + tag(out, rest);
            }
        }
        return out;
    }

    // One tag, from its "<": its attribute values that are addresses are replaced. Returns
    // how many bytes it took.
    static bool isNameByte(char c, bool first) {
        return isLetter(c) || c == '_' || c == ':' || static_cast<unsigned char>(c) >= 0x80 ||
               (!first && (isDigit(c) || c == '-' || c == '.'));
    }

    // One tag, from its "<", read strictly: a name, then names each with a value or none
    // (quoted, or unquoted as ASX writes them), then "/>" or ">". Its attribute values that
    // are addresses are replaced. Anything else is not a tag to this reader, while a looser
    // one could find attributes in it: the text is refused. Returns how many bytes it took.
    qsizetype tag(QByteArray& out, QByteArrayView rest) {
        const auto broken = [&] {
            refused(QStringLiteral("holds a broken tag"));
            replacements_.clear();
            return rest.size();
        };
        const auto skipBlanks = [&](qsizetype& at) {
            while (at < rest.size() && isBlank(rest[at]))
                ++at;
        };
        const auto name = [&](qsizetype& at) {
            const qsizetype start = at;
            if (at < rest.size() && isNameByte(rest[at], true))
                ++at;
            while (at > start && at < rest.size() && isNameByte(rest[at], false))
                ++at;
            return rest.sliced(start, at - start).toByteArray().toLower();
        };
        qsizetype grown = 0; // the bytes of the addresses it takes
        qsizetype i = 1;
        if (i < rest.size() && rest[i] == '/')
            ++i;
        QByteArray element = name(i);
        if (element.isEmpty())
            return broken();
        element = element.sliced(element.lastIndexOf(':') + 1); // without its namespace
        while (true) {
            const qsizetype before = i;
            skipBlanks(i);
            if (i == rest.size())
                return broken();
            if (rest[i] == '>' || (rest[i] == '/' && i + 1 < rest.size() && rest[i + 1] == '>'))
                break;
            if (i == before)
                return broken(); // attributes are apart
            const QByteArray attribute = name(i);
            if (attribute.isEmpty())
                return broken();
            qsizetype j = i;
            skipBlanks(j);
            if (j == rest.size() || rest[j] != '=')
                continue; // a name without a value
            ++j;
            skipBlanks(j);
            if (j == rest.size())
                return broken();
            const char quote = rest[j];
            qsizetype valueStart = j;
            qsizetype valueEnd = j;
            if (quote == '"' || quote == '\'') {
                ++valueStart;
                const qsizetype close = rest.sliced(valueStart).indexOf(quote);
                if (close < 0)
                    return broken();
                valueEnd = valueStart + close;
                i = valueEnd + 1;
            } else {
                while (valueEnd < rest.size() && !isBlank(rest[valueEnd]) &&
                       rest[valueEnd] != '>' && rest[valueEnd] != '"' && rest[valueEnd] != '\'' &&
                       rest[valueEnd] != '<' && rest[valueEnd] != '=')
                    ++valueEnd;
                if (valueEnd == valueStart)
                    return broken();
                i = valueEnd;
            }
            const QByteArrayView value = rest.sliced(valueStart, valueEnd - valueStart);
            if (value.contains('<'))
                return broken();
            // A namespace's name is never fetched.
            if (attribute == "xmlns" || attribute.startsWith("xmlns:"))
                continue;
            const QByteArray decoded = decodedReferences(value);
            checkTemplate(element, attribute, decoded);
            const std::optional<QByteArray> address = addressIn(decoded);
            if (address) {
                replacements_.push_back(
                    {valueStart, valueEnd, escaped(*address), quote != '"' && quote != '\''});
                grown += replacements_.back().text.size();
                if (overgrown(out, grown)) {
                    replacements_.clear();
                    return rest.size();
                }
            }
        }
        const qsizetype length = rest[i] == '>' ? i + 1 : i + 2;
        qsizetype done = 0;
        for (const Replacement& r : replacements_) {
            out += rest.sliced(done, r.start - done);
            out += r.quote ? '"' + r.text + '"' : r.text;
            done = r.end;
        }
        out += rest.sliced(done, length - done);
        replacements_.clear();
        return length;
    }

    // A DASH segment template ("$RepresentationID$/$Number$.m4s") is filled in by libVLC
    // after the rewriting: no identifier may give it a scheme. A Representation's id (the
    // only identifier that is not a number) holds no character of a scheme or an
    // authority, and a template holds no colon in front of its first slash where an
    // identifier comes: then whatever it becomes stays relative, or under the relay.
    void checkTemplate(const QByteArray& element, const QByteArray& attribute,
                       const QByteArray& value) {
        if (element == "representation" && attribute == "id") {
            bool plain = !value.isEmpty();
            for (const char c : value)
                plain = plain && static_cast<unsigned char>(c) > 0x20 && c != 0x7F &&
                        !QByteArrayView(":/\\?#$@").contains(c);
            if (!plain)
                refused(QStringLiteral("holds a Representation id that could make an address"));
        }
        if (!value.contains('$'))
            return;
        qsizetype head = 0;
        while (head < value.size() && !QByteArrayView("/?#").contains(value[head]))
            ++head;
        const QByteArrayView start = QByteArrayView(value).first(head);
        // With its identifiers empty (a Representation without an id), a template that
        // does not begin with a slash must not begin with two.
        QByteArray bare;
        for (qsizetype i = 0; i < value.size(); ++i) {
            const qsizetype close = value[i] == '$' ? value.indexOf('$', i + 1) : -1;
            if (close < 0)
                bare += value[i];
            else if (close == i + 1)
                bare += '$';
            if (close >= 0)
                i = close;
        }
        if ((start.contains('$') && start.contains(':')) ||
            (!value.trimmed().startsWith('/') && bare.trimmed().startsWith("//")))
            refused(QStringLiteral("holds a template that could make an address"));
    }

    struct Replacement {
        qsizetype start;
        qsizetype end;
        QByteArray text;
        bool quote; // the value had no quotes: the address gets them
    };

    const TextRelay& relay_;
    QString why_;
    quint64 calls_ = 0;
    bool cancelled_ = false;
    std::vector<Replacement> replacements_;
};

} // namespace

bool isWebStreamAddress(const QUrl& address) {
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

std::optional<QByteArray> relayedText(const QByteArray& text, const TextRelay& relay,
                                      QString* refusal) {
    Rewriter rewriter(relay);
    std::optional<QByteArray> out = rewriter.run(text);
    if (!out && refusal)
        *refusal = rewriter.why();
    return out;
}

} // namespace playback
