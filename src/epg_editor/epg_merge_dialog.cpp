/*
 * Builds and runs the dialog that copies one channel's name, tvg-name and tvg-id between the
 * playlist and the EPG archive. An opener sets Label_OROG and Label_Arhiv, then may fill both
 * lists for a group and select names in them. Each selection, whether made from code or by the
 * user, looks its entry up and rewrites the channel number or the three values to write.
 * cmdSave_Click writes in the direction held in Label_OROG[2], has the editor requery its grids,
 * reports the outcome through the editor's prompter and closes the dialog, which then deletes
 * itself.
 */
#include "epg_editor/epg_merge_dialog.h"

#include "controls/drawn_button_designs.h"
#include "controls/twips.h"
#include "epg/epg_archive_editing.h"
#include "epg_editor/epg_editor.h"
#include "store/database.h"
#include "store/exact_text.h"
#include "store/sql.h"
#include "window_kit/form_building.h"
#include "window_kit/texts.h"

#include <QSqlQuery>
#include <QStyle>

using window_kit::makeButton;
using window_kit::makeList;

using controls::twipsRect;

namespace {

// Shown after a save in either direction that reports at least one row written.
const QString kSaved = QStringLiteral(" Import successful !");
// [Main] texts: nothing was written (the target channel is gone), or the write failed.
constexpr int kNothingWrittenKey = 330;
constexpr int kArchiveNotChangedKey = 331;

// Looks the key up in the [Main] section of the language texts.
QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

// Centred dark-green caption placed at a fixed position given in twips.
QLabel* makeCaption(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgb(0, 64, 0);"));
    label->setGeometry(place);
    return label;
}

// Label showing the current style's standard arrow icon at 16 by 16 pixels.
QLabel* makeArrow(QWidget* parent, const char* name, QStyle::StandardPixmap picture,
                  const QRect& place) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setPixmap(parent->style()->standardIcon(picture).pixmap(16, 16));
    label->setGeometry(place);
    return label;
}

} // namespace

Zdruzi_Kanal_EPG::Zdruzi_Kanal_EPG(EPG_Editor& editor)
    : QDialog(&editor,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      editor_(editor) {
    setObjectName(QStringLiteral("Zdruzi_Kanal_EPG"));
    // The dialog object is deleted once it closes, whether by Save, Cancel or the close box.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(QString(39, QLatin1Char(' ')) + QStringLiteral("Združi programe"));
    // This size and every geometry below are in twips, converted to pixels by the controls
    // helpers.
    setFixedSize(controls::twipsSize(7200, 2160));

    Label10[1] =
        makeCaption(this, "Label10_1", QStringLiteral("Orginal"), twipsRect(120, 60, 3100, 300));
    ComboOrginal = makeList(this, "ComboOrginal", twipsRect(120, 380, 3100, 360));
    Label10[0] =
        makeCaption(this, "Label10_0", QStringLiteral("Archive"), twipsRect(3860, 60, 3100, 300));
    ComboArhiv = makeList(this, "ComboArhiv", twipsRect(3860, 380, 3100, 360));
    Image1[0] = makeArrow(this, "Image1_0", QStyle::SP_ArrowRight, twipsRect(3420, 300, 240, 240));
    Image1[1] = makeArrow(this, "Image1_1", QStyle::SP_ArrowLeft, twipsRect(3420, 560, 240, 240));
    cmdSave =
        makeButton(this, "cmdSave", twipsRect(1800, 1000, 1500, 450), QStringLiteral("Import"));
    cmdCancel =
        makeButton(this, "cmdCancel", twipsRect(3900, 1000, 1500, 450), QStringLiteral("Cancel"));

    // activated fires only on a user's choice, not on setCurrentIndex, so selectEntry calls the
    // click handlers itself.
    connect(ComboOrginal, &QComboBox::activated, this, [this] { ComboOrginal_Click(); });
    connect(ComboArhiv, &QComboBox::activated, this, [this] { ComboArhiv_Click(); });
    connect(cmdSave, &controls::Gumb::Click, this, &Zdruzi_Kanal_EPG::cmdSave_Click);
    connect(cmdCancel, &controls::Gumb::Click, this, &QDialog::reject);
}

void Zdruzi_Kanal_EPG::showArrows(bool toArchive, bool intoPlaylist) {
    Image1[0]->setVisible(toArchive);
    Image1[1]->setVisible(intoPlaylist);
}

// Fills the list with the group's playlist channel names in channel-number order. An empty entry
// comes first; index 0 means no choice and ComboOrginal_Click ignores it.
void Zdruzi_Kanal_EPG::Napuni_Kombo_Orginal(const QString& group) {
    QSqlQuery query =
        store::select(Funkcije::Main_Database(),
                      QStringLiteral("SELECT name FROM Playlist WHERE grupa = %1 ORDER BY broj")
                          .arg(QLatin1String(store::kExactText)),
                      {store::exactText(group)});
    ComboOrginal->clear();
    ComboOrginal->addItem(QString());
    while (query.next())
        ComboOrginal->addItem(query.value(0).toString());
}

// Same layout as the original list, for archive rows. Rows with equal broj keep rowid order.
void Zdruzi_Kanal_EPG::Napuni_Kombo_Arhiv(const QString& group) {
    QSqlQuery query =
        store::select(Funkcije::Main_Database(),
                      QStringLiteral("SELECT Name FROM EPG WHERE Grupa = %1 ORDER BY broj, rowid")
                          .arg(QLatin1String(store::kExactText)),
                      {store::exactText(group)});
    ComboArhiv->clear();
    ComboArhiv->addItem(QString());
    while (query.next())
        ComboArhiv->addItem(query.value(0).toString());
}

// The match is exact and case-sensitive. A name not in the list selects the empty entry 0, whose
// handler returns at once, so the opener's values stay. For example, findText returns -1, the
// index becomes 0, and nothing changes.
void Zdruzi_Kanal_EPG::selectEntry(QComboBox* combo, const QString& name) {
    const int index = combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index >= 0 ? index : 0);
    // Chosen from code as by the user: the combo's click handling runs.
    if (combo == ComboOrginal)
        ComboOrginal_Click();
    else
        ComboArhiv_Click();
}

void Zdruzi_Kanal_EPG::Postavi_Poziciju_Orginal(const QString& name) {
    selectEntry(ComboOrginal, name);
}

void Zdruzi_Kanal_EPG::Postavi_Poziciju_Arhiv(const QString& name) {
    selectEntry(ComboArhiv, name);
}

// Takes the number of the lowest-rowid playlist row with the chosen name in the group held in
// Label_OROG[1]. No matching row (an invalid QVariant) leaves Label_OROG[0] unchanged. A NULL broj
// empties it, and cmdSave_Click then skips the import.
void Zdruzi_Kanal_EPG::ComboOrginal_Click() {
    if (ComboOrginal->currentIndex() <= 0)
        return;
    const QVariant broj = store::scalar(
        Funkcije::Main_Database(),
        QStringLiteral("SELECT broj FROM Playlist WHERE grupa = %1 AND name = %1 ORDER BY rowid "
                       "LIMIT 1")
            .arg(QLatin1String(store::kExactText)),
        {store::exactText(Label_OROG[1]), store::exactText(ComboOrginal->currentText())});
    if (broj.isValid())
        Label_OROG[0] = broj.isNull() ? QString() : broj.toString();
}

void Zdruzi_Kanal_EPG::ComboArhiv_Click() {
    // The empty first entry means "no archive row", as in the other list: looking it up
    // would load a nameless archive row and write it over the channel or the archive.
    if (ComboArhiv->currentIndex() <= 0)
        return;
    // When no archive row is found, Label_Arhiv keeps its earlier values.
    epg::ChannelIds found;
    if (!epg::findArchiveRow(Funkcije::Main_Database(), Label_OROG[1], ComboArhiv->currentText(),
                             found))
        return;
    Label_Arhiv[0] = found.name;
    Label_Arhiv[1] = found.tvgname;
    Label_Arhiv[2] = found.tvgid;
}

// A non-numeric row in Label_OROG[3] gives returnRow -1. outcome starts as success with 0 rows, so
// a skipped write, or a direction that is neither "A" nor "O", reports that nothing was written.
void Zdruzi_Kanal_EPG::cmdSave_Click() {
    const epg::ChannelIds ids{Label_Arhiv[0], Label_Arhiv[1], Label_Arhiv[2]};
    const QString& group = Label_OROG[1];
    bool ok = false;
    const int position = Label_OROG[3].toInt(&ok);
    const int returnRow = ok ? position : -1;
    store::CommandOutcome outcome = store::CommandOutcome::success(0);
    if (Label_OROG[2] == QLatin1String("A")) {
        bool numbered = false;
        const qint64 broj = Label_OROG[0].toLongLong(&numbered);
        // An empty or non-numeric channel number skips the write, but the playlist is still
        // requeried.
        if (numbered)
            outcome = epg::importChannelFromArchive(Funkcije::Main_Database(), group, broj, ids);
        editor_.requeryPlaylist(returnRow);
    } else if (Label_OROG[2] == QLatin1String("O")) {
        bool added = false;
        outcome = epg::exportChannelToArchive(Funkcije::Main_Database(), group, ids, &added);
        // A newly added archive row changes the archive's contents, so the grid, its layout and
        // its group list are rebuilt and positioned on the group instead of the old row.
        if (added) {
            editor_.Data2->Refresh();
            editor_.Nastavitve_Grida_Arhiv();
            editor_.Napuni_Kombo_Arhiv();
            editor_.Postavi_Poziciju_Group_Arhiv(group);
        } else {
            editor_.requeryArchive(returnRow);
        }
    }
    // A failure shows text 331 followed by the error. Success with rows shows kSaved. Success with
    // 0 rows shows text 330.
    if (!outcome.ok)
        editor_.prompter()->showError(mainText(kArchiveNotChangedKey) + QStringLiteral("\n\n") +
                                      outcome.error);
    else if (outcome.rows > 0)
        editor_.prompter()->showMessage(kSaved);
    else
        editor_.prompter()->showMessage(mainText(kNothingWrittenKey));
    // Closes whatever the outcome. Both messages above come before this.
    accept();
}
