// The channel editor's captions and tooltips in the chosen language.
#include "channel_editor/editor_channels.h"

#include "controls/drawn_button.h"
#include "window_kit/texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

namespace {

// A language text and the control it goes to, found by the control's name so that an item
// of the popup menu gets its text whichever part of the window builds it.
struct Caption {
    const char* control;
    const char* section;
    int key;
    // For a drawn button: its text rather than its tooltip.
    bool buttonText = false;
};

// In the order the texts are set.
const Caption kCaptions[] = {
    {"mChannel", "Main", 5},
    {"mnuAddChannelClick", "Main", 27},
    {"mnuEditChannelClick", "Main", 28},
    {"mnuDelete_channel", "Main", 8},
    {"mnuMultiselect_delete_channels", "Main", 74},
    {"mnuSelect_all_delete", "Main", 70},
    {"mnuSelect_all", "Main", 70},
    {"mnuPlayChannel", "Main", 62},
    {"mnuMoveToGroup", "Main", 73},
    {"mnuCopy_to_group", "Main", 106},
    {"mnuMultiselect_copy_to_group", "Main", 128},
    {"mnuMulitiselect_move_to_group", "Main", 68},
    {"mnuMove_Channel_to_top", "Main", 41},
    {"mnuMove_Channel_to_bottom", "Main", 42},
    {"mnuMoveChannelUp", "Main", 6},
    {"mnuMoveChannelDown", "Main", 7},
    {"mnuAdd_Parents_Code", "Main", 87},
    {"mnuRemove_parents_code", "Main", 88},
    {"mnuMultiselect_move_to_top", "Main", 91},
    {"mnuMultiselect_move_to_bottom", "Main", 92},
    {"mnuMultiselect_move_up", "Main", 94},
    {"mnuMultiselect_move_down", "Main", 95},
    {"mnuDisable_multiselect_mode", "Main", 69},
    {"mnuExit", "Main", 29},
    {"Frame2", "Main", 33},
    {"Frame4", "Main", 34},
    {"Frame3_1", "Main", 79},
    {"Frame9", "Main", 121},
    {"Frame6", "Main", 112},
    {"Frame3_0", "Main", 80},
    {"Frame1_3", "Main", 36},
    {"Frame7_2", "Main", 119},
    {"Frame8", "Channel", 6},
    {"Label10_1", "Main", 39},
    {"Label10_2", "Main", 40},
    {"Label10_5", "Main", 111},
    {"Label10_4", "Main", 17},
    {"Check3", "Main", 113},
    {"Check1", "Main", 30},
    {"Check4", "Main", 30},
    {"Check6", "Main", 30},
    {"Check8", "Main", 144},
    {"Check9", "Main", 144},
    {"cmd_Naz_G", "Main", 153},
    {"cmdNap_G", "Main", 154},
    {"cmdChannel_up", "Main", 6},
    {"cmdChannel_down", "Main", 7},
    {"cmdChannel_delete", "Main", 8},
    {"cmdChannel_new", "Main", 27},
    {"cmdChannel_edit", "Main", 28},
    {"cmdPlay", "Main", 62},
    {"cmdNew_group", "Main", 11},
    {"cmdZac_P", "Main", 155},
    {"cmdKonec_P", "Main", 156},
    {"cmdNaz_P", "Main", 157},
    {"cmdNap_P", "Main", 158},
    {"cmdIzlaz", "Main", 29, true},
    {"cmdChannel_undo2", "Main", 67},
    {"cmdSave", "Main", 109},
    {"cmdLast_undo", "Main", 110},
};

// Puts `text` on whatever kind of control `control` is.
void setCaption(QObject* control, const QString& text, bool buttonText) {
    if (auto* button = qobject_cast<controls::Gumb*>(control)) {
        if (buttonText) {
            button->setCaption(text);
            return;
        }
        // A tooltip stands out from the pointer by two blanks on each side; screen readers
        // take the text alone.
        button->setTip(QStringLiteral("  ") + text + QStringLiteral("  "));
    } else if (auto* menu = qobject_cast<QMenu*>(control)) {
        menu->setTitle(text);
        // A submenu shows the text of the item that opens it.
        menu->menuAction()->setText(text);
    } else if (auto* item = qobject_cast<QAction*>(control)) {
        item->setText(text);
    } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        frame->setTitle(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* box = qobject_cast<QAbstractButton*>(control)) {
        box->setText(text);
    }
}

} // namespace

void Editor_Channels::Prevedi() {
    window_kit::fixLanguageFile();
    // Without a chosen language the English design texts stay.
    if (window_kit::languageFileName().isEmpty())
        return;
    // The group submenus carry the names of the lists of items they hold.
    const auto controlNamed = [this](const QString& name) -> QObject* {
        if (QObject* control = findChild<QObject*>(name))
            return control;
        if (name == QLatin1String("mnuMoveToGroup"))
            return mnuxxx;
        if (name == QLatin1String("mnuCopy_to_group"))
            return mnuCopy;
        return nullptr;
    };
    for (const Caption& caption : kCaptions) {
        // A key the file lacks gives an empty text, which replaces the design text all the
        // same. A control this window does not (yet) have is passed over.
        QObject* control = controlNamed(QString::fromLatin1(caption.control));
        if (control)
            setCaption(control,
                       window_kit::languageText(QString::fromLatin1(caption.section), caption.key),
                       caption.buttonText);
    }
}
