#include "window_kit/qt_prompter.h"

#include "window_kit/dialog_folder.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace window_kit {
namespace {

QString title() {
    return QStringLiteral(KALVENTO_TITLE);
}

// Room for the start of a playlist's web address and more in the input box.
constexpr int kTextFieldWidth = 540;

// The texts carry names from playlists and answers from servers: data, never markup. A
// group named "<b>Filmy</b>" is shown with its tags, an HTML error page as its source.
QMessageBox::StandardButton showBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                    QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title(), text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

QString QtPrompter::askSavePath(const FileDialog& dialog) {
    QFileDialog box(parent_, dialog.title);
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setNameFilter(dialog.filter);
    box.setDefaultSuffix(dialog.defaultExtension);
    // The dialog asks nothing about existing files; the command decides.
    box.setOption(QFileDialog::DontConfirmOverwrite);
    return runFileDialog(box, dialog.fileName);
}

QString QtPrompter::runFileDialog(QFileDialog& box, const QString& proposedName) {
    box.setDirectory(dialogFolder());
    // The name only: the dialog stays in the folder last used, wherever the name was used.
    const QString name = proposedName.isEmpty() ? lastFileName_ : proposedName;
    if (!name.isEmpty())
        box.selectFile(QFileInfo(name).fileName());
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return {};
    lastFileName_ = box.selectedFiles().constFirst();
    rememberDialogFolder(lastFileName_);
    return lastFileName_;
}

bool QtPrompter::askYesNo(const QString& question) {
    return showBox(parent_, QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void QtPrompter::showMessage(const QString& text) {
    showBox(parent_, QMessageBox::Information, text, QMessageBox::Ok);
}

void QtPrompter::showError(const QString& text) {
    showBox(parent_, QMessageBox::Warning, text, QMessageBox::Ok);
}

QString QtPrompter::askText(const QString& prompt, const QString& boxTitle,
                            const QString& defaultText) {
    QInputDialog box(parent_);
    box.setWindowTitle(boxTitle.isEmpty() ? title() : boxTitle);
    box.setLabelText(prompt);
    // The prompt may name a group or a channel: plain text, as in the message boxes.
    for (QLabel* label : box.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    box.setTextValue(defaultText);
    // Web addresses of playlists are long; a narrow box would hide most of one. The box
    // keeps to its layout's size, so the width is asked of the text field itself.
    if (auto* field = box.findChild<QLineEdit*>())
        field->setMinimumWidth(kTextFieldWidth);
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

QString QtPrompter::askOpenPath(const OpenDialog& dialog) {
    QFileDialog box(parent_, dialog.title);
    box.setAcceptMode(QFileDialog::AcceptOpen);
    box.setFileMode(QFileDialog::ExistingFile);
    box.setNameFilter(dialog.filter);
    box.setDefaultSuffix(dialog.defaultExtension);
    return runFileDialog(box, dialog.fileName);
}

} // namespace window_kit
