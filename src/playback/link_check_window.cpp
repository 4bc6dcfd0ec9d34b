/*
 * A dialog that checks one group's channels at a time. Form_Load sets the captions, fills the
 * group box and clears every tick; selecting a group rebinds the grid to that group's rows of the
 * live channels table, ordered by broj, and restyles the grid. The check button starts a timer
 * that moves the grid's current row forward once per interval and reports when the last row is
 * reached. Any rebind stops that walk first. Deleting removes every ticked row of the table
 * through the shared editing session, then rebinds and signals the other windows.
 */
#include "playback/link_check_window.h"

#include "controls/drawn_button_designs.h"
#include "controls/twips.h"
#include "editing/session.h"
#include "playback/window_parts.h"
#include "store/database.h"
#include "store/playlist_queries.h"
#include "store/sql.h"
#include "store/table_names.h"
#include "window_kit/fonts.h"
#include "window_kit/group_names_model.h"
#include "window_kit/prompts/window_prompter.h"
#include "window_kit/texts.h"
#include "window_kit/window_placement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QSqlQuery>

namespace playback {
namespace {

// These index the column list given in buildLayout: 0 is "izberi" (the tick) and 2 is "name", the
// only two columns Nastavitve_Grida leaves visible.
constexpr int kTickColumn = 0;
constexpr int kNameColumn = 2;
// The language-file section that checkText's numeric keys are read from.
const QString kSection = QStringLiteral("Check_Link");

QString checkText(int key) {
    return window_kit::languageText(kSection, key);
}

// Every text button of the window is built here with the hand pointer; only Exit passes a face
// other than the default grey.
controls::Gumb* drawnButton(QWidget* parent, const char* name, const QString& caption,
                            controls::OleColor face = controls::kBackGrey) {
    auto* button = new controls::Gumb(parent, controls::commandButtonDesign(caption, face));
    button->setObjectName(QString::fromLatin1(name));
    button->setHandPointer(true);
    return button;
}

} // namespace

Check_Validate::Check_Validate(window_kit::WindowPrompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      prompter_(prompter) {
    setObjectName(QStringLiteral("Check_Validate"));
    buildLayout();
    // By default the walk rests five seconds on each channel; setWalkInterval changes this.
    walk_.setInterval(5000);
    connect(&walk_, &QTimer::timeout, this, &Check_Validate::walkStep);
    // A test answer is shown as a plain message; a failure is shown as an error, led by language
    // text 7.
    connect(&request_, &TestRequest::answered, this,
            [this](const QString& text) { prompter_.showMessage(text); });
    connect(&request_, &TestRequest::failed, this, [this](const QString& reason) {
        prompter_.showError(checkText(7) + QLatin1Char(' ') + reason);
    });
}

Check_Validate::~Check_Validate() = default;

void Check_Validate::buildLayout() {
    using controls::twipsRect;
    resize(controls::twipsSize(12360 - 120, 8235 - 390));
    window_kit::centreOnScreen(*this);
    // Prevedi replaces this padded English title with the translated one, padded with 10 spaces,
    // when a language file exists.
    setWindowTitle(QString(27, QLatin1Char(' ')) + QStringLiteral("Check is channels work"));

    cmd_Naz_G = pictureButton(this, "cmd_Naz_G", controls::CommandPicture::MoveUp,
                              QStringLiteral("Previous group"));
    cmd_Naz_G->setGeometry(twipsRect(120, 120, 375, 375));
    ComboGroup = new QComboBox(this);
    ComboGroup->setObjectName(QStringLiteral("ComboGroup"));
    ComboGroup->setGeometry(twipsRect(600, 120, 3600, 375));
    cmdNap_G = pictureButton(this, "cmdNap_G", controls::CommandPicture::MoveDown,
                             QStringLiteral("Next group"));
    cmdNap_G->setGeometry(twipsRect(4300, 120, 375, 375));
    cmdCheck = drawnButton(this, "cmdCheck", QStringLiteral("Check broken links"));
    cmdCheck->setGeometry(twipsRect(4800, 120, 2400, 375));

    Data1 = new controls::DataSource(this);
    TDBGrid1 = new controls::DataGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setGeometry(twipsRect(120, 600, 7080, 6600));
    TDBGrid1->setColumns({QStringLiteral("izberi"), QStringLiteral("grupa"), QStringLiteral("name"),
                          QStringLiteral("tvgname"), QStringLiteral("tvgid"),
                          QStringLiteral("logo"), QStringLiteral("link"), QStringLiteral("broj"),
                          QStringLiteral("type"), QStringLiteral("tvg_country"),
                          QStringLiteral("tvg_language")});
    TDBGrid1->setTickColumn(kTickColumn);
    TDBGrid1->setDataSource(Data1);

    cmdDelete_Broken =
        drawnButton(this, "cmdDelete_Broken", QStringLiteral("Delete broken channels"));
    cmdDelete_Broken->setGeometry(twipsRect(120, 7300, 2800, 400));
    cmdIzlaz = drawnButton(this, "cmdIzlaz", QStringLiteral("Exit"), controls::kBackYellow);
    cmdIzlaz->setGeometry(twipsRect(5200, 7300, 2000, 400));

    VLCPlugin21 = makeVideoSurface(this);
    VLCPlugin21->setGeometry(twipsRect(7320, 120, 4800, 3600));
    Text3 = new QLineEdit(QStringLiteral("0"), this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setAlignment(Qt::AlignCenter);
    Text3->setGeometry(twipsRect(7320, 3840, 4800, 375));
    Text1 = new QLineEdit(QStringLiteral("0"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setGeometry(twipsRect(7320, 4320, 4800, 375));
    cmdAdd = new QPushButton(QStringLiteral("Command1"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setGeometry(twipsRect(7320, 7300, 4800, 400));

    // activated fires only on a user's choice, so selectGroup calls ComboGroup_Click itself after
    // setting the index.
    connect(ComboGroup, &QComboBox::activated, this, [this] { ComboGroup_Click(); });
    connect(cmd_Naz_G, &controls::Gumb::Click, this, &Check_Validate::cmd_Naz_G_Click);
    connect(cmdNap_G, &controls::Gumb::Click, this, &Check_Validate::cmdNap_G_Click);
    connect(cmdCheck, &controls::Gumb::Click, this, &Check_Validate::cmdCheck_Click);
    connect(cmdDelete_Broken, &controls::Gumb::Click, this,
            &Check_Validate::cmdDelete_Broken_Click);
    connect(cmdIzlaz, &controls::Gumb::Click, this, &Check_Validate::cmdIzlaz_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &Check_Validate::cmdAdd_Click);
    connect(TDBGrid1, &controls::DataGrid::Row_Change, this, &Check_Validate::rowChange);
    connect(TDBGrid1, &controls::DataGrid::Column_Toggle, this, &Check_Validate::toggleTick);
}

void Check_Validate::Form_Load() {
    Prevedi();
    Napuni_Kombo_Group();
    // The ticks are cleared after Napuni_Kombo_Group may already have bound the first group, so
    // those rows still show the old ticks until the rebind below.
    editing::Session(Funkcije::Main_Database()).clearAllChannelTicks();
    // The shown rows were read before the ticks went.
    if (Data1->isBound())
        rebind();
}

void Check_Validate::setWalkInterval(std::chrono::milliseconds interval) {
    walk_.setInterval(int(interval.count()));
}

void Check_Validate::Prevedi() {
    window_kit::fixLanguageFile();
    // With no language file, the English captions from buildLayout stay.
    if (window_kit::languageFileName().isEmpty())
        return;
    setWindowTitle(QString(10, QLatin1Char(' ')) + checkText(1));
    cmdIzlaz->setCaption(checkText(4));
    cmdDelete_Broken->setCaption(checkText(3));
    cmdCheck->setCaption(checkText(2) + QStringLiteral(" 1"));
}

void Check_Validate::Napuni_Kombo_Group() {
    // The model is made on the first fill and reused afterwards; each fill replaces its names with
    // the database's current list.
    if (groupNames_ == nullptr)
        groupNames_ = new window_kit::GroupNamesModel(this);
    groupNames_->setNames(store::groupNames(Funkcije::Main_Database()));
    window_kit::listGroupNames(ComboGroup, groupNames_);
    // With no groups, nothing is selected and the grid stays unbound, which Form_Load's isBound
    // check allows for.
    if (ComboGroup->count() > 0)
        selectGroup(0);
}

void Check_Validate::selectGroup(int index) {
    ComboGroup->setCurrentIndex(index);
    ComboGroup_Click();
}

void Check_Validate::ComboGroup_Click() {
    rebind();
}

void Check_Validate::rebind() {
    // The walk belongs to the group it started on.
    stopWalk();
    controls::RecordSource source;
    source.connection = QString::fromLatin1(Funkcije::kMainConnection);
    source.table = store::tables::live().channels;
    source.fields = {QStringLiteral("izberi"),  QStringLiteral("grupa"), QStringLiteral("name"),
                     QStringLiteral("tvgname"), QStringLiteral("tvgid"), QStringLiteral("logo"),
                     QStringLiteral("link"),    QStringLiteral("broj")};
    // With no group selected, a null QVariant is passed rather than empty text.
    controls::pickRowsHolding(source, QStringLiteral("grupa"),
                              ComboGroup->currentIndex() < 0 ? QVariant()
                                                             : QVariant(ComboGroup->currentText()));
    source.orderBy = QStringLiteral("broj");
    Data1->setRecordSource(source);
    Data1->Refresh();
    // Restyled after every bind, because the footer shows the new row count.
    Nastavitve_Grida();
}

void Check_Validate::Nastavitve_Grida() {
    TDBGrid1->setRowHeightTwips(250);
    TDBGrid1->setHeadingFont(window_kit::designFont(QStringLiteral("Verdana"), 9), 1.3);
    TDBGrid1->setFooterFont(window_kit::designFont(QStringLiteral("Arial"), 10), 1.2);
    for (int c = 0; c < TDBGrid1->columnCount(); ++c) {
        TDBGrid1->setColumnVisible(c, c == kTickColumn || c == kNameColumn);
        TDBGrid1->setColumnFontSize(c, 10);
    }
    TDBGrid1->setColumnCaption(kTickColumn, QStringLiteral("sel."));
    TDBGrid1->setColumnWidthTwips(kTickColumn, 400);
    TDBGrid1->setColumnAlignment(kTickColumn, Qt::AlignCenter);
    TDBGrid1->setColumnCaption(kNameColumn, window_kit::languageText(QStringLiteral("Main"), 30));
    TDBGrid1->setColumnWidthTwips(kNameColumn, 6400);
    TDBGrid1->setColumnBackground(kNameColumn, Qt::white);
    // The footer reads, for example, "( 42 ) " followed by Main text 117 when the group holds 42
    // channels.
    TDBGrid1->setColumnFooter(kNameColumn,
                              QStringLiteral("( ") + QString::number(Data1->RecordCount()) +
                                  QStringLiteral(" ) ") +
                                  window_kit::languageText(QStringLiteral("Main"), 117));
}

void Check_Validate::cmd_Naz_G_Click() {
    // On the first group nothing happens; there is no wrap to the last.
    if (ComboGroup->currentIndex() > 0)
        selectGroup(ComboGroup->currentIndex() - 1);
}

void Check_Validate::cmdNap_G_Click() {
    // On the last group nothing happens; there is no wrap to the first.
    if (ComboGroup->currentIndex() + 1 < ComboGroup->count())
        selectGroup(ComboGroup->currentIndex() + 1);
}

void Check_Validate::cmdCheck_Click() {
    // A new check always restarts from the first row, with the counter in Text3 reset.
    stopWalk();
    Text3->setText(QStringLiteral("0"));
    // An empty group ends at once, showing the same end message a finished walk shows.
    if (Data1->RecordCount() == 0) {
        endWalk();
        return;
    }
    Data1->setAbsolutePosition(0);
    // A timer, not a wait: the window answers every event while the walk rests.
    walk_.start();
}

void Check_Validate::walkStep() {
    // Example with 3 rows: position 0 moves to 1, then 1 to 2; at 2, next is 3, which is not below
    // 3, so the walk ends. A position below 0 gives next of 0 or less and also ends it.
    const int next = Data1->AbsolutePosition() + 1;
    if (next > 0 && next < Data1->RecordCount()) {
        Data1->setAbsolutePosition(next);
        return;
    }
    walk_.stop();
    endWalk();
}

// The rows are read again and restyled, so the grid and its count show what the table holds after
// the walk.
void Check_Validate::endWalk() {
    prompter_.showMessage(checkText(5));
    Data1->Refresh();
    Nastavitve_Grida();
}

void Check_Validate::stopWalk() {
    walk_.stop();
}

void Check_Validate::cmdDelete_Broken_Click() {
    // Answering No leaves everything as it was, including a running walk.
    if (!prompter_.askYesNo(checkText(6)))
        return;
    stopWalk();
    const QSqlDatabase db = Funkcije::Main_Database();
    QList<qint64> ticked;
    QSqlQuery query =
        store::select(db, QStringLiteral("SELECT rowid FROM ") + store::tables::live().channels +
                              QStringLiteral(" WHERE izberi=1"));
    // If the select did not run, result stays not ok: nothing is deleted and the error is shown.
    const bool read = query.isActive();
    // The ticked rowids come from the whole channels table, not only the group on show.
    while (query.next())
        ticked << query.value(0).toLongLong();
    // The select's read is finished before the delete runs on the same connection.
    query.finish();
    // The delete every window shares: each group that lost channels closes the gap in its
    // numbers and is recounted, so the main window shows no stale count.
    editing::Result result;
    result.ok = false;
    if (read)
        result = editing::Session(db).deleteChannels(ticked);
    if (!result)
        prompter_.showError(checkText(8));
    // The grid is rebound even after a failure, so it shows what the table now holds.
    rebind();
    // Other windows are told only when rows were actually deleted.
    if (result.changedRows > 0)
        emit channelsChanged();
}

void Check_Validate::cmdIzlaz_Click() {
    close();
}

void Check_Validate::closeEvent(QCloseEvent* event) {
    // The close box and Exit stop the walk here; done covers Escape.
    stopWalk();
    event->accept();
    QDialog::closeEvent(event);
}

void Check_Validate::done(int result) {
    // Escape ends the dialog here without a close event: the walk stops all the same.
    stopWalk();
    QDialog::done(result);
}

void Check_Validate::cmdAdd_Click() {
    // The rebind stops any walk and reloads the group; the test then posts to the first row's
    // link. An empty group sends nothing.
    rebind();
    if (Data1->RecordCount() == 0)
        return;
    request_.post(Data1->value(0, QStringLiteral("link")).toString());
}

void Check_Validate::rowChange() {
    // Both counters go back to 0 on every row change, including each step of the walk.
    Text1->setText(QStringLiteral("0"));
    Text3->setText(QStringLiteral("0"));
}

void Check_Validate::toggleTick(int column, qint64 rowid) {
    // Only a toggle in the tick column changes the row's tick; toggles in other columns are
    // ignored.
    if (column == kTickColumn)
        Data1->toggleTick(rowid);
}

} // namespace playback
