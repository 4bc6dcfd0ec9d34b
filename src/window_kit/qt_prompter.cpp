#include "window_kit/qt_prompter.h"

#include "window_kit/dialog_folder.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

namespace window_kit {
namespace {

QString title() {
    return QStringLiteral(KALVENTO_TITLE);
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
    return QMessageBox::question(parent_, title(), question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void QtPrompter::showMessage(const QString& text) {
    QMessageBox::information(parent_, title(), text);
}

void QtPrompter::showError(const QString& text) {
    QMessageBox::warning(parent_, title(), text);
}

QString QtPrompter::askText(const QString& prompt, const QString& boxTitle,
                            const QString& defaultText) {
    QInputDialog box(parent_);
    box.setWindowTitle(boxTitle.isEmpty() ? title() : boxTitle);
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    // Web addresses of playlists are long; a narrow box would hide most of one.
    box.setMinimumWidth(560);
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
