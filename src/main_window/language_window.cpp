/*
 * Builds the language chooser: two frames of twelve rows, each row a flag, a name label and a
 * Select button, laid out in twips from a fixed row table. The table gives each row the indices
 * under which its button, label and flag are kept in the three public maps, and a click finds its
 * row again through rowOfButton. On first show the window centres itself, sets tooltips from the
 * labels and hides the main window through its link. Choosing a language stores the file name and
 * closes, and every close shows and retranslates the main window through the same link.
 */
#include "main_window/language_window.h"

#include "main_window/flags.h"
#include "store/language.h"
#include "store/settings.h"
#include "window_kit/fonts.h"
#include "window_kit/window_placement.h"

#include "controls/twips.h"

#include <QCloseEvent>
#include <QPainter>

using controls::twipsRect;

namespace main_window {

namespace {

// Window and row layout, in twips.
constexpr double kFrameTop = 60;
constexpr double kFrameWidth = 3090;
constexpr double kFrameHeight = 7020;
constexpr double kFirstRowTop = 300;
// Row k starts at 300 + 555·k, so the twelfth row (k = 11) starts at 6405, and its 420-high flag
// ends at 6825, inside the 7020-high frame.
constexpr double kRowPitch = 555;

// The name labels' dark red and the buttons' light yellow with orange under the pointer.
const QColor kNameColour(128, 0, 0);
const QColor kButtonBack(255, 255, 192);
const QColor kButtonOver(255, 128, 0);

} // namespace

FlagImage::FlagImage(const QString& languageFile, QWidget* parent)
    : QFrame(parent), languageFile_(languageFile) {
    setFrameShape(QFrame::Box);
    setLineWidth(1);
}

// The painter is closed in its own block before the frame draws its border over the flag.
void FlagImage::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        flags::paintFlag(painter, QRectF(contentsRect()), languageFile_);
    }
    QFrame::paintEvent(event);
}

// The first twelve rows fill the left frame and the rest the right. The three indices of a row
// need not match: Hungarian has button 8, label 15 and image 0. The maps are keyed by these
// indices, so a repeated index would replace an earlier widget.
const std::array<Language::Row, 2 * Language::kRowsPerFrame>& Language::rows() {
    static const std::array<Row, 2 * kRowsPerFrame> table{{
        {0, "English.lng", 0, "English", 19},
        {1, "Germany.lng", 1, "Germany", 8},
        {2, "French.lng", 2, "French", 6},
        {3, "Denmark.lng", 3, "Denmark", 4},
        {4, "Irish.lng", 4, "Irish", 5},
        {5, "Italian.lng", 5, "Italian", 10},
        {6, "Nederland.lng", 6, "Nederland", 11},
        {7, "Norway.lng", 7, "Norway", 12},
        {8, "Hungarian.lng", 15, "Hungary", 0},
        {9, "Czech.lng", 16, "Czech", 1},
        {20, "Finland.lng", 20, "Finland", 9},
        {22, "Luxemburg.lng", 22, "Luxemburg", 20},
        {10, "Spanish.lng", 10, "Spain", 16},
        {11, "Sweden.lng", 11, "Sweden", 17},
        {12, "Turkish.lng", 12, "Turkiye", 18},
        {13, "Bosanski.lng", 13, "Bosanski", 21},
        {14, "Slovenien.lng", 14, "Slovenski", 24},
        {15, "Hrvatski.lng", 19, "Hrvatski", 7},
        {23, "Srbski.lng", 23, "Srpski", 22},
        {17, "Portugal.lng", 9, "Portugal", 14},
        {18, "Albanien.lng", 17, "Albanien", 2},
        {19, "Slovak.lng", 18, "Slovakia", 3},
        {21, "Estonia.lng", 21, "Estonia", 15},
        {16, "Poland.lng", 8, "Poland", 13},
    }};
    return table;
}

// A linear search over the 24 rows that returns the first row with that button index.
const Language::Row* Language::rowOfButton(int index) {
    for (const Row& row : rows()) {
        if (row.button == index)
            return &row;
    }
    return nullptr;
}

Language::Language(MainWindowLink link, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      link_(std::move(link)) {
    setObjectName(QStringLiteral("Language"));
    // The blanks centre the caption in the title bar.
    setWindowTitle(QString(49, QLatin1Char(' ')) + QStringLiteral("Select language"));
    // The width, 2·3090 + 360 = 6540, leaves a 120 margin left of, between and right of the two
    // frames. The left frame sits at 120 and the right at 3330, ending at 6420.
    setFixedSize(controls::twipsSize(2 * kFrameWidth + 3 * 120, kFrameHeight + 2 * kFrameTop));

    Frame1_2 = new QGroupBox(this);
    Frame1_2->setObjectName(QStringLiteral("Frame1_2"));
    Frame1_2->setGeometry(twipsRect(120, kFrameTop, kFrameWidth, kFrameHeight));
    Frame1_1 = new QGroupBox(this);
    Frame1_1->setObjectName(QStringLiteral("Frame1_1"));
    Frame1_1->setGeometry(twipsRect(240 + kFrameWidth, kFrameTop, kFrameWidth, kFrameHeight));
    // The left frame gets rows 0 to 11 and the right frame rows 12 to 23.
    buildRows(Frame1_2, 0);
    buildRows(Frame1_1, kRowsPerFrame);
}

void Language::buildRows(QGroupBox* frame, int firstRow) {
    const QFont nameFont = window_kit::designFont(QStringLiteral("MS Sans Serif"), 9.75);
    for (int k = 0; k < kRowsPerFrame; ++k) {
        const Row& row = rows().at(firstRow + k);
        const double top = kFirstRowTop + k * kRowPitch;
        const QString file = QString::fromLatin1(row.file);
        const QString name = QString::fromLatin1(row.name);

        auto* flag = new FlagImage(file, frame);
        flag->setObjectName(QStringLiteral("Image2_%1").arg(row.image));
        flag->setGeometry(twipsRect(150, top, 540, 420));
        flag->setAccessibleName(name);
        Image2.insert(row.image, flag);

        auto* label = new QLabel(name, frame);
        label->setObjectName(QStringLiteral("Label1_%1").arg(row.label));
        label->setGeometry(twipsRect(840, top + 60, 1200, 315));
        label->setFont(nameFont);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(kNameColour.name()));
        Label1.insert(row.label, label);

        ButtonLook look;
        look.caption = QStringLiteral("Select");
        look.background = kButtonBack;
        look.backgroundOver = kButtonOver;
        look.accessibleName = QStringLiteral("Select ") + name;
        CommandButton* button =
            makeButton(frame, QStringLiteral("cmdSelect_%1").arg(row.button), look);
        button->setGeometry(twipsRect(2100, top + 45, 855, 330));
        // The index is copied into the lambda, so each button reports its own row.
        const int index = row.button;
        connect(button, &CommandButton::Click, this, [this, index] { cmdSelect_Click(index); });
        cmdSelect.insert(row.button, button);

        // Separators are drawn only between rows, eleven per frame, 480 below each row's top.
        if (k + 1 < kRowsPerFrame) {
            auto* line = new QFrame(frame);
            line->setObjectName(QStringLiteral("Line1"));
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            line->setGeometry(twipsRect(60, top + 480, kFrameWidth - 120, 30));
        }
    }
}

// Reads the name labels, so it needs the widgets built by the constructor; showEvent runs it once.
void Language::Load() {
    for (const Row& row : rows()) {
        const QString name = Label1.value(row.label)->text();
        cmdSelect.value(row.button)->setToolTip(QLatin1Char(' ') + name + QLatin1Char(' '));
        Image2.value(row.image)->setToolTip(name);
    }
    // Each link function may be empty and is called only when set.
    if (link_.hide)
        link_.hide();
}

void Language::cmdSelect_Click(int index) {
    const Row* row = rowOfButton(index);
    // A button index with no row is ignored.
    if (!row)
        return;
    const QString file = QString::fromLatin1(row->file);
    Funkcije::Set_Language_File_Name(file);
    // A failed write is not reported: the choice still applies for this run.
    Settings::Write_Language_Name(file);
    // Closing runs closeEvent, which brings the main window back.
    close();
}

void Language::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show centres the window and runs Load, so a later show neither moves it nor
    // hides the main window again.
    if (!loaded_) {
        loaded_ = true;
        window_kit::centreOnScreen(*this);
        Load();
    }
}

void Language::closeEvent(QCloseEvent* event) {
    // Whether a language was chosen or the window was just closed, the main window comes
    // back translated with the language now in use.
    if (link_.show)
        link_.show();
    if (link_.retranslate)
        link_.retranslate();
    // The close is always accepted.
    event->accept();
}

} // namespace main_window
