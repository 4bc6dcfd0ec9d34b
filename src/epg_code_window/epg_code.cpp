// The EPG code window's controls, their places and captions, and the grid layout.
#include "epg_code_window/epg_code.h"

#include "controls/drawn_button_designs.h"
#include "controls/drawn_button_pictures.h"
#include "controls/twips.h"
#include "epg/tvg_id_pages.h"
#include "store/database.h"
#include "window_kit/fonts.h"
#include "window_kit/form_building.h"
#include "window_kit/playlist_pane.h"
#include "window_kit/texts.h"
#include "window_kit/window_placement.h"

#include <QCloseEvent>
#include <QTableView>

#include <optional>

using window_kit::makeButton;
using window_kit::makeFrame;
using window_kit::makeLabel;
using window_kit::makeTextBox;

using controls::twipsRect;
using window_kit::languageText;

namespace {

// Shown in the title bar after 28 leading blanks.
const QString kCaption = QStringLiteral("TV EPG ID  country codes");

// Captions without a language key: tooltips are shown with two blanks on each side.
QString padded(const QString& text) {
    return QStringLiteral("  ") + text + QStringLiteral("  ");
}

// The Gumb tooltip gets the two-blank padding on each side.
void setTip(controls::Gumb* button, const QString& text) {
    button->setTip(padded(text));
}

// Where each country option stands: its frame (1 and 2: Frame1, 0: Frame3) and its place
// from the top of that frame.
struct OptionPlace {
    // index is the Option1 key and the object-name suffix. inFrame1 chooses Frame1 or Frame3,
    // frame indexes that array, and place counts rows from 1.
    int index;
    bool inFrame1;
    int frame;
    int place;
    const char* caption;
};

// Indices 14 to 16 have no entry, so neither Option1 nor countryCodes holds them. Frame1[2] gets
// places 1 to 13, Frame1[1] places 1 to 8 and Frame3[0] places 1 to 4.
const OptionPlace kOptions[] = {
    {0, true, 2, 12, "Netherland ( nl )"},     {1, true, 2, 10, "Hebrew ( il )"},
    {2, true, 1, 5, "Sweden ( se )"},          {3, true, 2, 6, "Finland ( fi )"},
    {4, true, 2, 5, "Denmark ( dk )"},         {5, true, 2, 13, "Norway ( no )"},
    {6, true, 1, 6, "Turkiye ( tr )"},         {7, true, 1, 8, "USA ( us )"},
    {8, true, 2, 4, "Canada ( ca )"},          {9, true, 2, 8, "Greece ( gr )"},
    {10, true, 1, 7, "United Kingdom ( uk )"}, {11, true, 2, 3, "Belgium ( be )"},
    {12, true, 1, 1, "Poland ( pl )"},         {13, false, 0, 3, "Srbija ( rs )"},
    {17, true, 2, 11, "Italy ( it )"},         {18, true, 2, 7, "France ( fr )"},
    {19, true, 1, 2, "Portugal ( pt )"},       {20, true, 1, 4, "Spain ( es )"},
    {21, true, 1, 3, "Romania ( ro )"},        {22, true, 2, 2, "Australia ( au )"},
    {23, true, 2, 1, "Austria ( at )"},        {24, true, 2, 9, "Germany ( de )"},
    {25, false, 0, 4, "Slovenija ( si )"},     {26, false, 0, 2, "Croatia ( hr )"},
    {27, false, 0, 1, "BIH ( ba )"},
};

} // namespace

const QMap<int, QString>& EPG_Code::countryCodes() {
    // Built once, at the first call, from the same table that places the options.
    static const QMap<int, QString> codes = [] {
        QMap<int, QString> map;
        for (const OptionPlace& option : kOptions) {
            // The code is the text between "( " and " )" of the caption.
            const QString caption = QString::fromLatin1(option.caption);
            const qsizetype open = caption.indexOf(QLatin1String("( "));
            // Example: for "Poland ( pl )" the "( " is at index 7 and the caption is 13 long, so
            // mid(9, 2) gives "pl". The -4 drops "( " and the closing " )".
            map.insert(option.index, caption.mid(open + 2, caption.size() - open - 4));
        }
        return map;
    }();
    return codes;
}

EPG_Code::EPG_Code(window_kit::MainWindowHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(host) {
    setObjectName(QStringLiteral("EPG_Code"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString(28, QLatin1Char(' ')) + kCaption);
    resize(controls::twipsSize(14625, 8130));
    // Every control exists before wireCommands runs and before AutoResize is given the window.
    buildLayout();
    wireCommands();
    Resize = new controls::AutoResize(this);
    window_kit::centreOnScreen(*this);
}

EPG_Code::~EPG_Code() = default;

void EPG_Code::setPrompter(window_kit::WindowPrompter* prompter) {
    // A null prompter brings back the window's own one, so prompter_ is never null.
    prompter_ = prompter ? prompter : &ownPrompter_;
}

void EPG_Code::buildLayout() {
    using Picture = controls::CommandPicture;

    Frame6 = makeFrame(this, "Frame6", QString(), twipsRect(120, 60, 6900, 760));
    Label10[0] = makeLabel(Frame6, "Label10_0", QStringLiteral("select group"),
                           twipsRect(120, 300, 1300, 300));
    cmd_Naz_G = makeButton(Frame6, "cmd_Naz_G", twipsRect(1500, 240, 420, 400), QStringLiteral("<"),
                           {QStringLiteral("Previous group")});
    ComboGroup = new QComboBox(Frame6);
    ComboGroup->setObjectName(QStringLiteral("ComboGroup"));
    // Editable with NoInsert: a typed group name is what chosenGroup returns, but it is never
    // added to the list.
    ComboGroup->setEditable(true);
    ComboGroup->setInsertPolicy(QComboBox::NoInsert);
    ComboGroup->setGeometry(twipsRect(2000, 255, 4200, 360));
    cmdNap_G = makeButton(Frame6, "cmdNap_G", twipsRect(6300, 240, 420, 400), QStringLiteral(">"),
                          {QStringLiteral("Next group")});

    // The data source is made first so the grid can be bound to it. The grid's seventh column,
    // broj, is hidden in Nastavitve_Grida.
    Data1 = new controls::DataSource(this);
    TDBGrid1 = new controls::DataGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setColumns({QStringLiteral("grupa"), QStringLiteral("name"),
                          QStringLiteral("tvgname"), QStringLiteral("tvgid"),
                          QStringLiteral("logo"), QStringLiteral("link"), QStringLiteral("broj")});
    TDBGrid1->setDataSource(Data1);
    TDBGrid1->setRecordSelectors(false);
    TDBGrid1->setToolTip(QStringLiteral(" Select channel for find EPG "));
    TDBGrid1->setGeometry(twipsRect(120, 900, 6900, 5000));

    Frame1[3] = makeFrame(this, "Frame1_3", QStringLiteral("Find and replace EPG ID"),
                          twipsRect(120, 6000, 4300, 1500));
    Label10[1] =
        makeLabel(Frame1[3], "Label10_1", QStringLiteral("text"), twipsRect(120, 330, 1000, 300));
    txtIme1 = makeTextBox(Frame1[3], "txtIme1", twipsRect(1150, 290, 1950, 360));
    Label10[2] = makeLabel(Frame1[3], "Label10_2", QStringLiteral("change to"),
                           twipsRect(120, 860, 1000, 300));
    txtIme2 = makeTextBox(Frame1[3], "txtIme2", twipsRect(1150, 820, 1950, 360));
    cmdZamijeniIme = makeButton(Frame1[3], "cmdZamijeniIme", twipsRect(3200, 520, 950, 450),
                                QStringLiteral("Start"), {QStringLiteral("Replace in EPG IDs")});

    Frame8 =
        makeFrame(this, "Frame8", QStringLiteral("Restore"), twipsRect(4500, 6000, 2520, 1500));
    Gumb1 = makeButton(Frame8, "Gumb1", twipsRect(150, 280, 450, 450), QString(),
                       {QStringLiteral("Restore original playlist"), Picture::RestoreOriginal});
    setTip(Gumb1, QStringLiteral(" Restore original playlist "));
    cmdSave = makeButton(Frame8, "cmdSave", twipsRect(700, 280, 450, 450), QString(),
                         {QStringLiteral("Save backup"), Picture::SaveToBackup});
    setTip(cmdSave, QStringLiteral(" Save backup "));
    cmdLast_undo = makeButton(Frame8, "cmdLast_undo", twipsRect(1250, 280, 450, 450), QString(),
                              {QStringLiteral("Restore backup"), Picture::RestoreBackup});
    cmdClear =
        makeButton(Frame8, "cmdClear", twipsRect(150, 880, 2200, 450), QStringLiteral("Clear EPG"));

    // The caption carries the stored search address; when that is unset it reads "Find online EPG
    // (  )".
    Frame3[1] = makeFrame(this, "Frame3_1", onlineFrameCaption(QStringLiteral("Find online EPG")),
                          twipsRect(7200, 60, 7200, 1100));
    txtEPG_online = makeTextBox(Frame3[1], "txtEPG_online", twipsRect(150, 420, 3900, 360));
    cmdOnline = makeButton(Frame3[1], "cmdOnline", twipsRect(4150, 380, 850, 450),
                           QStringLiteral("Go"), {QStringLiteral("Find online EPG")});
    cmdSIPTV = makeButton(Frame3[1], "cmdSIPTV", twipsRect(5100, 380, 1950, 450),
                          QStringLiteral("Goto SIPTV website"));

    Frame1[2] = makeFrame(this, "Frame1_2", QString(), twipsRect(7200, 1250, 3500, 4900));
    Frame1[1] = makeFrame(this, "Frame1_1", QString(), twipsRect(10800, 1250, 3600, 3100));
    Frame3[0] =
        makeFrame(this, "Frame3_0", QStringLiteral("Ex-YU"), twipsRect(10800, 4450, 3600, 1700));
    // Called after Frame1[1], Frame1[2] and Frame3[0] exist, because it parents the option buttons
    // to them.
    buildCountryOptions();

    Frame2 = makeFrame(this, "Frame2_0", QStringLiteral("Add manual EPG code"),
                       twipsRect(7200, 6300, 4800, 1200));
    txtEPG = makeTextBox(Frame2, "txtEPG", twipsRect(200, 500, 2800, 360));
    txtEPG->setAlignment(Qt::AlignCenter);
    cmdOK = makeButton(Frame2, "cmdOK", twipsRect(3200, 450, 1350, 450), QStringLiteral("Start"),
                       {QStringLiteral("Generate EPG IDs")});

    Frame3[3] = makeFrame(this, "Frame3_3", QString(), twipsRect(12100, 6300, 2300, 1200));
    cmdExit =
        makeButton(Frame3[3], "cmdExit", twipsRect(300, 450, 1700, 450), QStringLiteral("Exit"));
}

void EPG_Code::buildCountryOptions() {
    for (const OptionPlace& option : kOptions) {
        QGroupBox* frame = option.inFrame1 ? Frame1[option.frame] : Frame3[option.frame];
        auto* button = new QRadioButton(QString::fromLatin1(option.caption), frame);
        button->setObjectName(QStringLiteral("Option1_%1").arg(option.index));
        // One option at a time across all three frames, kept by Isklopi_Dugme.
        button->setAutoExclusive(false);
        // Place 1 stands 250 twips from the frame's top and each further place 350 lower. In
        // Frame1[2], place 13 spans 4450 to 4750 inside its 4900 twips.
        button->setGeometry(twipsRect(200, 250 + (option.place - 1) * 350, 3200, 300));
        Option1.insert(option.index, button);
    }
}

QString EPG_Code::onlineFrameCaption(const QString& lead) const {
    // The setting is read on every call, so a Prevedi run after the address changes shows the new
    // one.
    return lead + QStringLiteral(" ( ") + epg::searchPageSetting() + QStringLiteral(" )");
}

void EPG_Code::Prevedi() {
    window_kit::fixLanguageFile();
    // Without a language file the captions from buildLayout stay as they are.
    if (window_kit::languageFileName().isEmpty())
        return;
    const auto main = [](int key) { return languageText(QStringLiteral("Main"), key); };
    const auto epgText = [](int key) { return languageText(QStringLiteral("EPG"), key); };
    cmdClear->setCaption(epgText(1));
    Label10[0]->setText(main(17));
    Label10[1]->setText(main(39));
    Label10[2]->setText(main(40));
    Frame8->setTitle(languageText(QStringLiteral("Channel"), 6));
    Frame1[3]->setTitle(epgText(7));
    Frame2->setTitle(epgText(8));
    Frame3[1]->setTitle(onlineFrameCaption(epgText(9)));
    setTip(cmd_Naz_G, main(153));
    setTip(cmdNap_G, main(154));
    setTip(cmdLast_undo, main(110));
}

// Only the tvg-name and EPG ID columns are shown, 3400 and 3200 twips wide, inside the grid's
// 6900.
void EPG_Code::Nastavitve_Grida() {
    controls::DataGrid* grid = TDBGrid1;
    grid->setRowHeightTwips(250);
    grid->setHeadingFont(window_kit::designFont(QStringLiteral("Verdana"), 9), 1.3);
    grid->setFooterFont(window_kit::designFont(QStringLiteral("Arial"), 10), 1.3);
    grid->setFooterVisible(false);
    grid->setCellFontFamily(window_kit::designFont(QStringLiteral("Arial"), 10).family());
    grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);

    struct Column {
        QString caption;
        int width;
        bool visible;
        QColor background;
    };
    const auto main = [](int key) { return languageText(QStringLiteral("Main"), key); };
    const Column columns[6] = {
        {main(10), 0, false, QColor()},
        {main(30), 0, false, QColor(226, 200, 200)},
        {main(31), 3400, true, QColor(236, 236, 236)},
        {QStringLiteral("EPG ID"), 3200, true, QColor()},
        {QStringLiteral("   Logo"), 3000, false, QColor(249, 249, 249)},
        {QStringLiteral("Stream url"), 0, false, QColor(220, 230, 240)},
    };
    // Every configured column is read-only, so the tvg-ids change only through this window's
    // commands.
    for (int column = 0; column < 6; ++column) {
        grid->setColumnCaption(column, columns[column].caption);
        grid->setColumnWidthTwips(column, columns[column].width);
        grid->setColumnVisible(column, columns[column].visible);
        // An invalid QColor marks a column that keeps the grid's default background.
        if (columns[column].background.isValid())
            grid->setColumnBackground(column, columns[column].background);
        grid->setColumnFontSize(column, 10);
        grid->setColumnReadOnly(column, true);
    }
    grid->setColumnAlignment(4, Qt::AlignLeft | Qt::AlignVCenter);
    grid->setColumnAlignment(5, Qt::AlignLeft | Qt::AlignVCenter);
    // The loop covers columns 0 to 5 only, so broj is hidden separately.
    grid->setColumnVisible(6, false);
}

void EPG_Code::closeEvent(QCloseEvent* event) {
    // The guard keeps the refresh, the showing of the main window and `closed` to one run, even if
    // a close event comes again; the event is accepted either way.
    if (!closing_) {
        closing_ = true;
        // The main window is shown current: its channel list may show what changed here.
        host_.playlist().refreshChannels();
        host_.showMainWindow();
        emit closed();
    }
    event->accept();
}
