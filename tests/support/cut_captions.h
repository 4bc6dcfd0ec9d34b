#pragma once

// Captions of a window that a language's longer text cuts off: every window is laid out for
// English, and each language's captions must still show to their end.
#include "controls/caption_fitting.h"
#include "controls/drawn_button.h"
#include "main_window/glavna.h"
#include "main_window/language_window.h"
#include "store/database.h"
#include "store/language.h"
#include "store/settings.h"
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>
#include <QTest>

namespace testing_support {

// The visible captions of `window` cut off at their end, as "name \"text\"".
inline QStringList cutCaptions(QWidget* window) {
    // Drawn twice: a caption set smaller when it is drawn shows so the next time.
    window->grab();
    window->grab();
    QStringList cut;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window))
            continue;
        if (const auto* drawn = qobject_cast<controls::Gumb*>(control)) {
            // Drawn buttons wrap their caption at blanks, from the top.
            const QRect room = drawn->rect().adjusted(2, 2, -2, -2);
            const QRect need = QFontMetrics(drawn->font())
                                   .boundingRect(room,
                                                 Qt::AlignHCenter | Qt::AlignTop |
                                                     Qt::TextWordWrap | Qt::TextShowMnemonic,
                                                 drawn->Caption());
            if (need.width() > room.width() || need.height() > room.height())
                cut << control->objectName() + QStringLiteral(" \"") + drawn->Caption() +
                           QLatin1Char('"');
            continue;
        }
        const auto* label = qobject_cast<QLabel*>(control);
        const auto* frame = qobject_cast<QGroupBox*>(control);
        const auto* box = qobject_cast<QAbstractButton*>(control);
        const bool check =
            qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control);
        if ((!label && !frame && !check) || controls::captionFits(control))
            continue;
        cut << control->objectName() + QStringLiteral(" \"") +
                   (label   ? label->text()
                    : frame ? frame->title()
                            : box->text()) +
                   QLatin1Char('"');
    }
    return cut;
}

// One test row per language file of the language window.
inline void addLanguageRows() {
    QTest::addColumn<QString>("file");
    for (const auto& row : main_window::Language::rows())
        QTest::newRow(row.file) << QString::fromLatin1(row.file);
}

// The cut captions of a tool window opened over the main window in language `file`, as the
// program opens it: `Window(main)`, `load` (the window's own Load), show.
template <typename Window, typename LoadWindow>
QStringList cutCaptionsOfToolWindow(const QString& file, LoadWindow load) {
    TempProgramFolder folder;
    if (!folder.isValid())
        return {QStringLiteral("no program folder")};
    Funkcije::Set_Language_File_Name(QString());
    playlist_fixture::addGroups(Funkcije::Main_Database(), QStringLiteral("News:1"));
    playlist_fixture::addChannels(Funkcije::Main_Database(), QStringLiteral("N1:News:1"));
    if (!Settings::Write_Language_Name(file))
        return {QStringLiteral("the language could not be chosen")};
    QStringList cut;
    {
        Glavna main;
        main.Load();
        main.hide();
        auto* window = new Window(main);
        load(*window);
        window->show();
        cut = cutCaptions(window);
        window->close();
        delete window;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return cut;
}

template <typename Window> QStringList cutCaptionsOfToolWindow(const QString& file) {
    return cutCaptionsOfToolWindow<Window>(file, [](Window& window) { window.Load(); });
}

} // namespace testing_support
