/*
 * Reads the two page addresses from the settings and builds the search address with the typed term
 * as its only query.
 */
#include "epg/tvg_id_pages.h"

#include "store/settings.h"

namespace epg {

QString searchPageSetting() {
    return Settings::Read(QString::fromLatin1(kPagesSection), 1);
}

QString channelCodePageSetting() {
    return Settings::Read(QString::fromLatin1(kPagesSection), 2);
}

QUrl searchAddress(const QUrl& page, const QString& term) {
    if (page.isEmpty())
        return QUrl();
    QByteArray encoded = QUrl::toPercentEncoding(term);
    // Example: "Sport Klub" becomes "term=Sport+Klub". A typed "+" was already encoded as %2B, so
    // it stays apart from a blank.
    encoded.replace("%20", "+");
    QUrl url = page;
    url.setQuery(QStringLiteral("term=") + QString::fromLatin1(encoded), QUrl::StrictMode);
    return url;
}

} // namespace epg
