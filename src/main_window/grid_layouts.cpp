#include "main_window/glavna.h"
#include "window_kit/fonts.h"
#include "window_kit/group_grid_layout.h"
#include "window_kit/texts.h"

#include "editing/session.h"
#include "store/database.h"
#include "store/playlist_queries.h"
#include "store/settings.h"

#include <QTableView>

#include <optional>

using window_kit::languageText;

namespace {

// The grid-wide look shared by every grid layout of the program.
void applyGridLook(controls::DataGrid* grid) {
    grid->setRowHeightTwips(250);
    grid->setHeadingFont(window_kit::designFont(QStringLiteral("Verdana"), 9), 1.3);
    grid->setFooterFont(window_kit::designFont(QStringLiteral("Arial"), 10), 1.2);
    grid->setFooterVisible(true);
}

// What a screen reader calls a grid: the word its footer counts ([Main] 116 or 117), in the
// language shown, else the design's English word. The reader reaches the rows through the
// grid's table view, so the view carries the name as well as the grid around it.
void nameGrid(controls::DataGrid* grid, int key, const QString& designName) {
    QString name = languageText(QStringLiteral("Main"), key).simplified();
    if (name.isEmpty())
        name = designName;
    for (QWidget* named : {static_cast<QWidget*>(grid), static_cast<QWidget*>(grid->view())}) {
        if (named->accessibleName() != name)
            named->setAccessibleName(name);
    }
}

} // namespace

void Glavna::Nastavitve_Grida() {
    controls::DataGrid* grid = TDBGrid1;
    applyGridLook(grid);

    for (int column : {0, 2, 3, 4, 5, 6, 8})
        grid->setColumnFontSize(column, 10);
    for (int column : {2, 3, 4, 5, 6, 8})
        grid->setColumnReadOnly(column, true);

    struct Optional {
        int column;
        int key;
        int defaultWidth;
    };
    static const Optional optional[6] = {{2, 1, 3200}, {3, 2, 3200}, {4, 3, 3200},
                                         {5, 4, 7000}, {6, 5, 7000}, {8, 6, 3200}};

    grid->setColumnCaption(0, QStringLiteral("sel."));
    grid->setColumnWidthTwips(0, 0);
    grid->setColumnAlignment(0, Qt::AlignHCenter);
    grid->setColumnWidthTwips(1, 0);

    const QString captions[6] = {languageText(QStringLiteral("Main"), 30),
                                 languageText(QStringLiteral("Main"), 31),
                                 QStringLiteral("EPG ID"),
                                 QStringLiteral("Link"),
                                 QStringLiteral("Logo"),
                                 QStringLiteral("type")};
    const QColor backgrounds[6] = {QColor(255, 255, 255), QColor(),
                                   QColor(236, 236, 236), QColor(249, 249, 249),
                                   QColor(220, 230, 240), QColor(220, 230, 240)};
    for (int k = 0; k < 6; ++k) {
        const Optional& o = optional[k];
        grid->setColumnCaption(o.column, captions[k]);
        // A value that is no width leaves the column as it was.
        const std::optional<double> twips = Settings::Column_Width(o.key);
        if (twips && *twips >= 0 && *twips <= 1e6)
            grid->setColumnWidthTwips(o.column, int(*twips));
        if (backgrounds[k].isValid())
            grid->setColumnBackground(o.column, backgrounds[k]);
        if (o.column >= 5)
            grid->setColumnAlignment(o.column, Qt::AlignLeft);
    }

    grid->setColumnVisible(0, false);
    selectionModes_.channelGridLaidOut();
    grid->setColumnVisible(1, false);
    for (const Optional& o : optional)
        grid->setColumnVisible(o.column, Settings::Column_Shown(o.key));
    for (int column : {7, 9, 10, 11, 12, 13})
        grid->setColumnVisible(column, false);

    grid->setColumnFooter(2, QStringLiteral("( ") + QString::number(Data1->RecordCount()) +
                                 QStringLiteral(" ) ") + languageText(QStringLiteral("Main"), 117));

    // The current group's parental code: the first of its channels that carries one.
    // Without a current group there is no code to show.
    std::optional<QString> code;
    if (Data2->AbsolutePosition() >= 0)
        code = store::groupParentalCode(Funkcije::Main_Database(),
                                        Data2->field(QStringLiteral("grupa")).toString());
    grid->setColumnFooter(3, languageText(QStringLiteral("Main"), code ? 96 : 97));
    grid->setColumnFooter(4, code.value_or(QString()));
    nameGrid(grid, 117, QStringLiteral("Channels"));
}

void Glavna::Nastavitve_Grida_Grupa() {
    window_kit::layOutGroupGrid(TDBGrid2, window_kit::kMainGroupNameTwips, Data2->RecordCount(),
                                store::channelCount(Funkcije::Main_Database()));
    // The layout hid the tick column; the selection state says so too.
    selectionModes_.groupGridLaidOut();
    nameGrid(TDBGrid2, 116, QStringLiteral("Groups"));
}

void Glavna::Napuni_Kombo_Group_Channel(const QString& xGrupa) {
    editing::Session(Funkcije::Main_Database()).countGroup(xGrupa);
}
