// The column window: the six optional channel columns, shown or not, and their widths.
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include "main_window/column_window.h"
#include "store/language.h"
#include "store/settings.h"
#include "support/file_bytes.h"

#include <QFile>
#include <QtTest>

namespace {

using testing_support::fileBytes;

// Reads key k of the Prikaz section as the column window saves it. Keys count from 1 while the
// window's arrays count from 0, so Check[2] pairs with key 3.
QString prikaz(int k) {
    return Settings::Read(QStringLiteral("Prikaz"), k);
}

QString sirina(int k) {
    return Settings::Read(QStringLiteral("Sirina"), k);
}

// One "1" or "0" per box, in the window's order, so all six states compare against a single list.
QStringList checks(const Kolone_prikaz& window) {
    QStringList states;
    for (const QCheckBox* box : window.Check)
        states << (box->isChecked() ? "1" : "0");
    return states;
}

// Returns the width boxes' texts exactly as shown, unparsed.
QStringList widths(const Kolone_prikaz& window) {
    QStringList texts;
    for (const QLineEdit* box : window.txtSirina)
        texts << box->text();
    return texts;
}

} // namespace

class TestColumnWindow : public QObject {
    Q_OBJECT

private slots:
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>(false);
        QVERIFY(folder_->isValid());
        Funkcije::Set_Language_File_Name(QString());
        // Reset so each test counts only the relayouts its own saves cause.
        relayouts_ = 0;
    }
    void cleanup() { folder_.reset(); }

    void withoutSettingsEverythingShownAtDefaultWidths() {
        QFile settings(Funkcije::Settings_File());
        QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The settings file holds only a Jezik section, so there are no Prikaz or Sirina values.
        // The window must fall back to all six columns shown at the default widths.
        settings.write("[Jezik]\r\n1=\r\n");
        settings.close();

        Kolone_prikaz window(relayout());
        QCOMPARE(checks(window), QStringList(6, "1"));
        QCOMPARE(widths(window), (QStringList{"3200", "3200", "3200", "7000", "7000", "3200"}));
        QCOMPARE(window.Check[1]->text(), QStringLiteral("Channels  ID"));
        QCOMPARE(window.windowTitle().trimmed(), QStringLiteral("Select rows"));

        // Calling the slot directly must accept the dialog, run the relayout callback once and
        // write all twelve values.
        window.cmdSave_Click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(relayouts_, 1);
        for (int k = 1; k <= 6; ++k)
            QCOMPARE(prikaz(k), QStringLiteral("1"));
        QCOMPARE((QStringList{sirina(1), sirina(2), sirina(3), sirina(4), sirina(5), sirina(6)}),
                 (QStringList{"3200", "3200", "3200", "7000", "7000", "3200"}));
    }

    // Only "0" hides a column. Any other text, even a different number, letters or an empty value,
    // leaves its box ticked.
    void loadsWhatTheSettingsHold_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("checked");
        QTest::newRow("0 hides") << "0" << false;
        QTest::newRow("1 shows") << "1" << true;
        QTest::newRow("another number shows here") << "2" << true;
        QTest::newRow("not a number shows") << "abc" << true;
        QTest::newRow("empty shows") << "" << true;
    }

    void loadsWhatTheSettingsHold() {
        QFETCH(QString, shown);
        QFETCH(bool, checked);
        QVERIFY(Settings::Write(QStringLiteral("Prikaz"), 3, shown));
        // The width is shown as stored, letters included; nothing is parsed when the window loads.
        QVERIFY(Settings::Write(QStringLiteral("Sirina"), 3, QStringLiteral("250ab")));
        Kolone_prikaz window(relayout());
        QCOMPARE(window.Check[2]->isChecked(), checked);
        QCOMPARE(window.Check[0]->isChecked(), true);
        QCOMPARE(window.txtSirina[2]->text(), QStringLiteral("250ab"));
    }

    // Each click moves the leading number by 20. "250ab" plus gives 270, and "20" minus gives 0.
    // "10" minus stays 10 because the result would be -10. Text with no leading number is left
    // alone by minus, while plus counts it from 0.
    void minusAndPlus_data() {
        QTest::addColumn<QString>("width");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<QString>("after");
        QTest::newRow("minus on 10 stays") << "10" << false << "10";
        QTest::newRow("minus on 20 gives 0") << "20" << false << "0";
        QTest::newRow("minus on 3200") << "3200" << false << "3180";
        QTest::newRow("plus on 7000") << "7000" << true << "7020";
        QTest::newRow("plus on a number with letters") << "250ab" << true << "270";
        QTest::newRow("plus keeps a fraction") << "12.5" << true << "32.5";
        QTest::newRow("minus on no number does nothing") << "wide" << false << "wide";
        QTest::newRow("plus on no number starts at 0") << "wide" << true << "20";
    }

    void minusAndPlus() {
        QFETCH(QString, width);
        QFETCH(bool, plus);
        QFETCH(QString, after);
        Kolone_prikaz window(relayout());
        window.txtSirina[4]->setText(width);
        if (plus)
            window.cmdPlus_Click(4);
        else
            window.cmdMinus_Click(4);
        QCOMPARE(window.txtSirina[4]->text(), after);
        // The neighbouring box keeps its default, so a button acts only on its own column.
        QCOMPARE(window.txtSirina[3]->text(), QStringLiteral("7000"));
    }

    // Saving keeps the number the text begins with and drops blanks: " 3 220 " is stored as
    // "3220". Text with no number, or no text at all, is stored as "0".
    void savesTheNumberEachBoxBeginsWith_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("number and letters") << "250ab"
                                            << "250";
        QTest::newRow("blanks inside") << " 3 220 "
                                       << "3220";
        QTest::newRow("fraction") << "12.5"
                                  << "12.5";
        QTest::newRow("no number") << "abc"
                                   << "0";
        QTest::newRow("empty") << ""
                               << "0";
    }

    void savesTheNumberEachBoxBeginsWith() {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        Kolone_prikaz window(relayout());
        window.txtSirina[1]->setText(text);
        // Box index 1 is key 2, so only key 2 should read "0" while key 1 keeps "1".
        window.Check[1]->setChecked(false);
        window.cmdSave_Click();
        QCOMPARE(sirina(2), stored);
        QCOMPARE(prikaz(2), QStringLiteral("0"));
        QCOMPARE(prikaz(1), QStringLiteral("1"));
        QCOMPARE(relayouts_, 1);
    }

    // With every box unticked, key 1 is still saved as "1", so the name column never disappears.
    void noneCheckedKeepsTheNameColumn() {
        Kolone_prikaz window(relayout());
        for (QCheckBox* box : window.Check)
            box->setChecked(false);
        window.cmdSave_Click();
        QCOMPARE((QStringList{prikaz(1), prikaz(2), prikaz(3), prikaz(4), prikaz(5), prikaz(6)}),
                 (QStringList{"1", "0", "0", "0", "0", "0"}));
    }

    void cancelAndCloseBoxWriteNothing_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }

    void cancelAndCloseBoxWriteNothing() {
        QFETCH(bool, closeBox);
        // The settings file's bytes from before opening are compared afterwards, which proves that
        // neither Cancel nor the close box writes anything.
        const QByteArray before = fileBytes(Funkcije::Settings_File());
        {
            Kolone_prikaz window(relayout());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.Check[0]->setChecked(false);
            window.cmdPlus_Click(0);
            window.txtSirina[5]->setText(QStringLiteral("99"));
            if (closeBox)
                window.close();
            else
                QTest::mouseClick(window.cmdCancel, Qt::LeftButton);
            QCOMPARE(window.result(), int(QDialog::Rejected));
            QVERIFY(!window.isVisible());
        }
        QCOMPARE(fileBytes(Funkcije::Settings_File()), before);
        QCOMPARE(relayouts_, 0);
        // The next opening shows the settings again, not the changes.
        Kolone_prikaz again(relayout());
        QCOMPARE(checks(again), QStringList(6, "1"));
        QCOMPARE(again.txtSirina[0]->text(), QStringLiteral("3200"));
    }

    void saveButtonStoresAndRelaysOut() {
        Kolone_prikaz window(relayout());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Check[3]->setChecked(false);
        // A real click on minus for the 7000 default of column 4 gives 6980, and the click on Save
        // then stores and closes.
        QTest::mouseClick(window.cmdMinus[3], Qt::LeftButton);
        QTest::mouseClick(window.cmdSave, Qt::LeftButton);
        QCOMPARE(relayouts_, 1);
        QCOMPARE(prikaz(4), QStringLiteral("0"));
        QCOMPARE(sirina(4), QStringLiteral("6980"));
        QVERIFY(!window.isVisible());
        // What the grid layout reads back.
        QVERIFY(!Settings::Column_Shown(4));
        QCOMPARE(Settings::Column_Width(4), std::optional<double>(6980));
    }

    void translatedWithALanguageChosen() {
        playlist_fixture::writeLanguage(folder_->file(QStringLiteral("Germany.lng")),
                                        {{"Channel/2", "Speichern"},
                                         {"Channel/3", "Abbrechen"},
                                         {"Channel/7", "Spalten"},
                                         {"Channel/8", "Breite"}});
        Funkcije::Set_Language_File_Name(QStringLiteral("Germany.lng"));
        Kolone_prikaz window(relayout());
        QCOMPARE(window.cmdSave->Caption(), QStringLiteral("Speichern"));
        QCOMPARE(window.cmdCancel->Caption(), QStringLiteral("Abbrechen"));
        // The title is eight spaces followed by the translated text. The check box captions take
        // nothing from these keys and stay in English.
        QCOMPARE(window.windowTitle(), QString(8, QLatin1Char(' ')) + "Spalten");
        QCOMPARE(window.Label1_0->text(), QStringLiteral("Breite"));
        QCOMPARE(window.Check[0]->text(), QStringLiteral("Channels name"));
        QCOMPARE(window.Check[5]->text(), QStringLiteral("Type"));

        // Without a chosen language the design captions stay.
        Funkcije::Set_Language_File_Name(QString());
        Kolone_prikaz english(relayout());
        QCOMPARE(english.cmdSave->Caption(), QStringLiteral("Save"));
        QCOMPARE(english.Label1_0->text(), QStringLiteral("width"));
    }

private:
    // Every window gets this counter as its relayout callback. It captures this, so a window must
    // not outlive the test object.
    std::function<void()> relayout() {
        return [this] { ++relayouts_; };
    }

    std::unique_ptr<testing_support::TempProgramFolder> folder_;
    int relayouts_ = 0;
};

QTEST_MAIN(TestColumnWindow)
#include "test_column_window.moc"
