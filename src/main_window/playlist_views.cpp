/*
 * Binds the main window's two data sources to tables of the main connection: Data1 to Playlist for
 * channels, Data2 to Grupa for groups. Every binding function finishes by refreshing its source
 * and laying out its grid. channelSource is the base that each channel view starts from.
 */
#include "main_window/playlist_views.h"

#include "main_window/glavna.h"

#include "store/database.h"

#include <QVariant>

namespace main_window {

namespace {

// The shared channel binding: all nine columns, ordered by broj, with no filter.
controls::RecordSource channelSource() {
    controls::RecordSource source;
    source.connection = QString::fromLatin1(Funkcije::kMainConnection);
    source.table = QStringLiteral("Playlist");
    source.fields =
        QStringList{QStringLiteral("izberi"),  QStringLiteral("grupa"), QStringLiteral("name"),
                    QStringLiteral("tvgname"), QStringLiteral("tvgid"), QStringLiteral("link"),
                    QStringLiteral("logo"),    QStringLiteral("broj"),  QStringLiteral("type")};
    source.orderBy = QStringLiteral("broj");
    return source;
}

} // namespace

void showAllChannels(Glavna& window) {
    window.Data1->setRecordSource(channelSource());
    refreshChannels(window);
}

void showGroupChannels(Glavna& window, const QVariant& group, bool byName) {
    controls::RecordSource source = channelSource();
    source.where = QStringLiteral("grupa=?");
    // No current group reads as no value, which matches no channel.
    source.values = {group.isNull() ? QVariant(QMetaType::fromType<QString>()) : group};
    if (byName)
        source.orderBy = QStringLiteral("name");
    window.Data1->setRecordSource(source);
    refreshChannels(window);
}

void showAllGroups(Glavna& window) {
    controls::RecordSource source;
    source.connection = QString::fromLatin1(Funkcije::kMainConnection);
    source.table = QStringLiteral("Grupa");
    // Groups sort by type first, then by broj within each type.
    source.orderBy = QStringLiteral("type, broj");
    window.Data2->setRecordSource(source);
    refreshGroups(window);
}

// Refresh rereads the rows; the layout call runs after it, on the new rows.
void refreshChannels(Glavna& window) {
    window.Data1->Refresh();
    window.Nastavitve_Grida();
}

void refreshGroups(Glavna& window) {
    window.Data2->Refresh();
    window.Nastavitve_Grida_Grupa();
}

} // namespace main_window
