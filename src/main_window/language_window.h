#pragma once

#include "main_window/command_button.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

namespace main_window {

// A flag picture of the language window: drawn for its language, stretched, with a border.
class FlagImage : public QFrame {
    Q_OBJECT
public:
    FlagImage(const QString& languageFile, QWidget* parent);
    QString languageFile() const { return languageFile_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString languageFile_;
};

// The window `Language`: 24 languages, each a flag, a name and a "Select" button. A choice
// writes the language file's name into the settings, makes it the language in use and
// closes the window; the main window is hidden while it is open and shown and translated
// again when it closes, however it closes. Its own texts are the same in every language.
class Language : public QWidget {
    Q_OBJECT

public:
    // One row of the window, top to bottom in the left frame, then in the right one. The
    // three numbers are the indices of the row's button, name label and flag.
    struct Row {
        int button;
        const char* file;
        int label;
        const char* name;
        int image;
    };
    static constexpr int kRowsPerFrame = 12;
    static const std::array<Row, 2 * kRowsPerFrame>& rows();
    // The row of a button index; nullptr when there is none.
    static const Row* rowOfButton(int index);

    // How the window reaches the main window, which it knows by these calls only.
    struct MainWindowLink {
        std::function<void()> hide;        // hide the main window
        std::function<void()> show;        // show it again
        std::function<void()> retranslate; // Glavna.Prevedi
    };

    // Opened without an owner and without blocking; the opener may let it delete itself on
    // close (Qt::WA_DeleteOnClose).
    explicit Language(MainWindowLink link, QWidget* parent = nullptr);

    // Language Load: the buttons' tooltips; hides the main window. Runs when the window is
    // first shown.
    void Load();

    // Language.cmdSelect Click: chooses the language of button `index` and closes.
    void cmdSelect_Click(int index);

    QGroupBox* Frame1_1 = nullptr; // right
    QGroupBox* Frame1_2 = nullptr; // left
    QMap<int, CommandButton*> cmdSelect;
    QMap<int, QLabel*> Label1;
    QMap<int, FlagImage*> Image2;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildRows(QGroupBox* frame, int firstRow);

    MainWindowLink link_;
    bool loaded_ = false;
};

} // namespace main_window
