/*
 * Accepts only http and https addresses with a host, both when reading what the user typed and
 * before handing an address to the browser opener.
 */
#include "network/web_address.h"

#include <QDesktopServices>

namespace network {

bool isWebAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QUrl webAddress(const QString& typed) {
    // Blanks around the text are dropped first; a text without a scheme, such as
    // example.com/list.m3u, parses as a bare path with no host and is refused.
    const QUrl url(typed.trimmed(), QUrl::TolerantMode);
    return isWebAddress(url) ? url : QUrl();
}

UrlOpener systemBrowser() {
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

bool openInBrowser(const QUrl& url, const UrlOpener& opener) {
    if (!opener || !isWebAddress(url))
        return false;
    return opener(url);
}

} // namespace network
