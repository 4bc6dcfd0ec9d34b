#pragma once

#include "network/web_address.h"

#include <QString>
#include <QUrl>

namespace network {

// The program's web site: setting Web 1 of Settings.ini, an http or https address that
// the home and update pages are found under. No site is set by default; the two page
// commands then open nothing.
inline constexpr char kWebSiteSection[] = "Web";

// The site as set, read for use; empty when none is set or it is not a web address.
QUrl webSite();

// The home page: "orvenna.aspx" under the site. Empty without a site.
QUrl homePage(const QUrl& site = webSite());

// The update page: "software.aspx" under the site with the query soft=orvenna,<version>
// (the version as major.minor.revision), encoded as a query value. Empty without a site.
QUrl updatePage(const QString& version, const QUrl& site = webSite());

// The Home page and Check for Updates commands: open the page through `opener` when a
// site is set; false when nothing was opened.
bool openHomePage(const UrlOpener& opener = systemBrowser());
bool openUpdatePage(const QString& version, const UrlOpener& opener = systemBrowser());

} // namespace network
