#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace network {

// The only addresses the program downloads from or hands to the browser: http and https
// with a host. Everything else (file, ftp, javascript, data, a bare path) is refused, so
// a pasted text can never make the program read local files or start other programs.
bool isWebAddress(const QUrl& url);

// An address as the user typed it, read for use: blanks around it do not count (the text
// itself is stored as typed). Invalid or non-web addresses give an empty QUrl.
QUrl webAddress(const QString& typed);

// Opens an address in the user's browser; true when the platform accepted it. Replaceable
// so that tests and other front ends see what would be opened.
using UrlOpener = std::function<bool(const QUrl&)>;

// The platform's browser call (QDesktopServices::openUrl); needs a GUI application.
UrlOpener systemBrowser();

// Opens `url` through `opener` only when it is a web address; false otherwise.
bool openInBrowser(const QUrl& url, const UrlOpener& opener);

} // namespace network
