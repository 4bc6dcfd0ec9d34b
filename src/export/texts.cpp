#include "export/texts.h"

#include "store/program_folder.h"

#include <QFile>

namespace exports {

namespace {

// Private-profile lookup: sections and keys in any letter case, blanks around the value
// dropped, one pair of surrounding quotes removed, at most 254 characters.
QByteArray iniValue(const QString& path, const QString& section, int key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray wantedSection = section.toLatin1().toLower();
    const QByteArray wantedKey = QByteArray::number(key);
    bool inSection = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith('[')) {
            const qsizetype end = line.indexOf(']');
            inSection = end > 0 && line.mid(1, end - 1).trimmed().toLower() == wantedSection;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0 || line.left(equals).trimmed().toLower() != wantedKey)
            continue;
        QByteArray value = line.mid(equals + 1).trimmed();
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value.left(254);
    }
    return {};
}

QString languageFile() {
    const QString chosen = QString::fromUtf8(iniValue(
        store::ProgramFolder::file(QStringLiteral("Settings.ini")), QStringLiteral("Jezik"), 1));
    return store::ProgramFolder::file(chosen.isEmpty() ? QStringLiteral("English.lng") : chosen);
}

} // namespace

QString languageText(const QString& section, int key) {
    return QString::fromUtf8(
        QByteArray::fromPercentEncoding(iniValue(languageFile(), section, key)));
}

QString settingText(const QString& section, int key) {
    return QString::fromLatin1(
        iniValue(store::ProgramFolder::file(QStringLiteral("Settings.ini")), section, key));
}

} // namespace exports
