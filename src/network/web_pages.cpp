/*
 * Builds the home and update page addresses under the site read from settings and opens them
 * through openInBrowser, so an unset or non-web site opens nothing.
 */
#include "network/web_pages.h"

#include "store/settings.h"

#include <QUrlQuery>

namespace network {

namespace {

// A page file under the site: the site's path is taken as a folder.
QUrl pageUnder(const QUrl& site, const QString& page) {
    if (!isWebAddress(site))
        return QUrl();
    QUrl url = site;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + page);
    // A query or fragment of the site is dropped.
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

} // namespace

QUrl webSite() {
    return webAddress(Settings::Read(QString::fromLatin1(kWebSiteSection), 1));
}

QUrl homePage(const QUrl& site) {
    return pageUnder(site, QStringLiteral("orvenna.aspx"));
}

QUrl updatePage(const QString& version, const QUrl& site) {
    QUrl url = pageUnder(site, QStringLiteral("software.aspx"));
    if (url.isEmpty())
        return url;
    QUrlQuery query;
    // The comma stays as it is; other reserved characters of the version are percent-encoded.
    query.addQueryItem(QStringLiteral("soft"),
                       QUrl::toPercentEncoding(QStringLiteral("orvenna,") + version, ","));
    url.setQuery(query);
    return url;
}

bool openHomePage(const UrlOpener& opener) {
    return openInBrowser(homePage(), opener);
}

bool openUpdatePage(const QString& version, const UrlOpener& opener) {
    return openInBrowser(updatePage(version), opener);
}

} // namespace network
