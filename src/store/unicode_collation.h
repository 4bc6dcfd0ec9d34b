#pragma once

#include <QByteArrayView>
#include <QString>

class QSqlDatabase;

namespace store {

// Text comparisons in queries ignore letter case for every script, as the playlist's
// users expect ("ČEŠKA" finds "češka"). SQLite's own NOCASE and LIKE fold ASCII only,
// so both are replaced on each connection by Unicode-aware versions. The schema
// declares its text columns COLLATE NOCASE, so equality, ordering and indexes use it.
bool registerUnicodeCaseRules(const QSqlDatabase& db);

// The comparison behind the collation: negative, zero or positive.
int compareIgnoringCase(const QString& a, const QString& b);

// The collation itself on two stored (UTF-8) texts: what ORDER BY on a text column does.
int collateIgnoringCase(QByteArrayView a, QByteArrayView b);

// The matcher behind LIKE: '%' any run, '_' one character, `escape` (when not null)
// makes the next pattern character literal.
bool likeMatches(const QString& pattern, const QString& text, QChar escape = QChar());

// Makes a user's or a row's text literal inside a LIKE pattern that uses '\' as escape.
QString escapeLike(const QString& text);

} // namespace store
