// The merge window has no translation step: its captions are the English ones whatever
// language is chosen, so they are checked whole once; only its grid footers and messages
// follow the language file.
#include "merge/merge_playlist.h"
#include "support/cut_captions.h"

#include <QLabel>

namespace {

// Every visible caption of the window, as "name=text", in a stable order.
QStringList captions(QWidget* window) {
    QStringList out;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window))
            continue;
        if (const auto* label = qobject_cast<QLabel*>(control))
            out << control->objectName() + u'=' + label->text();
        else if (const auto* button = qobject_cast<controls::Gumb*>(control))
            out << control->objectName() + u'=' + button->Caption();
    }
    out << QStringLiteral("title=") + window->windowTitle();
    out.sort();
    return out;
}

struct Seen {
    QStringList captions;
    QString footer;
};

// The merge window opened over the main window with `file` chosen.
Seen openIn(const QString& file) {
    Seen seen;
    const QStringList cut = testing_support::cutCaptionsOfToolWindow<Merge_Playlist>(
        file, [&seen](Merge_Playlist& window) {
            window.Form_Load();
            window.show();
            seen.captions = captions(&window);
            seen.footer = window.TDBGrid1->columnFooter(1);
        });
    if (!cut.isEmpty())
        seen.captions << QStringLiteral("cut: ") + cut.join(u',');
    return seen;
}

} // namespace

class TestMergeLanguages : public QObject {
    Q_OBJECT

private slots:
    void englishCaptionsShowWhole() {
        const QStringList cut = testing_support::cutCaptionsOfToolWindow<Merge_Playlist>(
            QStringLiteral("English.lng"), [](Merge_Playlist& window) { window.Form_Load(); });
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    // In another language the captions are the English ones, and the group footer speaks
    // the chosen language.
    void captionsStayEnglishFootersFollow() {
        const Seen english = openIn(QStringLiteral("English.lng"));
        const Seen german = openIn(QStringLiteral("Germany.lng"));
        QVERIFY(!english.captions.isEmpty());
        QCOMPARE(german.captions, english.captions);
        QCOMPARE(english.footer, QStringLiteral("( 1 ) Groups"));
        QCOMPARE(german.footer, QStringLiteral("( 1 ) Gruppen"));
    }
};

QTEST_MAIN(TestMergeLanguages)
#include "test_merge_languages.moc"
