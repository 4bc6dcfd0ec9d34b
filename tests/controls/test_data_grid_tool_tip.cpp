// A long cell of a data grid shows its whole text as tool tip: as it stands (a name that
// looks like markup is not read as markup) and in lines that keep the tip on the screen,
// however long the text; a short cell, shown whole already, has none.
#include "support/memory_grid.h"
#include "support/shown_tool_tip.h"

#include <QHelpEvent>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <memory>

using controls::DataGrid;
using testing_support::readWithoutBlanks;
using testing_support::shownToolTip;

namespace {

const QString kConnection = QStringLiteral("grid_tool_tip");

const QString kMarkup = QStringLiteral("<b>News</b> / <i>Sport</i> &amp; Film HD+");
const QString kWiderThanTheScreen =
    QStringLiteral("Сплошная-линия-без-пробелов-") + QString(300, u'W');
const QString kSentence =
    QStringLiteral("İstanbul Haber ") + QStringLiteral("und Straße ").repeated(40);

} // namespace

class TestDataGridToolTip : public QObject {
    Q_OBJECT

private slots:
    void init() {
        shown_ = std::make_unique<testing_support::MemoryGrid>(kConnection);
        QVERIFY(shown_->show(
            QStringLiteral("name TEXT, broj INTEGER"),
            {{QStringLiteral("Short"), 1}, {kMarkup, 2}, {kWiderThanTheScreen, 3}, {kSentence, 4}},
            {QStringLiteral("name"), QStringLiteral("broj")}));
        grid_ = shown_->grid();
        QVERIFY(shown_->refresh());
    }
    void cleanup() {
        QToolTip::hideText();
        shown_.reset();
    }

    void wholeTextAsItStandsOnTheScreen_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("oneLine");
        // A name that fits is not broken into a narrow column at its "/" or "<".
        QTest::newRow("markup") << 1 << kMarkup << true;
        QTest::newRow("one word wider than the screen") << 2 << kWiderThanTheScreen << false;
        QTest::newRow("a long sentence") << 3 << kSentence << false;
    }
    void wholeTextAsItStandsOnTheScreen() {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(bool, oneLine);
        restPointerOn(row);
        QTRY_VERIFY(shownToolTip());
        const QLabel* tip = shownToolTip();
        QCOMPARE(readWithoutBlanks(tip), QString(name).remove(u' '));
        const QRect screen = grid_->view()->screen()->availableGeometry();
        QVERIFY2(
            screen.contains(tip->frameGeometry()),
            qPrintable(QStringLiteral("the tip at %1 on the screen at %2")
                           .arg(QDebug::toString(tip->frameGeometry()), QDebug::toString(screen))));
        QCOMPARE(tip->height() < 2 * QFontMetrics(tip->font()).lineSpacing(), oneLine);
    }

    // A cell shown whole has no tip, and the one shown before it goes.
    void noTipForAShortCell() {
        restPointerOn(1);
        QTRY_VERIFY(shownToolTip());
        restPointerOn(0);
        QTRY_VERIFY(!shownToolTip());
    }

private:
    // The pointer rests on the name cell of `row` long enough for a tool tip.
    void restPointerOn(int row) {
        QTableView* view = grid_->view();
        const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
        QVERIFY(view->viewport()->rect().contains(at));
        QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &help);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<testing_support::MemoryGrid> shown_;
    DataGrid* grid_ = nullptr;
};

QTEST_MAIN(TestDataGridToolTip)
#include "test_data_grid_tool_tip.moc"
