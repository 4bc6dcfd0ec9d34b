/*
 * Maps the Windows font names the windows are laid out for onto free fonts, and builds fonts after
 * that map is in place. The static flag makes installFontSubstitutes do its work once per process,
 * and designFont calls it first so no caller need remember to.
 */
#include "window_kit/fonts.h"

#include "controls/data_grid.h"
#include "store/language.h"

#include <QStringList>

namespace window_kit {

void installFontSubstitutes() {
    static bool done = false;
    if (done)
        return;
    done = true;
    const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    const QStringList serif{QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")};
    // In each list Qt tries the substitutes in order, so the first one installed is used.
    QFont::insertSubstitutions(QStringLiteral("Arial Narrow"),
                               {QStringLiteral("Liberation Sans Narrow"), sans.at(0), sans.at(1)});
    QFont::insertSubstitutions(QStringLiteral("Arial"), sans);
    QFont::insertSubstitutions(QStringLiteral("Calibri"),
                               {QStringLiteral("Carlito"), sans.at(0), sans.at(1)});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitutions(QStringLiteral("Verdana"),
                               {QStringLiteral("DejaVu Sans"), sans.at(0)});
    QFont::insertSubstitutions(QStringLiteral("MS Serif"), serif);
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"), serif);
}

QFont designFont(const QString& family, double points, bool bold) {
    installFontSubstitutes();
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void useLanguageCellFont(controls::DataGrid* grid) {
    // Only the family of the language font is kept; sizes go per column: the language size on
    // columns 0 and 2 to 5, a fixed 10 points on column 6.
    grid->setCellFontFamily(designFont(Language::Grid_Font_Name(), 10).family());
    for (int column : {0, 2, 3, 4, 5})
        grid->setColumnFontSize(column, Language::Grid_Font_Size());
    grid->setColumnFontSize(6, 10);
}

} // namespace window_kit
