// The real message boxes and input box show what they are given as plain text: names
// from playlists and answers from servers are data, never markup.
#include "window_kit/qt_prompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// What the open box showed: the format and text of the label that holds `text`.
struct Shown {
    bool found = false;
    Qt::TextFormat format = Qt::AutoText;
    QString text;
};

// Runs `ask`, which opens a modal box, reads the label showing `text` and closes the box
// with its No, OK or Cancel.
Shown answer(const std::function<void()>& ask, const QString& text) {
    Shown shown;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        poll.stop();
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text() == text) {
                shown.found = true;
                shown.format = label->textFormat();
                shown.text = label->text();
            }
        }
        if (auto* message = qobject_cast<QMessageBox*>(box)) {
            QAbstractButton* close = message->button(QMessageBox::No);
            if (!close)
                close = message->button(QMessageBox::Ok);
            close->click();
        } else if (auto* dialog = qobject_cast<QDialog*>(box)) {
            dialog->reject();
        }
    });
    poll.start();
    ask();
    return shown;
}

} // namespace

class TestQtPrompter : public QObject {
    Q_OBJECT
private slots:
    void dataIsShownAsPlainText_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        const QString tags = QStringLiteral("Delete group <b>Filmy</b> <u>CZ</u>?");
        const QString page =
            QStringLiteral("<html><head><title>404</title></head><body><h1>Not Found</h1>"
                           "</body></html>");
        const QString entities = QStringLiteral("Tom &amp; Jerry &lt;HD&gt; İ ß Кино");
        for (const char* kind : {"message", "error", "question", "input"}) {
            QTest::addRow("%s, tags", kind) << kind << tags;
            QTest::addRow("%s, page", kind) << kind << page;
            QTest::addRow("%s, entities", kind) << kind << entities;
        }
    }
    void dataIsShownAsPlainText() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QWidget parent;
        window_kit::QtPrompter prompter(&parent);
        const Shown shown = answer(
            [&] {
                if (kind == QLatin1String("message"))
                    prompter.showMessage(text);
                else if (kind == QLatin1String("error"))
                    prompter.showError(text);
                else if (kind == QLatin1String("question"))
                    QVERIFY(!prompter.askYesNo(text));
                else
                    QVERIFY(prompter.askText(text, QString(), QStringLiteral("x")).isEmpty());
            },
            text);
        QVERIFY(shown.found);
        QCOMPARE(shown.format, Qt::PlainText);
        QCOMPARE(shown.text, text);
    }

    // A playlist's web address needs room: the input box opens wide, whatever its layout
    // would make of the short prompt.
    void theInputBoxIsWideEnoughForAnAddress() {
        QWidget parent;
        window_kit::QtPrompter prompter(&parent);
        int fieldWidth = 0;
        int boxWidth = 0;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            if (auto* field = box->findChild<QLineEdit*>())
                fieldWidth = field->width();
            boxWidth = box->width();
            box->reject();
        });
        poll.start();
        prompter.askText(QStringLiteral("Please paste you playlist !"), QString(), QString());
        QVERIFY2(fieldWidth >= 540, qPrintable(QString::number(fieldWidth)));
        QVERIFY(boxWidth >= 560);
    }
};

QTEST_MAIN(TestQtPrompter)
#include "test_qt_prompter.moc"
