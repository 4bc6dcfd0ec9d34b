/*
 * Sets the fonts, widths, captions and alignments of a group grid's first four columns, hides
 * column 0 and column 4, and writes the row and channel counts into the footers.
 * showGroupGridTicks later moves width between the tick and name columns, so it must be given the
 * same name width the layout used.
 */
#include "window_kit/group_grid_layout.h"

#include "controls/data_grid.h"
#include "window_kit/fonts.h"
#include "window_kit/texts.h"

#include <algorithm>

namespace window_kit {

void layOutGroupGrid(controls::DataGrid* grid, int nameWidthTwips, int groupRows,
                     qint64 channelTotal) {
    grid->setRowHeightTwips(250);
    grid->setHeadingFont(designFont(QStringLiteral("Verdana"), 9), 1.3);
    grid->setFooterFont(designFont(QStringLiteral("Arial"), 10), 1.2);
    grid->setFooterVisible(true);

    struct Column {
        const char* caption;
        int width;
        Qt::Alignment alignment;
    };
    // The tick column starts at width 0; showGroupGridTicks gives it its width.
    const Column columns[4] = {{"sel.", 0, Qt::AlignHCenter},
                               {"Group name", nameWidthTwips, Qt::AlignLeft},
                               {"Type", 1100, Qt::AlignHCenter},
                               {"Streams", 1000, Qt::AlignHCenter}};
    for (int c = 0; c < 4; ++c) {
        grid->setColumnFontSize(c, 10);
        grid->setColumnWidthTwips(c, columns[c].width);
        grid->setColumnCaption(c, QString::fromLatin1(columns[c].caption));
        grid->setColumnAlignment(c, columns[c].alignment);
        // Only the tick column stays editable; name, type and count cells are read-only.
        if (c > 0)
            grid->setColumnReadOnly(c, true);
    }
    grid->setCellFontFamily(designFont(QStringLiteral("Arial"), 10).family());
    grid->setColumnVisible(0, false);
    grid->setColumnVisible(4, false);

    // For example, 12 group rows give a name footer of "( 12 ) " followed by the [Main] 116 text.
    grid->setColumnFooter(1, QStringLiteral("( ") + QString::number(groupRows) +
                                 QStringLiteral(" ) ") + languageText(QStringLiteral("Main"), 116));
    grid->setColumnFooter(3, QString::number(channelTotal));
}

void showGroupGridTicks(controls::DataGrid* grid, int nameWidthTwips, TickColumn column) {
    const int ticks = tickColumnTwips(column);
    grid->setColumnWidthTwips(0, ticks);
    grid->setColumnVisible(0, column != TickColumn::Hidden);
    // The name column gives up exactly the width tickColumnTwips returns, so the two together keep
    // the original width: 2900 with 300 of ticks leaves 2600; std::max stops it from going below
    // 0.
    grid->setColumnWidthTwips(1, std::max(0, nameWidthTwips - ticks));
}

} // namespace window_kit
