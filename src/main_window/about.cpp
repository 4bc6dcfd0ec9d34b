/*
 * Builds the modal about dialog, a fixed-size window with a framed title and a version label
 * placed in twips through twipsRect and twipsSize, then has Prevedi fill in the version text.
 */
#include "main_window/about.h"

#include "window_kit/fonts.h"
#include "window_kit/texts.h"

#include "controls/twips.h"

using controls::twipsRect;
using window_kit::designFont;

// The flags keep only a title bar with a close box and ask for a fixed size, which matches the
// setFixedSize call below.
About::About(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral(KALVENTO_TITLE));
    setModal(true);
    setFixedSize(controls::twipsSize(7230, 2880));

    Frame1 = new QGroupBox(this);
    Frame1->setGeometry(twipsRect(120, 0, 6975, 2775));

    // The label and the window caption both come from KALVENTO_TITLE, so they always read the
    // same.
    Label1_4 = new QLabel(QStringLiteral(KALVENTO_TITLE), Frame1);
    Label1_4->setObjectName(QStringLiteral("Label1_4"));
    Label1_4->setGeometry(twipsRect(840, 360, 5655, 375));
    Label1_4->setAlignment(Qt::AlignCenter);
    Label1_4->setFont(designFont(QStringLiteral("Times New Roman"), 15.75));
    Label1_4->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);"));

    Label1_2 = new QLabel(QStringLiteral("Version :"), Frame1);
    Label1_2->setObjectName(QStringLiteral("Label1_2"));
    Label1_2->setGeometry(twipsRect(240, 1440, 1695, 375));
    Label1_2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1_2->setFont(designFont(QStringLiteral("MS Sans Serif"), 9.75));

    // The label is created without text; Prevedi is the only code here that gives it any.
    Label1_6 = new QLabel(Frame1);
    Label1_6->setObjectName(QStringLiteral("Label1_6"));
    Label1_6->setGeometry(twipsRect(2160, 1440, 3495, 375));
    Label1_6->setFont(designFont(QStringLiteral("Arial"), 11.25));
    Label1_6->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));

    Prevedi();
}

void About::Prevedi() {
    Label1_6->setText(window_kit::versionText());
}
