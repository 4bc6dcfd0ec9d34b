#pragma once

#include <QString>
#include <QUrl>

// The two outside pages of the EPG code window: a guide's channel search page (its path is
// "/available-channels", the term goes in the query key "term") and its channel-code page
// (path "/codes/"). Both addresses are settings, empty by default, so nothing is opened
// until the user sets them.
namespace epg {

// Settings.ini section of the two addresses: key 1 the search page, key 2 the code page.
inline constexpr char kPagesSection[] = "EPG_Pages";

// The addresses as stored ("" when unset).
QString searchPageSetting();
QString channelCodePageSetting();

// The search page asked for `term`: the page with the query "term=<term>", blanks written
// as "+" and every other character that is not plain ASCII text percent-encoded, so no
// typed text can change the rest of the address. Empty when `page` is empty.
QUrl searchAddress(const QUrl& page, const QString& term);

} // namespace epg
