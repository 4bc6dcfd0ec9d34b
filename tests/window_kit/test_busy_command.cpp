// The input a busy window drops leaves no trace: a press dropped while a command ran does
// not pair with the user's next press at the same spot into a double click, while clicks
// given outside a command pair as they always do.
#include "support/held_input.h"
#include "window_kit/busy_command.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// Notes what reaches it, in order: "p" a press, "d" a double click.
class Target : public QWidget {
public:
    QString seen;

protected:
    void mousePressEvent(QMouseEvent*) override { seen += u'p'; }
    void mouseDoubleClickEvent(QMouseEvent*) override { seen += u'd'; }
};

} // namespace

class TestBusyCommand : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Two presses of one case pair however slowly a loaded machine delivers them; the
        // cases stay apart because the pointer moves away before each.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(5000);
    }
    void pressesAfterACommand_data();
    void pressesAfterACommand();
};

void TestBusyCommand::pressesAfterACommand_data() {
    QTest::addColumn<bool>("keepsALiveWidget");
    QTest::addColumn<int>("droppedClicks");
    // What the user does once the command has ended: "c" a click on the target, "a" the
    // pointer moved away.
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("seen");
    const struct {
        const char* name;
        int droppedClicks;
        const char* after;
        const char* seen;
    } cases[] = {
        {"a click after a dropped one is a click", 1, "c", "p"},
        {"a double click after a dropped one", 1, "cc", "pd"},
        {"two clicks after a dropped one, the pointer away between", 1, "cac", "pp"},
        {"a click after a dropped double click", 2, "c", "p"},
        {"two clicks with nothing dropped", 0, "cc", "pd"},
    };
    // A command either disables its window or keeps some widgets live (a Cancel) and
    // drops the input aimed at the rest.
    for (const auto& row : cases) {
        for (const bool live : {false, true}) {
            QTest::addRow("%s, %s", row.name, live ? "Cancel live" : "window disabled")
                << live << row.droppedClicks << QString::fromLatin1(row.after)
                << QString::fromLatin1(row.seen);
        }
    }
}

void TestBusyCommand::pressesAfterACommand() {
    QFETCH(bool, keepsALiveWidget);
    QFETCH(int, droppedClicks);
    QFETCH(QString, after);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* target = new Target;
    target->setMinimumSize(80, 40);
    layout->addWidget(target);
    auto* cancel = new QWidget;
    cancel->setMinimumSize(80, 40);
    layout->addWidget(cancel);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The pointer comes from elsewhere: no press of an earlier case pairs with these.
    held_input::moveAway(target);

    {
        std::unique_ptr<window_kit::BusyCommand> command =
            keepsALiveWidget
                ? std::make_unique<window_kit::BusyCommand>(&window, QList<QWidget*>{cancel})
                : std::make_unique<window_kit::BusyCommand>(&window);
        for (int i = 0; i < droppedClicks; ++i)
            held_input::queueClick(target);
        window_kit::BusyCommand::pump();
    }
    QCOMPARE(target->seen, QString());
    for (const QChar step : after) {
        if (step == u'c')
            held_input::clickAt<QWindowSystemInterface::SynchronousDelivery>(target);
        else
            held_input::moveAway(target);
    }
    QTEST(target->seen, "seen");
}

QTEST_MAIN(TestBusyCommand)
#include "test_busy_command.moc"
