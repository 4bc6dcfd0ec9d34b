/*
 * Builds the main window's widgets by hand. A form widget is the central widget and holds four
 * framed button bars, the two playlist grids and a hidden loading panel. Each widget is placed
 * through twipsRect as left, top, width and height. buildLayout makes the frames and their
 * buttons, then calls setupGrids and buildLoadingPanel in that order. Every command button goes
 * through placeButton, which also records it in buttons_ under its object name, and each button's
 * look comes from a ButtonLook built by small local lambdas.
 */
#include "main_window/glavna.h"
#include "window_kit/fonts.h"

#include "controls/twips.h"
#include "store/table_names.h"

#include <QApplication>
#include <QPainter>

using controls::twipsRect;

namespace {

// The loading panel's rounded outlines around its two text boxes.
class RoundedShape : public QFrame {
public:
    // Mouse events pass through the outline to the widgets beneath it, so it only draws and never
    // takes clicks.
    explicit RoundedShape(QWidget* parent) : QFrame(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Dark), 1));
        // The rect is shrunk by half a pixel on each side so the 1-pixel pen falls on pixel
        // centres and the whole outline stays inside the widget; the corner radius is 6 in both
        // directions.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

// Makes a titled group box at a fixed place with its own font; the box is a child of parent, and
// the caller keeps the returned pointer.
QGroupBox* makeFrame(QWidget* parent, const char* name, const QString& title, const QRect& place,
                     const QFont& font) {
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(place);
    frame->setFont(font);
    // The title sits in the frame's top border line, as window frames draw it; children
    // keep their places from the frame's top-left corner.
    frame->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
        " left: 6px; padding: 0 2px; }"));
    return frame;
}

} // namespace

// Creates a command button from a look, places it and stores it in buttons_ under the same string
// as its object name, so a lookup by name and the member pointer reach one widget. Callers pass a
// rect already produced by twipsRect.
CommandButton* Glavna::placeButton(QWidget* parent, const char* name, const QRect& twips,
                                   const ButtonLook& look) {
    CommandButton* button = main_window::makeButton(parent, QString::fromLatin1(name), look);
    button->setGeometry(twips);
    buttons_.insert(QString::fromLatin1(name), button);
    return button;
}

// Frames come first and their buttons go into them. The palette loop must follow the last button
// so that it reaches every one, and setupGrids and buildLoadingPanel close the build.
void Glavna::buildLayout() {
    using window_kit::designFont;
    form_ = new QWidget(this);
    form_->setObjectName(QStringLiteral("form"));
    setCentralWidget(form_);
    // Children inherit this form font unless they set their own.
    form_->setFont(designFont(QStringLiteral("Arial Narrow"), 9.75));

    // Brown title colour for the three lower frames, applied by the palette loop near the end.
    const QColor titleColour(128, 64, 0);
    // Pale yellow background for the three wide buttons Groups, Channels and Explorer.
    const QColor windowOpener(255, 255, 192);
    using Picture = controls::CommandPicture;
    auto picture = [](Picture which, const QString& name) {
        return main_window::pictureLook(which, name);
    };
    // Only the six buttons of the top frame have the toolbar style.
    auto toolbar = [](Picture which, const QString& name) {
        ButtonLook look = main_window::pictureLook(which, name);
        look.toolbar = true;
        return look;
    };
    // A caption-only look; every other ButtonLook field keeps its default.
    auto text = [](const QString& caption) {
        ButtonLook look;
        look.caption = caption;
        return look;
    };

    // Top tool frame.
    Frame3 = makeFrame(form_, "Frame3", QString(), twipsRect(120, 0, 14895, 615),
                       designFont(QStringLiteral("Calibri"), 9.75));
    const QFont topFont = designFont(QStringLiteral("Calibri"), 9.75, true);
    // The six top buttons start at 120, 600, 1080, 1560, 2400 and 2880, each 405 wide, leaving
    // gaps where the separator lines stand at 2160 and 3480.
    cmdNew = placeButton(Frame3, "cmdNew", twipsRect(120, 165, 405, 375),
                         toolbar(Picture::NewPlaylist, QStringLiteral("Create new playlist")));
    cmdOpen = placeButton(Frame3, "cmdOpen", twipsRect(600, 165, 405, 375),
                          toolbar(Picture::OpenPlaylist, QStringLiteral("Open playlist")));
    cmdOpenURL = placeButton(Frame3, "cmdOpenURL", twipsRect(1080, 165, 405, 375),
                             toolbar(Picture::OpenAddress, QStringLiteral("Open URL")));
    cmdSave = placeButton(Frame3, "cmdSave", twipsRect(1560, 165, 405, 375),
                          toolbar(Picture::SavePlaylist, QStringLiteral("Save playlist")));
    cmdCheck_Updates =
        placeButton(Frame3, "cmdCheck_Updates", twipsRect(2400, 165, 405, 375),
                    toolbar(Picture::CheckForUpdates, QStringLiteral("Check for Updates")));
    cmdHome_Page = placeButton(Frame3, "cmdHome_Page", twipsRect(2880, 165, 405, 375),
                               toolbar(Picture::HomePage, QStringLiteral("Home page")));
    // All six top buttons share topFont, which is set on each one after it is placed.
    for (CommandButton* b : {cmdNew, cmdOpen, cmdOpenURL, cmdSave, cmdCheck_Updates, cmdHome_Page})
        b->setFont(topFont);
    // Each x is the centre of a line: the line is 30 wide starting at x - 15, so 2160 gives a line
    // from 2145 to 2175.
    const int lineX[3] = {2160, 3480, 4800};
    for (int i = 0; i < 3; ++i) {
        Line1[i] = new QFrame(Frame3);
        // The object names do not follow creation order: index 0 is Line1_3, index 1 is Line1_0
        // and index 2 is Line1_1.
        Line1[i]->setObjectName(QStringLiteral("Line1_%1").arg(i == 0 ? 3 : i - 1));
        Line1[i]->setFrameShape(QFrame::VLine);
        Line1[i]->setFrameShadow(QFrame::Sunken);
        Line1[i]->setGeometry(twipsRect(lineX[i] - 15, 120, 30, 430));
    }
    lblPlaylist = new QLabel(QStringLiteral("Selected playlist"), Frame3);
    lblPlaylist->setObjectName(QStringLiteral("lblPlaylist"));
    // The label runs from 5040, past the last line at 4800, to 14655, inside the frame's width of
    // 14895.
    lblPlaylist->setGeometry(twipsRect(5040, 240, 9615, 255));
    lblPlaylist->setFont(designFont(QStringLiteral("Calibri"), 9.75));
    // Translucent, so the frame shows through behind the text.
    lblPlaylist->setAttribute(Qt::WA_TranslucentBackground);

    // Group tools.
    const QFont frameFont = designFont(QStringLiteral("MS Sans Serif"), 8.25);
    // Frame5 and Frame7 sit side by side from 120 and 5640, and the grids below use the same left
    // edges.
    Frame5 = makeFrame(form_, "Frame5", QStringLiteral("group tools"),
                       twipsRect(120, 600, 5430, 735), frameFont);
    cmdGroup_UP = placeButton(Frame5, "cmdGroup_UP", twipsRect(120, 240, 375, 375),
                              picture(Picture::MoveUp, QStringLiteral("Move group up")));
    cmdGroup_down = placeButton(Frame5, "cmdGroup_down", twipsRect(540, 240, 375, 375),
                                picture(Picture::MoveDown, QStringLiteral("Move group down")));
    cmdDelete_group = placeButton(Frame5, "cmdDelete_group", twipsRect(960, 240, 375, 375),
                                  picture(Picture::Delete, QStringLiteral("Delete group")));
    cmdNew_group = placeButton(Frame5, "cmdNew_group", twipsRect(1380, 240, 375, 375),
                               picture(Picture::AddGroup, QStringLiteral("Add group")));
    cmdEdit_group = placeButton(Frame5, "cmdEdit_group", twipsRect(1800, 240, 375, 375),
                                picture(Picture::Edit, QStringLiteral("Edit group")));
    // These four navigation buttons carry symbols as captions, so their accessible names are set
    // just below.
    cmdZac_G = placeButton(Frame5, "cmdZac_G", twipsRect(2280, 240, 375, 375), text("I<"));
    cmd_Naz_G = placeButton(Frame5, "cmd_Naz_G", twipsRect(2640, 240, 375, 375), text("<"));
    cmdNap_G = placeButton(Frame5, "cmdNap_G", twipsRect(3000, 240, 375, 375), text(">"));
    cmdKonec_G = placeButton(Frame5, "cmdKonec_G", twipsRect(3360, 240, 375, 375), text(">I"));
    cmdZac_G->setAccessibleName(QStringLiteral("First group"));
    cmd_Naz_G->setAccessibleName(QStringLiteral("Previous group"));
    cmdNap_G->setAccessibleName(QStringLiteral("Next group"));
    cmdKonec_G->setAccessibleName(QStringLiteral("Last group"));
    ButtonLook groups = text(QStringLiteral("Groups"));
    groups.background = windowOpener;
    // Wider than the picture buttons beside it: 1455 against 375.
    cmdEdit_Groups = placeButton(Frame5, "cmdEdit_Groups", twipsRect(3840, 240, 1455, 375), groups);

    // Channel tools.
    Frame7 = makeFrame(form_, "Frame7", QStringLiteral("channel tools"),
                       twipsRect(5640, 600, 7695, 735), frameFont);
    cmdChannel_up = placeButton(Frame7, "cmdChannel_up", twipsRect(120, 240, 375, 375),
                                picture(Picture::MoveUp, QStringLiteral("Move channel up")));
    cmdChannel_down = placeButton(Frame7, "cmdChannel_down", twipsRect(540, 240, 375, 375),
                                  picture(Picture::MoveDown, QStringLiteral("Move channel down")));
    cmdChannel_delete = placeButton(Frame7, "cmdChannel_delete", twipsRect(1000, 240, 375, 375),
                                    picture(Picture::Delete, QStringLiteral("Delete channel")));
    cmdChannel_new = placeButton(Frame7, "cmdChannel_new", twipsRect(1460, 240, 375, 375),
                                 picture(Picture::AddChannel, QStringLiteral("Add channel")));
    cmdChannel_edit = placeButton(Frame7, "cmdChannel_edit", twipsRect(1920, 240, 375, 375),
                                  picture(Picture::Edit, QStringLiteral("Edit channel")));
    cmdChannel_find = placeButton(Frame7, "cmdChannel_find", twipsRect(2400, 240, 375, 375),
                                  picture(Picture::Search, QStringLiteral("Search channel")));
    cmdPlay = placeButton(Frame7, "cmdPlay", twipsRect(2860, 240, 405, 375),
                          picture(Picture::Play, QStringLiteral("Play channel")));
    ButtonLook channels = text(QStringLiteral("Channels"));
    channels.background = windowOpener;
    cmdEdit_Channels =
        placeButton(Frame7, "cmdEdit_Channels", twipsRect(3360, 240, 1815, 375), channels);
    ButtonLook explorer = text(QStringLiteral("Explorer"));
    explorer.background = windowOpener;
    cmdChannel_Explorer =
        placeButton(Frame7, "cmdChannel_Explorer", twipsRect(5280, 240, 1695, 375), explorer);
    // Explorer alone gets Arial Narrow set directly on the button.
    cmdChannel_Explorer->setFont(designFont(QStringLiteral("Arial Narrow"), 9.75));
    cmdMerge = placeButton(Frame7, "cmdMerge", twipsRect(7080, 240, 435, 375),
                           picture(Picture::MergePlaylists, QStringLiteral("Merge playlist")));

    // Snapshot and backup tools.
    Frame8 = makeFrame(form_, "Frame8", QStringLiteral("Restore"), twipsRect(13440, 600, 1575, 735),
                       designFont(QStringLiteral("Arial"), 8.25));
    // Frame8 spans 13440 to 15015, ending on the same right edge as Frame3 (120 + 14895).
    cmdChannel_undo2 =
        placeButton(Frame8, "cmdChannel_undo2", twipsRect(120, 240, 375, 375),
                    picture(Picture::RestoreOriginal, QStringLiteral("Restore original playlist")));
    // The tooltip text keeps its padding spaces as given.
    main_window::setButtonToolTip(cmdChannel_undo2, QStringLiteral(" Restore original playlist "));
    ButtonLook saveToSlot = picture(Picture::SaveToBackup, QStringLiteral("Save to a backup slot"));
    // cmdSave2 is the only button in this method whose specialEffect is set by hand.
    saveToSlot.specialEffect = 3;
    cmdSave2 = placeButton(Frame8, "cmdSave2", twipsRect(600, 240, 375, 375), saveToSlot);
    cmdLast_undo =
        placeButton(Frame8, "cmdLast_undo", twipsRect(1080, 240, 375, 375),
                    picture(Picture::RestoreBackup, QStringLiteral("Restore a backup slot")));

    // Frame titles take titleColour through WindowText, but children inherit a parent's palette.
    // Each widget inside is therefore reset to the application palette so it does not pick up the
    // brown. Frame3 is left out, so lblPlaylist keeps the default colours.
    for (QGroupBox* frame : {Frame5, Frame7, Frame8}) {
        QPalette colours = frame->palette();
        colours.setColor(QPalette::WindowText, titleColour);
        frame->setPalette(colours);
        for (QWidget* child : frame->findChildren<QWidget*>())
            child->setPalette(QApplication::palette());
    }

    // The loading panel is a later child of form_ than the grids, so it stacks above them where
    // they overlap.
    setupGrids();
    buildLoadingPanel(form_);
}

// The pane, held in playlist_, hands out its grids and data objects; this window names them and
// places them.
void Glavna::setupGrids() {
    playlist_ = std::make_unique<window_kit::PlaylistPane>(store::tables::live(), this, form_);
    // The pane is given this window's two grid-setting methods as callbacks: one for the channel
    // grid and one for the group grid.
    playlist_->setChannelLayout([this] { Nastavitve_Grida(); });
    playlist_->setGroupLayout([this] { Nastavitve_Grida_Grupa(); });
    Data1 = playlist_->channelData();
    Data1->setObjectName(QStringLiteral("Data1"));
    Data2 = playlist_->groupData();
    Data2->setObjectName(QStringLiteral("Data2"));

    TDBGrid2 = playlist_->groupGrid();
    TDBGrid2->setObjectName(QStringLiteral("TDBGrid2"));
    // Both grids start at 1440, just under the frames, which end at 1335 (600 + 735). The group
    // grid lines up with Frame5 at 120 and the channel grid with Frame7 at 5640.
    TDBGrid2->setGeometry(twipsRect(120, 1440, 5415, 6495));

    TDBGrid1 = playlist_->channelGrid();
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setGeometry(twipsRect(5640, 1440, 9375, 6495));
}

// The panel is created hidden. It holds two read-only text boxes, each inside a rounded outline, a
// waiting message with a counter, and a Cancel button.
void Glavna::buildLoadingPanel(QWidget* form) {
    using window_kit::designFont;
    Picture1 = new QFrame(form);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twipsRect(4200, 2400, 7815, 2175));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Raised);
    // Auto-fill paints the panel's own background, so the grids under it do not show through.
    Picture1->setAutoFillBackground(true);
    Picture1->hide();

    const QFont boxFont = designFont(QStringLiteral("Arial Narrow"), 11.25);
    // Builds a frameless read-only line edit. Its Base colour is set to the Button colour so the
    // box blends with the panel instead of showing an edit background.
    auto textBox = [&](const char* name, const QRect& place) {
        auto* box = new QLineEdit(Picture1);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(place);
        box->setFrame(false);
        box->setReadOnly(true);
        box->setFont(boxFont);
        QPalette colours = box->palette();
        colours.setColor(QPalette::Base, colours.color(QPalette::Button));
        box->setPalette(colours);
        return box;
    };
    // The outlines are made before the boxes, so the boxes, as later siblings, lie above them.
    // Each box sits 120 in from its outline's left edge and 110 down (230 against 120, and 830
    // against 720).
    Shape2[1] = new RoundedShape(Picture1);
    Shape2[1]->setGeometry(twipsRect(120, 120, 7575, 495));
    Shape2[0] = new RoundedShape(Picture1);
    Shape2[0]->setGeometry(twipsRect(120, 720, 7575, 495));
    txtIme_Grupe = textBox("txtIme_Grupe", twipsRect(240, 230, 7335, 375));
    txtIme_Kanala = textBox("txtIme_Kanala", twipsRect(240, 830, 7335, 375));

    Label1 = new QLabel(QStringLiteral("Please wait. Playlist is loading..."), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The message ends at 4455 and is right-aligned, so its text finishes just before the counter,
    // which starts at 4560.
    Label1->setGeometry(twipsRect(120, 1440, 4335, 495));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setFont(designFont(QStringLiteral("Arial Narrow"), 14.25));
    Label1->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);"));

    LabelStevec = new QLabel(QStringLiteral("0"), Picture1);
    LabelStevec->setObjectName(QStringLiteral("LabelStevec"));
    LabelStevec->setGeometry(twipsRect(4560, 1500, 1215, 375));
    LabelStevec->setFont(designFont(QStringLiteral("MS Serif"), 12));
    LabelStevec->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));

    ButtonLook cancel;
    cancel.caption = QStringLiteral("Cancel");
    cancel.background = Qt::white;
    // Cancel is registered in buttons_ like the other buttons; its click calls
    // stopLoadingRequested on this window.
    cmdStop_Find = placeButton(Picture1, "cmdStop_Find", twipsRect(5880, 1440, 1815, 375), cancel);
    connect(cmdStop_Find, &controls::Gumb::Click, this, &Glavna::stopLoadingRequested);
}
