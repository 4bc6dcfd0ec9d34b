#include "store/table_names.h"

#include <stdexcept>

namespace store::tables {

TablePair live() {
    return {QStringLiteral("Playlist"), QStringLiteral("Grupa")};
}

TablePair loadSnapshot() {
    return {QStringLiteral("Playlist_backup"), QStringLiteral("Grupa_backup")};
}

TablePair slot(int number) {
    if (number < 1 || number > kSlotCount)
        throw std::out_of_range("backup slot number out of range");
    const QString suffix = QString::number(number + 1);
    return {QStringLiteral("Playlist_backup") + suffix, QStringLiteral("Grupa_backup") + suffix};
}

TablePair second() {
    return {QStringLiteral("Playlist_Second"), QStringLiteral("Grupa_Second")};
}

QStringList channelTables() {
    QStringList names{live().channels, loadSnapshot().channels, second().channels};
    for (int k = 1; k <= kSlotCount; ++k)
        names << slot(k).channels;
    return names;
}

QStringList groupTables() {
    QStringList names{live().groups, loadSnapshot().groups, second().groups};
    for (int k = 1; k <= kSlotCount; ++k)
        names << slot(k).groups;
    return names;
}

bool isKnown(const QString& name) {
    return channelTables().contains(name) || groupTables().contains(name);
}

bool isKnownPair(const TablePair& pair) {
    return channelTables().contains(pair.channels) && groupTables().contains(pair.groups);
}

} // namespace store::tables
