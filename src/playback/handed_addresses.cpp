/*
 * Keeps the relay request targets one play may ask for, as seeded hashes of each normalized path
 * and query in two generations, plus regular expressions for filled-in segment templates. add and
 * addNormalized record single targets. addMarkup walks an XML text's attribute values and element
 * texts, keeps relay addresses and possible relative references, resolves them against the text's
 * address and the bases it names, and records each result under the relay prefix. find normalizes
 * a target, checks the hashes, then the templates.
 */
#include "playback/handed_addresses.h"

#include <QRandomGenerator>

namespace playback {

namespace {

// Bytes at or above 0x80 are neither: the cast keeps UTF-8 bytes out, which a signed char would
// put below 0x20.
bool isBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
}

// XML's five named character references and numeric ones, decoded.
QByteArray decodedReferences(QByteArrayView raw) {
    if (!raw.contains('&'))
        return raw.toByteArray();
    QByteArray out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // end is the distance from '&' to the next ';'; only names of 1 to 11 bytes count, so
        // "&amp;" (end 4) decodes while a lone '&' or a far ';' is copied as it is.
        const qsizetype end = raw[i] == '&' ? raw.sliced(i).indexOf(';') : -1;
        if (end <= 1 || end > 12) {
            out += raw[i];
            continue;
        }
        const QByteArrayView name = raw.sliced(i + 1, end - 1);
        if (name == "amp")
            out += '&';
        else if (name == "lt")
            out += '<';
        else if (name == "gt")
            out += '>';
        else if (name == "quot")
            out += '"';
        else if (name == "apos")
            out += '\'';
        else if (name.startsWith('#')) {
            bool ok = false;
            const uint code = name.startsWith("#x") || name.startsWith("#X")
                                  ? name.sliced(2).toByteArray().toUInt(&ok, 16)
                                  : name.sliced(1).toByteArray().toUInt(&ok, 10);
            // Zero and values past the last Unicode code point are copied as written; "&#x41;" and
            // "&#65;" both give "A", written as UTF-8.
            if (!ok || code == 0 || code > 0x10FFFF) {
                out += raw[i];
                continue;
            }
            const char32_t unit = char32_t(code);
            out += QString::fromUcs4(&unit, 1).toUtf8();
        } else {
            out += raw[i];
            continue;
        }
        i += end;
    }
    return out;
}

// Every attribute value and element text of an XML text (CDATA too), decoded, as a reader
// may take any of them for an address.
template <typename Each> void forEachMarkupValue(QByteArrayView text, Each each) {
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf('<', i);
        const qsizetype end = open < 0 ? text.size() : open;
        if (end > i)
            each(QByteArrayView(), decodedReferences(text.sliced(i, end - i)));
        if (open < 0)
            return;
        const QByteArrayView rest = text.sliced(open);
        if (rest.startsWith("<!--")) {
            const qsizetype close = rest.indexOf("-->");
            i = close < 0 ? text.size() : open + close + 3;
        } else if (rest.startsWith("<![CDATA[")) {
            const qsizetype close = rest.indexOf("]]>");
            const qsizetype stop = close < 0 ? rest.size() : close;
            // CDATA content is passed without decoding, as XML does not apply references inside
            // it.
            each(QByteArrayView(), rest.sliced(9, stop - 9).toByteArray());
            i = close < 0 ? text.size() : open + close + 3;
        } else if (rest.startsWith("<?") || rest.startsWith("<!")) {
            // Processing instructions and declarations such as <!DOCTYPE are skipped to their
            // first '>'.
            const qsizetype close = rest.indexOf('>');
            i = close < 0 ? text.size() : open + close + 1;
        } else {
            // A tag: its attributes, values quoted or not.
            qsizetype at = 1;
            // The last name read in the tag, the element's own name first; each value is passed
            // with it.
            QByteArrayView attribute;
            while (at < rest.size() && rest[at] != '>') {
                const char c = rest[at];
                if (c == '=') {
                    qsizetype start = at + 1;
                    while (start < rest.size() && isBlankOrControl(rest[start]))
                        ++start;
                    if (start == rest.size())
                        break;
                    qsizetype stop = start;
                    if (rest[start] == '"' || rest[start] == '\'') {
                        // A quoted value runs to the same quote, so a '>' inside it does not end
                        // the tag; an unclosed quote runs to the end of the text.
                        stop = rest.indexOf(rest[start], start + 1);
                        if (stop < 0)
                            stop = rest.size();
                        each(attribute,
                             decodedReferences(rest.sliced(start + 1, stop - start - 1)));
                        at = stop + 1;
                    } else {
                        while (stop < rest.size() && !isBlankOrControl(rest[stop]) &&
                               rest[stop] != '>')
                            ++stop;
                        each(attribute, decodedReferences(rest.sliced(start, stop - start)));
                        at = stop;
                    }
                    continue;
                }
                if (!isBlankOrControl(c) && c != '/') {
                    const qsizetype start = at;
                    while (at < rest.size() && !isBlankOrControl(rest[at]) && rest[at] != '=' &&
                           rest[at] != '>' && rest[at] != '/')
                        ++at;
                    attribute = rest.sliced(start, at - start);
                    continue;
                }
                ++at;
            }
            i = open + at + 1;
        }
    }
}

// Whether a value may be a relative reference a reader resolves: not a number, a duration
// or a truth value, nothing with blanks, no scheme and no authority of its own.
bool mayBeRelativeReference(const QByteArray& value) {
    // A leading "//" names an authority of its own; values over 4096 bytes are not taken.
    if (value.isEmpty() || value.size() > 4096 || value.startsWith("//"))
        return false;
    bool numeric = true;
    for (const char c : value) {
        if (isBlankOrControl(c))
            return false;
        // numeric stays true only while every byte is a digit or one of ".:,+-", so "12.5" or
        // "00:00:10" is dropped while "seg1.ts" is kept.
        numeric = numeric && QByteArrayView("0123456789.:,+-").contains(c);
    }
    if (numeric || value == "true" || value == "false")
        return false;
    // A scheme ("urn:", "http:") ends the first part before any slash.
    const qsizetype colon = value.indexOf(':');
    const qsizetype slash = value.indexOf('/');
    // A colon before the first slash marks a scheme: "urn:mpeg:dash" and "a:b/c" are dropped,
    // "seg/a:b" and "index.m4s" are kept.
    return colon < 0 || (slash >= 0 && slash < colon);
}

// A filled-in template as a pattern of what its reader may ask: its identifiers ($Number$,
// $Time$, $Bandwidth$ with a format or none; {bitrate} and {start time} as Smooth Streaming
// writes them) are numbers, $RepresentationID$ one of the ids the text names.
std::optional<QRegularExpression> templatePattern(const QByteArray& target, const QString& ids) {
    QString pattern = QStringLiteral("^");
    qsizetype i = 0;
    bool any = false;
    while (i < target.size()) {
        qsizetype open = -1;
        qsizetype close = -1;
        // Finds the next identifier: a '$' with a closing '$' after it, or "%7B" with a "%7D", as
        // braces stand once QUrl has escaped them; an opening sign without its closing one stops
        // the search and the rest is literal.
        for (qsizetype at = i; at < target.size(); ++at) {
            if (target[at] == '$') {
                const qsizetype end = target.indexOf('$', at + 1);
                if (end > at) {
                    open = at;
                    close = end + 1;
                }
                break;
            }
            if (target.sliced(at).startsWith("%7B")) {
                const qsizetype end = target.indexOf("%7D", at);
                if (end > at) {
                    open = at;
                    close = end + 3;
                }
                break;
            }
        }
        if (open < 0) {
            pattern += QRegularExpression::escape(QString::fromUtf8(target.sliced(i)));
            break;
        }
        // For "/s/o/seg-$Number%05d$.m4s" the pattern is the escaped "/s/o/seg-", then
        // [0-9]{1,20}, then the escaped ".m4s", so "/s/o/seg-00017.m4s" matches.
        pattern += QRegularExpression::escape(QString::fromUtf8(target.sliced(i, open - i)));
        const QByteArray name = target.sliced(open, close - open);
        if (name == "$$")
            pattern += QStringLiteral("\\$");
        else if (name.startsWith("$RepresentationID"))
            pattern += ids.isEmpty() ? QStringLiteral("[^/?#$@:\\\\]{1,64}") : ids;
        else
            pattern += QStringLiteral("[0-9]{1,20}");
        any = true;
        i = close;
    }
    if (!any)
        return std::nullopt;
    QRegularExpression expression(pattern + u'$');
    if (!expression.isValid())
        return std::nullopt;
    return expression;
}

} // namespace

// A random seed per instance, so the key of one path differs from run to run.
HandedAddresses::HandedAddresses() : seed_(size_t(QRandomGenerator::system()->generate64())) {}

void HandedAddresses::clear() {
    current_.clear();
    previous_.clear();
    hops_.clear();
    templates_.clear();
}

QByteArray HandedAddresses::normalized(QByteArrayView target) {
    // The target is parsed under a fixed scheme and host only so that QUrl writes its path and
    // query again; a fragment is dropped.
    const QUrl url = QUrl::fromEncoded("http://relay" + target.toByteArray());
    QByteArray out = url.path(QUrl::FullyEncoded).toUtf8();
    if (url.hasQuery())
        out += '?' + url.query(QUrl::FullyEncoded).toUtf8();
    return out;
}

quint64 HandedAddresses::key(QByteArrayView normalizedTarget) const {
    return quint64(qHash(normalizedTarget, seed_));
}

void HandedAddresses::add(QByteArrayView target, int hops) {
    addNormalized(normalized(target), hops);
}

void HandedAddresses::addNormalized(const QByteArray& target, int hops) {
    const quint64 k = key(target);
    // A full current generation becomes the previous one and the older previous is forgotten, so
    // after the first rotation between kGeneration and twice that many targets are known.
    if (current_.size() >= kGeneration) {
        previous_ = std::exchange(current_, QSet<quint64>());
        // What a redirect led to is asked for at once; older ones are of no more use.
        hops_.clear();
    }
    current_.insert(k);
    if (hops > 0)
        hops_.insert(k, hops);
}

std::optional<int> HandedAddresses::find(QByteArrayView target) const {
    const QByteArray normal = normalized(target);
    const quint64 k = key(normal);
    // A hash match returns the recorded hops, or 0 when it was no redirect target or its count
    // went with a rotation.
    if (current_.contains(k) || previous_.contains(k))
        return hops_.value(k, 0);
    // Templates are tried only for targets not recorded one by one; a match counts as reached
    // without redirects.
    for (const QRegularExpression& pattern : templates_)
        if (pattern.match(QString::fromUtf8(normal)).hasMatch())
            return 0;
    return std::nullopt;
}

void HandedAddresses::addMarkup(QByteArrayView text, const QUrl& address, QByteArrayView prefix) {
    QList<QByteArray> references;
    QStringList ids;
    forEachMarkupValue(text, [&](QByteArrayView attribute, const QByteArray& value) {
        const QByteArray trimmed = value.trimmed();
        // Ids are kept as they would stand in a path segment: "/" plus the id normalized, the
        // slash cut off, then escaped for the alternation in idPattern.
        if (attribute.compare("id", Qt::CaseInsensitive) == 0 && ids.size() < 256 &&
            !trimmed.isEmpty())
            ids << QRegularExpression::escape(QString::fromUtf8(normalized('/' + trimmed).mid(1)));
        // Values under the relay prefix are kept as well as possible relative ones; the former
        // serve as bases below and are not resolved themselves.
        if (trimmed.startsWith(prefix) || mayBeRelativeReference(trimmed))
            references << trimmed;
    });
    const QString idPattern = ids.isEmpty() ? QString() : u'(' + ids.join(u'|') + u')';
    // The bases its references resolve against: its own address, the relay's addresses it
    // names, and the relative folders among its references (BaseURL nests, a few levels).
    QList<QUrl> bases{address};
    for (const QByteArray& reference : std::as_const(references))
        if (reference.startsWith("http://") && bases.size() < 32)
            bases << QUrl::fromEncoded(reference);
    // Three rounds of folders: with the address .../dir/man.mpd and the reference "v/", round one
    // adds .../dir/v/ and round two .../dir/v/v/, each round using only the bases known when it
    // began.
    for (int level = 0; level < 3; ++level) {
        const qsizetype known = bases.size();
        for (const QByteArray& reference : std::as_const(references)) {
            if (!reference.endsWith('/') || reference.startsWith("http://"))
                continue;
            for (qsizetype b = 0; b < known && bases.size() < 32; ++b) {
                const QUrl nested = bases[b].resolved(QUrl::fromEncoded(reference));
                if (!bases.contains(nested))
                    bases << nested;
            }
        }
    }
    const QByteArray start =
        QUrl::fromEncoded(prefix.toByteArray()).path(QUrl::FullyEncoded).toUtf8();
    qsizetype added = 0;
    for (const QByteArray& reference : std::as_const(references)) {
        if (reference.startsWith("http://"))
            continue; // written by the relay: handed out already
        const QUrl relative = QUrl::fromEncoded(reference);
        for (const QUrl& base : std::as_const(bases)) {
            const QUrl resolved = base.resolved(relative);
            QByteArray target = resolved.path(QUrl::FullyEncoded).toUtf8();
            if (resolved.hasQuery())
                target += '?' + resolved.query(QUrl::FullyEncoded).toUtf8();
            // Only results under the relay prefix's path and on the text's own host and port are
            // recorded.
            if (!target.startsWith(start) || resolved.authority() != address.authority())
                continue;
            target = normalized(target);
            if (reference.contains('$') || reference.contains('{')) {
                // The cap counts over the whole play, since only clear() empties templates_.
                if (qsizetype(templates_.size()) < kMaximumTemplates)
                    if (auto pattern = templatePattern(target, idPattern))
                        templates_.push_back(std::move(*pattern));
            }
            addNormalized(target, 0);
            // One text records at most kGeneration targets, so it can push the older generation
            // out at most once.
            if (++added >= kGeneration)
                return;
        }
    }
}

} // namespace playback
