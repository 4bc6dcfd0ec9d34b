// Every language's captions drawn whole: the channel editor and the main window behind it
// are laid out for English, and a longer text must still show to its end.
#include "editor_fixture.h"

#include "controls/caption_fitting.h"
#include "main_window/language_window.h"
#include "store/settings.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

using channel_editor_testing::db;
using channel_editor_testing::EditorFixture;

namespace {

// The visible captions of `window` cut off at their end, by name and text.
QStringList cutCaptions(QWidget* window) {
    // Drawn twice: a caption set smaller when it is drawn shows so the next time.
    window->grab();
    window->grab();
    QStringList cut;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window))
            continue;
        if (!qobject_cast<QLabel*>(control) && !qobject_cast<QCheckBox*>(control) &&
            !qobject_cast<QRadioButton*>(control))
            continue;
        if (!controls::captionFits(control)) {
            const auto* label = qobject_cast<QLabel*>(control);
            const auto* button = qobject_cast<QAbstractButton*>(control);
            cut << control->objectName() + QStringLiteral(" \"") +
                       (label ? label->text() : button->text()) + QLatin1Char('"');
        }
    }
    return cut;
}

} // namespace

class TestChannelEditorLanguages : public QObject {
    Q_OBJECT

private slots:
    void captionsShowWhole_data() {
        QTest::addColumn<QString>("file");
        for (const auto& row : main_window::Language::rows())
            QTest::newRow(row.file) << QString::fromLatin1(row.file);
    }

    void captionsShowWhole() {
        QFETCH(QString, file);
        EditorFixture fixture;
        QVERIFY(fixture.isValid());
        playlist_fixture::addGroups(db(), QStringLiteral("News:1"));
        playlist_fixture::addChannels(db(), QStringLiteral("N1:News:1"));
        QVERIFY(Settings::Write_Language_Name(file));
        fixture.open(QStringLiteral("News"));
        QStringList cut = cutCaptions(fixture.editor);
        fixture.main->show();
        cut += cutCaptions(fixture.main.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestChannelEditorLanguages)
#include "test_channel_editor_languages.moc"
