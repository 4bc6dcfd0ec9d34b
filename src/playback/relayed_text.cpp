#include "playback/relayed_text.h"

#include <QRegularExpression>

namespace playback {

namespace {

QByteArray relayedReference(const QByteArray& reference, const QUrl& base,
                            const std::function<QByteArray(const QUrl&)>& relayed) {
    return relayed(base.resolved(QUrl::fromEncoded(reference.trimmed())));
}

QByteArray relayedLine(const QByteArray& line, const QUrl& base,
                       const std::function<QByteArray(const QUrl&)>& relayed) {
    const QByteArray trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return line;
    if (!trimmed.startsWith('#'))
        return relayedReference(trimmed, base, relayed);
    // Tags name keys, media playlists and maps in URI="..." attributes.
    static const QRegularExpression uri(QStringLiteral("URI=\"([^\"]*)\""));
    const QString text = QString::fromUtf8(line);
    QByteArray out;
    qsizetype done = 0;
    for (auto match = uri.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        out += text.mid(done, m.capturedStart(1) - done).toUtf8();
        out += relayedReference(m.captured(1).toUtf8(), base, relayed);
        done = m.capturedEnd(1);
    }
    out += text.mid(done).toUtf8();
    return out;
}

} // namespace

bool isWebStreamAddress(const QUrl& address) {
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

std::optional<QByteArray> relayedText(const QByteArray& text, const QUrl& base,
                                      const std::function<QByteArray(const QUrl&)>& relayed,
                                      QString* refusal) {
    QByteArray body = text;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    if (body.trimmed().startsWith("#EXTM3U")) {
        QList<QByteArray> lines = body.split('\n');
        for (QByteArray& line : lines) {
            const bool cr = line.endsWith('\r');
            line = relayedLine(cr ? line.chopped(1) : line, base, relayed) + (cr ? "\r" : "");
        }
        return lines.join('\n');
    }
    static const QRegularExpression absolute(QStringLiteral("([A-Za-z][A-Za-z0-9+.-]*)://"));
    for (auto match = absolute.globalMatch(QString::fromUtf8(body)); match.hasNext();) {
        const QString scheme = match.next().captured(1).toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
            if (refusal)
                *refusal = QStringLiteral("the address answers with a text that names a %1 "
                                          "address, not a web stream")
                               .arg(scheme);
            return std::nullopt;
        }
    }
    return body;
}

} // namespace playback
