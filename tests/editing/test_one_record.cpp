// The store side of the one-record dialogs: adding a channel at the end of its group,
// saving exactly the edited row (and moving it when its group changes), adding and
// renaming groups, what each refuses, and that a failure half-way changes nothing.
#include "editing/one_record.h"
#include "editing/session.h"
#include "store/database.h"
#include "store/m3u_line_reader.h"
#include "store/storable_text.h"
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include <QSqlQuery>
#include <QTest>
#include <functional>
#include <memory>

using namespace playlist_fixture;
using editing::ChannelFields;
using editing::RecordRefusal;
using testing_support::TempProgramFolder;

namespace {

// Every query and editing call in these tests goes through the connection this returns.
QSqlDatabase db() {
    return Funkcije::Main_Database();
}

// "name:kind:count ..." for every group row, in number order.
QString groups() {
    // One "name:kind:count:number" entry per group row, joined by blanks, for example
    // "News:Live:3:2". Ordering by broj and then rowid keeps rows that share a number in insertion
    // order, so the string is fixed.
    QStringList out;
    QSqlQuery q(db());
    q.exec(QStringLiteral("SELECT grupa, type, count, broj FROM Grupa ORDER BY broj, rowid"));
    while (q.next())
        out << QStringLiteral("%1:%2:%3:%4")
                   .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toString());
    return out.join(QLatin1Char(' '));
}

QString column(const QString& channel, const char* name) {
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT %1 FROM Playlist WHERE name=?").arg(QLatin1String(name)));
    q.addBindValue(channel);
    q.exec();
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}

ChannelFields fields(const QString& group, const QString& name) {
    // The values follow ChannelFields' member order: group, name, tvgname, tvgid, logo, link,
    // type, parentCode. Each value but type is built from the name so it points to its channel.
    // The empty parent code is stored as "0".
    return {group,
            name,
            name + QStringLiteral("_tvg"),
            QStringLiteral("id.") + name,
            QStringLiteral("http://logo/") + name,
            QStringLiteral("http://x/") + name,
            QStringLiteral("Live"),
            QString()};
}

// Groups News (1, channels n1..n3 at 5..7 after a first group), Sport (2), Empty (3) and
// VOD Films (4); Lead holds channels 1..4 so that News starts at 5.
void fillPlaylist() {
    // Groups in number order Lead 1, News 2, Empty 3 and Films 4. Films is of kind VOD; the rest
    // show as Live. Lead's four channels push News to numbers 5 to 7, and Films holds 8 and 9.
    addGroups(db(), "Lead:1 News:2 Empty:3 Films:4:VOD");
    addChannels(db(), "l1:Lead:1 l2:Lead:2 l3:Lead:3 l4:Lead:4 n1:News:5 n2:News:6 n3:News:7 "
                      "f1:Films:8 f2:Films:9");
    // Sets each group's count to its channels: Lead 4, News 3, Empty 0, Films 2. The expected
    // groups() strings and invariantFault start from these counts.
    QVERIFY(run(db(), QStringLiteral("UPDATE Grupa SET count = (SELECT COUNT(*) FROM Playlist "
                                     "WHERE Playlist.grupa = Grupa.grupa)")));
}

} // namespace

class TestOneRecord : public QObject {
    Q_OBJECT

private slots:
    // QTest runs init before every test function and every data row, so each starts from a new
    // program folder with the playlist fillPlaylist builds.
    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        QVERIFY(folder_->isValid());
        fillPlaylist();
    }
    // Destroying the folder after each run means no test sees another's rows.
    void cleanup() { folder_.reset(); }

    // numbers is each channel's "name:number" in playing order, groupRows the groups() string
    // afterwards, and groupsChanged whether a group row had to be added.
    void addChannelGoesToTheEndOfItsGroup_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QString>("groupRows");
        QTest::addColumn<bool>("groupsChanged");
        // The new channel takes 8, right after n3. f1 and f2 move up by one to 9 and 10, and News
        // counts 4.
        QTest::newRow("group with channels 5, 6, 7")
            << "News"
            << "l1:1 l2:2 l3:3 l4:4 n1:5 n2:6 n3:7 new:8 f1:9 f2:10"
            << "Lead:Live:4:1 News:Live:4:2 Empty:Live:0:3 Films:VOD:2:4" << false;
        // The group is matched without regard to letter case. The channel joins News, and no
        // second row is made.
        QTest::newRow("group typed in other letter case")
            << "nEWS"
            << "l1:1 l2:2 l3:3 l4:4 n1:5 n2:6 n3:7 new:8 f1:9 f2:10"
            << "Lead:Live:4:1 News:Live:4:2 Empty:Live:0:3 Films:VOD:2:4" << false;
        // An empty group still places its channel by its own position: Empty sits between News and
        // Films, so the new channel takes 8 and Films moves up.
        QTest::newRow("group without channels")
            << "Empty"
            << "l1:1 l2:2 l3:3 l4:4 n1:5 n2:6 n3:7 new:8 f1:9 f2:10"
            << "Lead:Live:4:1 News:Live:3:2 Empty:Live:1:3 Films:VOD:2:4" << false;
        // A typed name without a group row gets one, after the highest, of the channel's
        // kind; the channel is then numbered with the playlist, not left at 1.
        QTest::newRow("unknown group")
            << "Brand new"
            << "l1:1 l2:2 l3:3 l4:4 n1:5 n2:6 n3:7 f1:8 f2:9 new:10"
            << "Lead:Live:4:1 News:Live:3:2 Empty:Live:0:3 Films:VOD:2:4 Brand new:Radio:1:5"
            << true;
        // A leading U+FEFF is part of the name: News is another group.
        QTest::newRow("unknown group, News with a leading U+FEFF")
            << QStringLiteral(u"\uFEFFNews")
            << "l1:1 l2:2 l3:3 l4:4 n1:5 n2:6 n3:7 f1:8 f2:9 new:10"
            << QStringLiteral(u"Lead:Live:4:1 News:Live:3:2 Empty:Live:0:3 Films:VOD:2:4 "
                              u"\uFEFFNews:Radio:1:5")
            << true;
    }
    void addChannelGoesToTheEndOfItsGroup() {
        QFETCH(QString, group);
        QFETCH(QString, numbers);
        QFETCH(QString, groupRows);
        QFETCH(bool, groupsChanged);
        ChannelFields channel = fields(group, QStringLiteral("new"));
        // Only the rows that make a group use type Radio, so the new row's kind "Radio" shows it
        // is taken from the channel.
        if (groupsChanged)
            channel.type = QStringLiteral("Radio");
        const editing::RecordResult result = editing::addChannel(db(), channel);
        QVERIFY2(result.ok, qPrintable(result.error));
        // groupsChanged tells the caller whether the group list needs reloading. It is true only
        // when a row was added.
        QCOMPARE(result.groupsChanged, groupsChanged);
        QCOMPARE(result.rowid, channelRowid(db(), QStringLiteral("new")));
        QCOMPARE(channelNumbers(db()), numbers);
        QCOMPARE(groups(), groupRows);
        // An empty text from invariantFault means the numbers and counts are consistent after the
        // add.
        QCOMPARE(invariantFault(db()), QString());
        QCOMPARE(column(QStringLiteral("new"), "tvgid"), QStringLiteral("id.new"));
        // An empty typed parental code is stored as "0".
        QCOMPARE(column(QStringLiteral("new"), "parent_code"), QStringLiteral("0"));
    }

    void controlCharactersAreRefusedNamingTheField_data() {
        // The field is carried as an int, so RecordField needs no meta-type. That int also indexes
        // the members array in the test.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        const auto field = [](editing::RecordField f) { return int(f); };
        // Rows cover CR LF, tab, a line feed inside the link, DEL and NEL, the line separator
        // U+2028, and ESC. Each is refused as a control character. A line break inside an M3U
        // field would otherwise start a playlist line of its own.
        QTest::newRow("line break in the name")
            << field(editing::RecordField::Name) << QStringLiteral("Line\r\none");
        QTest::newRow("a tab in the name")
            << field(editing::RecordField::Name) << QStringLiteral("one\ttwo");
        QTest::newRow("an entry smuggled into the link")
            << field(editing::RecordField::Link)
            << QStringLiteral("http://x/a\n#EXTINF:-1,injected\nhttp://evil");
        QTest::newRow("DEL and NEL in the tvg-name")
            << field(editing::RecordField::TvgName) << QStringLiteral("\x7f\u0085tvg");
        QTest::newRow("line separator in the logo")
            << field(editing::RecordField::Logo) << QStringLiteral("http://l/\u2028x.png");
        QTest::newRow("escape in the group")
            << field(editing::RecordField::Group) << QStringLiteral("News\x1b");
    }
    void controlCharactersAreRefusedNamingTheField() {
        QFETCH(int, field);
        QFETCH(QString, text);
        // typedWith writes the text into the member whose index equals the RecordField value. This
        // holds only while the array order matches the enum's order.
        const auto typedWith = [&](ChannelFields channel) {
            QString* members[] = {&channel.group, &channel.name,      &channel.tvgname,
                                  &channel.tvgid, &channel.logo,      &channel.link,
                                  &channel.type,  &channel.parentCode};
            *members[field] = text;
            return channel;
        };
        const QString before = dump(db());
        const qint64 n1 = channelRowid(db(), QStringLiteral("n1"));
        // The same text is tried by adding a new channel and by saving the existing n1.
        QList<editing::RecordResult> results = {
            editing::addChannel(db(),
                                typedWith(fields(QStringLiteral("News"), QStringLiteral("x")))),
            editing::saveChannel(db(), n1, typedWith(*editing::readChannel(db(), n1)))};
        // Group names are also checked by addGroup and renameGroup, so those must refuse in the
        // same way.
        if (field == int(editing::RecordField::Group)) {
            results << editing::addGroup(db(), text, QStringLiteral("Live"))
                    << editing::renameGroup(db(), QStringLiteral("News"), text);
        }
        for (const editing::RecordResult& result : results) {
            QVERIFY(!result.ok);
            QCOMPARE(result.refused, RecordRefusal::ControlCharacter);
            // Each refusal must name the field that holds the character, so the dialog can point
            // at it.
            QCOMPARE(int(result.field), field);
        }
        // An unchanged dump shows that a refusal writes nothing, not even partly.
        QCOMPARE(dump(db()), before);
    }

    // Real playlists hold logos as data addresses of tens of kilobytes, and group names
    // may be as long; a dialog stores them whole.
    void longTextsAreStoredWhole() {
        // The trailing "ß==" makes the text non-ASCII at its end, so a cut by bytes instead of
        // characters would show.
        const QString logo = QStringLiteral("data:image/png;base64,") +
                             QString(100'000, QLatin1Char('A')) + QStringLiteral("ß==");
        const QString group = QStringLiteral("İstanbul ") + QString(40'000, QChar(0x0416));
        ChannelFields channel = fields(group, QStringLiteral("long"));
        channel.logo = logo;
        const editing::RecordResult added = editing::addChannel(db(), channel);
        QVERIFY2(added.ok, qPrintable(added.error));
        std::optional<ChannelFields> stored = editing::readChannel(db(), added.rowid);
        QVERIFY(stored);
        QCOMPARE(stored->logo, logo);
        QCOMPARE(stored->group, group);
        // The typed group did not exist, so it gets row number 5 after the highest, with one
        // channel, of the channel's kind Live.
        QVERIFY(groups().contains(group + QStringLiteral(":Live:1:5")));

        const QString longGroup = QString(100'000, QLatin1Char('g'));
        QVERIFY(editing::addGroup(db(), longGroup, QStringLiteral("VOD")).ok);
        // The added group gets number 6 after the row made above and has no channels.
        QVERIFY(groups().contains(longGroup + QStringLiteral(":VOD:0:6")));
        const QString renamed = longGroup + QStringLiteral("h");
        // The rename keeps the row's number 6 and its kind.
        QVERIFY(editing::renameGroup(db(), longGroup, renamed).ok);
        QVERIFY(groups().contains(renamed + QStringLiteral(":VOD:0:6")));
    }

    void textLongerThanAPlaylistLineIsRefused() {
        // Three bytes of UTF-8 each: the limit falls between these two lengths.
        const QChar threeBytes(0x0939);
        // By integer division, fits times 3 is at most kLongestLine and fits plus one times 3 is
        // more. So fits characters pass and one more is too long as UTF-8.
        const qsizetype fits = m3u::kLongestLine / 3;
        QCOMPARE(store::storableTextProblem(QString(fits, threeBytes)), store::TextProblem::None);
        const QString tooLong(fits + 1, threeBytes);
        QCOMPARE(store::storableTextProblem(tooLong), store::TextProblem::TooLong);
        ChannelFields channel = fields(QStringLiteral("News"), QStringLiteral("x"));
        channel.tvgid = tooLong;
        const QString before = dump(db());
        // The check names TvgId and writes nothing, the same as for control characters.
        const editing::RecordResult result = editing::addChannel(db(), channel);
        QCOMPARE(result.refused, RecordRefusal::TextTooLong);
        QCOMPARE(result.field, editing::RecordField::TvgId);
        QCOMPARE(dump(db()), before);
    }

    // A field the user did not touch is written back as it stands, whatever it holds:
    // a tab read from a playlist, a group name of 40,000 characters.
    void unchangedFieldsAreWrittenBackAsTheyStand() {
        const QString group = QStringLiteral("Sport\tHD ") + QString(40'000, QLatin1Char('s'));
        // The fixture helpers write straight into the tables without the dialog checks, so the row
        // can hold a tab and a U+0001.
        addGroup(db(), {group, QStringLiteral("Live"), 9, 1});
        addChannel(db(), {group,
                          QStringLiteral("Tab\tname"),
                          QStringLiteral("tvg\x01"),
                          {},
                          QString(40'000, QLatin1Char('L')),
                          QStringLiteral("http://x/t"),
                          10});
        const qint64 rowid = channelRowid(db(), QStringLiteral("Tab\tname"));
        std::optional<ChannelFields> loaded = editing::readChannel(db(), rowid);
        QVERIFY(loaded);
        const QString groupsBefore = groups();
        // Only tvgid is changed. The save is expected to pass because the untouched fields equal
        // what was loaded, even though they hold control characters.
        loaded->tvgid = QStringLiteral("changed.id");
        const editing::RecordResult saved = editing::saveChannel(db(), rowid, *loaded);
        QVERIFY2(saved.ok, qPrintable(saved.error));
        const std::optional<ChannelFields> after = editing::readChannel(db(), rowid);
        QCOMPARE(after->group, group);
        QCOMPARE(after->name, QStringLiteral("Tab\tname"));
        QCOMPARE(after->tvgname, QStringLiteral("tvg\x01"));
        QCOMPARE(after->logo, loaded->logo);
        QCOMPARE(after->tvgid, QStringLiteral("changed.id"));
        // The group did not change, so no group row or count moves.
        QCOMPARE(groups(), groupsBefore);
        // A name changed to hold a control character again is refused.
        loaded->name = QStringLiteral("Tab\tname 2");
        // Once the name differs from what was loaded, the control character check applies to it
        // again.
        QCOMPARE(editing::saveChannel(db(), rowid, *loaded).refused,
                 RecordRefusal::ControlCharacter);
        // Renaming a group to the name it has passes as well.
        QVERIFY(editing::renameGroup(db(), group, group).ok);
    }

    void parentalCodes_data() {
        // An empty stored column means the typed code is refused.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("empty means none") << ""
                                          << "0";
        QTest::newRow("none as the dialogs show it") << "0"
                                                     << "0";
        QTest::newRow("four digits") << "1234"
                                     << "1234";
        // Blanks around the code are trimmed and the leading zeros kept, so "0042" is stored as
        // text.
        QTest::newRow("blanks around") << " 0042 "
                                       << "0042";
        QTest::newRow("too short") << "123"
                                   << "";
        QTest::newRow("too long") << "12345"
                                  << "";
        QTest::newRow("a letter") << "12a4"
                                  << "";
        // Only the ASCII digits 0 to 9 count; Arabic-Indic digits are refused.
        QTest::newRow("other digits") << "١٢٣٤"
                                      << "";
    }
    void parentalCodes() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const QString before = dump(db());
        ChannelFields channel = fields(QStringLiteral("News"), QStringLiteral("coded"));
        channel.parentCode = typed;
        const editing::RecordResult added = editing::addChannel(db(), channel);
        // The save reuses the same fields under another name, so n1 is overwritten with them,
        // parental code included.
        channel.name = QStringLiteral("n1 edited");
        const editing::RecordResult saved =
            editing::saveChannel(db(), channelRowid(db(), QStringLiteral("n1")), channel);
        // Refused codes must stop both the add and the save, and leave the dump as it was.
        if (stored.isEmpty()) {
            QVERIFY(!added.ok && !saved.ok);
            QCOMPARE(added.refused, RecordRefusal::BadParentalCode);
            QCOMPARE(saved.refused, RecordRefusal::BadParentalCode);
            QCOMPARE(dump(db()), before);
        } else {
            QVERIFY(added.ok && saved.ok);
            QCOMPARE(column(QStringLiteral("coded"), "parent_code"), stored);
            QCOMPARE(column(QStringLiteral("n1 edited"), "parent_code"), stored);
        }
    }

    // An import keeps parent-code="0123" as 123: a dialog that loaded that code and saves
    // it back unchanged must not be refused, while the same text typed for another channel
    // is.
    void loadedCodeSavedBackUnchanged_data() {
        // Codes that typing would refuse are written straight into n1's row.
        QTest::addColumn<QString>("storedCode");
        QTest::newRow("leading zero lost") << "123";
        QTest::newRow("longer") << "12345";
        QTest::newRow("not digits") << "12a4";
    }
    void loadedCodeSavedBackUnchanged() {
        QFETCH(QString, storedCode);
        QSqlQuery q(db());
        // The SQL writes the code without the dialog checks, as an import would.
        q.prepare(QStringLiteral("UPDATE Playlist SET parent_code = ? WHERE name = 'n1'"));
        q.addBindValue(storedCode);
        QVERIFY(q.exec());
        const qint64 rowid = channelRowid(db(), QStringLiteral("n1"));
        ChannelFields loaded = *editing::readChannel(db(), rowid);
        loaded.name = QStringLiteral("n1 renamed");
        const editing::RecordResult saved = editing::saveChannel(db(), rowid, loaded);
        QVERIFY2(saved.ok, qPrintable(saved.error));
        // The code equals what readChannel loaded, so the save keeps it as stored even though it
        // breaks the four-digit rule.
        QCOMPARE(column(QStringLiteral("n1 renamed"), "parent_code"), storedCode);

        const qint64 other = channelRowid(db(), QStringLiteral("n2"));
        ChannelFields typed = *editing::readChannel(db(), other);
        typed.parentCode = storedCode;
        // The same text typed into n2's dialog differs from n2's stored "0" and is refused. The
        // exception is tied to the row's own stored code.
        QCOMPARE(editing::saveChannel(db(), other, typed).refused, RecordRefusal::BadParentalCode);
    }

    void saveWritesExactlyTheLoadedRow() {
        // A channel of another group holding the same number: a save by number alone
        // would overwrite it.
        addGroups(db(), "Twin:5");
        // Twin gets number 5 and twin channel number 6, the same as n2.
        addChannels(db(), "twin:Twin:6");
        const qint64 rowid = channelRowid(db(), QStringLiteral("n2"));
        std::optional<ChannelFields> loaded = editing::readChannel(db(), rowid);
        QVERIFY(loaded);
        QCOMPARE(loaded->group, QStringLiteral("News"));
        QCOMPARE(loaded->name, QStringLiteral("n2"));
        loaded->name = QStringLiteral("n2 renamed");
        // The save targets n2 by rowid, so twin, which holds the same number, keeps its name and
        // group.
        const editing::RecordResult result = editing::saveChannel(db(), rowid, *loaded);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.rowid, rowid);
        QCOMPARE(channelNumbers(db()),
                 QStringLiteral("l1:1 l2:2 l3:3 l4:4 n1:5 n2 renamed:6 twin:6 n3:7 f1:8 f2:9"));
        QCOMPARE(column(QStringLiteral("twin"), "grupa"), QStringLiteral("Twin"));

        // A row that is gone, or none loaded: nothing is written.
        const QString before = dump(db());
        QVERIFY(!editing::readChannel(db(), 9999));
        // A rowid with no row, or 0 for nothing loaded, gives ok with rowid 0 and no writes.
        // Saving nothing is not a failure.
        for (qint64 missing : {qint64(9999), qint64(0)}) {
            const editing::RecordResult none = editing::saveChannel(db(), missing, *loaded);
            QVERIFY(none.ok);
            QCOMPARE(none.rowid, 0);
            QCOMPARE(dump(db()), before);
        }
    }

    void changedGroupMovesTheChannelToTheEnd_data() {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QString>("groupRows");
        // n1 leaves News, the channels after it close up by one, and n1 lands at the end of Films
        // as 9. Films takes n1's kind Live.
        QTest::newRow("to a later group")
            << "n1"
            << "Films"
            << "l1:1 l2:2 l3:3 l4:4 n2:5 n3:6 f1:7 f2:8 n1:9"
            // The new group takes its channels' kind, as every move to a group does.
            << "Lead:Live:4:1 News:Live:2:2 Empty:Live:0:3 Films:Live:3:4";
        // f1 goes to the end of Lead as 5, and News' channels each move down one to 6 to 8.
        QTest::newRow("to an earlier group")
            << "f1"
            << "Lead"
            << "l1:1 l2:2 l3:3 l4:4 f1:5 n1:6 n2:7 n3:8 f2:9"
            << "Lead:Live:5:1 News:Live:3:2 Empty:Live:0:3 Films:VOD:1:4";
        // n3 is News' last channel and Empty sits right after News, so every number stays. Only
        // the counts move.
        QTest::newRow("to an empty group")
            << "n3"
            << "Empty"
            << "l1:1 l2:2 l3:3 l4:4 n1:5 n2:6 n3:7 f1:8 f2:9"
            << "Lead:Live:4:1 News:Live:2:2 Empty:Live:1:3 Films:VOD:2:4";
        // The group left without channels is recounted to 0 and keeps its row.
        QTest::newRow("emptying the old group")
            << "f1"
            << "News"
            << "l1:1 l2:2 l3:3 l4:4 n1:5 n2:6 n3:7 f1:8 f2:9"
            << "Lead:Live:4:1 News:Live:4:2 Empty:Live:0:3 Films:VOD:1:4";
        // Later is made as row 5 of l1's kind. l1 takes the last number, 9, and the others close
        // up from 1.
        QTest::newRow("to a typed new group")
            << "l1"
            << "Later"
            << "l2:1 l3:2 l4:3 n1:4 n2:5 n3:6 f1:7 f2:8 l1:9"
            << "Lead:Live:3:1 News:Live:3:2 Empty:Live:0:3 Films:VOD:2:4 Later:Live:1:5";
        QTest::newRow("to a typed new group, News with a leading U+FEFF")
            << "l1" << QStringLiteral(u"\uFEFFNews")
            << "l2:1 l3:2 l4:3 n1:4 n2:5 n3:6 f1:7 f2:8 l1:9"
            << QStringLiteral(u"Lead:Live:3:1 News:Live:3:2 Empty:Live:0:3 Films:VOD:2:4 "
                              u"\uFEFFNews:Live:1:5");
    }
    void changedGroupMovesTheChannelToTheEnd() {
        QFETCH(QString, channel);
        QFETCH(QString, group);
        QFETCH(QString, numbers);
        QFETCH(QString, groupRows);
        const qint64 rowid = channelRowid(db(), channel);
        ChannelFields edited = *editing::readChannel(db(), rowid);
        edited.group = group;
        const editing::RecordResult result = editing::saveChannel(db(), rowid, edited);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(channelNumbers(db()), numbers);
        QCOMPARE(groups(), groupRows);
        QCOMPARE(invariantFault(db()), QString());
        // The channel's group column holds the name as it was typed.
        QCOMPARE(column(channel, "grupa"), group);
    }

    // Films is held by a VOD row and a Live row: an added or regrouped channel counts on
    // both, so neither row shows a stale count.
    void nameHeldByTwoRowsCountsOnBoth_data() {
        QTest::addColumn<bool>("add");
        QTest::newRow("Add channel") << true;
        QTest::newRow("Edit channel's change of group") << false;
    }
    void nameHeldByTwoRowsCountsOnBoth() {
        QFETCH(bool, add);
        // A second row, "films", differs from Films only in letter case. Its count is preset to 2,
        // what counting Films' channels for it gives, so only the change made here shows.
        addGroups(db(), "films:5:Live");
        QVERIFY(run(db(), QStringLiteral("UPDATE Grupa SET count = 2 WHERE grupa = 'films'")));
        editing::RecordResult result;
        if (add) {
            result =
                editing::addChannel(db(), fields(QStringLiteral("Films"), QStringLiteral("new")));
        } else {
            const qint64 rowid = channelRowid(db(), QStringLiteral("n1"));
            ChannelFields edited = *editing::readChannel(db(), rowid);
            edited.group = QStringLiteral("films");
            result = editing::saveChannel(db(), rowid, edited);
        }
        QVERIFY2(result.ok, qPrintable(result.error));
        // section(' ', 3) drops the Lead, News and Empty entries. Both rows must show 3: Films'
        // two channels plus the one added or moved.
        QCOMPARE(groups().section(QLatin1Char(' '), 3),
                 QStringLiteral("Films:VOD:3:4 films:Live:3:5"));
        QCOMPARE(invariantFault(db()), QString());
    }

    void emptiedGroupIsRecountedToZero() {
        const qint64 rowid = channelRowid(db(), QStringLiteral("f1"));
        ChannelFields edited = *editing::readChannel(db(), rowid);
        edited.group = QStringLiteral("News");
        // Moving both of Films' channels one by one leaves Films with none.
        QVERIFY(editing::saveChannel(db(), rowid, edited).ok);
        const qint64 second = channelRowid(db(), QStringLiteral("f2"));
        edited = *editing::readChannel(db(), second);
        edited.group = QStringLiteral("News");
        QVERIFY(editing::saveChannel(db(), second, edited).ok);
        // Films is recounted to 0 and keeps its row and its VOD kind, and News counts 5.
        QCOMPARE(groups(),
                 QStringLiteral("Lead:Live:4:1 News:Live:5:2 Empty:Live:0:3 Films:VOD:0:4"));
        QCOMPARE(invariantFault(db()), QString());
    }

    void addGroupNumbersAfterTheHighest() {
        // Numbers 1, 2, 3, 4 with one removed: the count of rows plus 1 would repeat 4.
        QVERIFY(run(db(), QStringLiteral("DELETE FROM Grupa WHERE grupa='Empty'")));
        const editing::RecordResult result =
            editing::addGroup(db(), QStringLiteral("Radio one"), QStringLiteral("Radio"));
        QVERIFY2(result.ok, qPrintable(result.error));
        // Adding a group changes the list, so groupsChanged is true.
        QVERIFY(result.groupsChanged);
        QCOMPARE(groups(),
                 QStringLiteral("Lead:Live:4:1 News:Live:3:2 Films:VOD:2:4 Radio one:Radio:0:5"));
    }

    void groupNamesRefused_data() {
        // Each case runs for both addGroup and renameGroup of News. The refusal is compared as an
        // int.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("refusal");
        const int empty = int(RecordRefusal::EmptyGroupName);
        const int taken = int(RecordRefusal::GroupNameTaken);
        for (const char* operation : {"add", "rename"}) {
            auto row = [operation](const char* what, const QString& name, int refusal) {
                QTest::addRow("%s: %s", operation, what)
                    << QString::fromLatin1(operation) << name << refusal;
            };
            row("empty", QString(), empty);
            // "\r\n" is refused as a control character, not trimmed to an empty name.
            row("only a line break", QStringLiteral("\r\n"), int(RecordRefusal::ControlCharacter));
            row("another group's name", QStringLiteral("Films"), taken);
            // Names taken are found without regard to letter case.
            row("another group's name, other case", QStringLiteral("fILMS"), taken);
        }
    }
    void groupNamesRefused() {
        QFETCH(QString, operation);
        QFETCH(QString, name);
        QFETCH(int, refusal);
        const QString before = dump(db());
        const editing::RecordResult result =
            operation == QLatin1String("add")
                ? editing::addGroup(db(), name, QStringLiteral("Live"))
                : editing::renameGroup(db(), QStringLiteral("News"), name);
        QVERIFY(!result.ok);
        QCOMPARE(int(result.refused), refusal);
        // A refused name leaves the dump unchanged.
        QCOMPARE(dump(db()), before);
    }

    void nonAsciiNamesTakenByTheStoresCaseRule() {
        addGroups(db(), "Češka:5");
        // The taken check covers non-ASCII letters too: "ČEŠKA" and "češka" both match "Češka".
        QCOMPARE(editing::addGroup(db(), QStringLiteral("ČEŠKA"), QStringLiteral("Live")).refused,
                 RecordRefusal::GroupNameTaken);
        QCOMPARE(
            editing::renameGroup(db(), QStringLiteral("News"), QStringLiteral("češka")).refused,
            RecordRefusal::GroupNameTaken);
    }

    // A leading U+FEFF is part of a name: such a group is not News, takes its own name and
    // is renamed alone.
    void aLeadingByteOrderMarkMakesAnotherName() {
        const QString marked = QStringLiteral(u"\uFEFFNews");
        const QString renamed = QStringLiteral(u"\uFEFFWorld");
        const editing::RecordResult added = editing::addGroup(db(), marked, QStringLiteral("Live"));
        QVERIFY2(added.ok, qPrintable(added.error));
        QVERIFY(editing::addChannel(db(), fields(marked, QStringLiteral("m1"))).ok);
        // Upper-casing the marked name still keeps the U+FEFF, and the result is taken by the
        // marked group, not by News.
        QCOMPARE(editing::renameGroup(db(), QStringLiteral("News"), marked.toUpper()).refused,
                 RecordRefusal::GroupNameTaken);
        // Only the marked group and its channel m1 are renamed. News and n1 keep their name.
        const editing::RecordResult result = editing::renameGroup(db(), marked, renamed);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(groups(), QStringLiteral(u"Lead:Live:4:1 News:Live:3:2 Empty:Live:0:3 "
                                          u"Films:VOD:2:4 \uFEFFWorld:Live:1:5"));
        QCOMPARE(column(QStringLiteral("m1"), "grupa"), renamed);
        QCOMPARE(column(QStringLiteral("n1"), "grupa"), QStringLiteral("News"));
    }

    // Typed names keep no character the store would hand back otherwise: U+FFFE, U+FFFF and
    // a lone surrogate are stored as the U+FFFD the windows show, so the group is found by
    // what they show and by what was typed, with its channels, and News stays alone.
    void typedNamesAreStoredAsTheyAreShown_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("retyped"); // another spelling of the same name
        QTest::addColumn<QString>("renamed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("renamedShown");
        QTest::newRow("U+FFFE") << QStringLiteral(u"\uFFFENews") << QStringLiteral(u"\uFFFDnews")
                                << QStringLiteral(u"W\uFFFEorld") << QStringLiteral(u"\uFFFDNews")
                                << QStringLiteral(u"W\uFFFDorld");
        QTest::newRow("U+FFFF") << QStringLiteral(u"News\uFFFF") << QStringLiteral(u"NEWS\uFFFE")
                                << QStringLiteral(u"\uFFFFWorld") << QStringLiteral(u"News\uFFFD")
                                << QStringLiteral(u"\uFFFDWorld");
        QTest::newRow("lone surrogate")
            << QString(QChar(0xD83D)) + "News" << QStringLiteral(u"\uFFFDNEWS")
            << "World" + QString(QChar(0xDCFA)) << QStringLiteral(u"\uFFFDNews")
            << QStringLiteral(u"World\uFFFD");
    }
    void typedNamesAreStoredAsTheyAreShown() {
        QFETCH(QString, typed);
        QFETCH(QString, retyped);
        QFETCH(QString, renamed);
        QFETCH(QString, shown);
        QFETCH(QString, renamedShown);
        // The group is added under the typed spelling and must come out with U+FFFD in place of
        // the character.
        const editing::RecordResult added = editing::addGroup(db(), typed, QStringLiteral("Live"));
        QVERIFY2(added.ok, qPrintable(added.error));
        QVERIFY(editing::addChannel(db(), fields(typed, QStringLiteral("m1"))).ok);
        // m2 uses the retyped spelling, a different case or U+FFFD typed directly. It must land in
        // the same group, so that group counts 2.
        QVERIFY(editing::addChannel(db(), fields(retyped, QStringLiteral("m2"))).ok);
        QCOMPARE(editing::addGroup(db(), retyped, QStringLiteral("Live")).refused,
                 RecordRefusal::GroupNameTaken);
        QCOMPARE(groups(), QStringLiteral("Lead:Live:4:1 News:Live:3:2 Empty:Live:0:3 "
                                          "Films:VOD:2:4 %1:Live:2:5")
                               .arg(shown));
        // The channel's group column holds the shown spelling, not what was typed.
        QCOMPARE(column(QStringLiteral("m2"), "grupa"), shown);

        // The rename is asked by the shown name. Both channels follow, and News' n1 stays.
        const editing::RecordResult result = editing::renameGroup(db(), shown, renamed);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(groups(), QStringLiteral("Lead:Live:4:1 News:Live:3:2 Empty:Live:0:3 "
                                          "Films:VOD:2:4 %1:Live:2:5")
                               .arg(renamedShown));
        for (const char* channel : {"m1", "m2"})
            QCOMPARE(column(QString::fromLatin1(channel), "grupa"), renamedShown);
        QCOMPARE(column(QStringLiteral("n1"), "grupa"), QStringLiteral("News"));

        // Deleted by the name it was typed with, it leaves no channel behind.
        const editing::Session session(db());
        // groupRowid is given the typed name, with its U+FFFE, U+FFFF or lone surrogate. It must
        // find the row stored with U+FFFD, and the delete must remove m1 and m2.
        QVERIFY(session.deleteGroups({groupRowid(db(), renamed)}).ok);
        QCOMPARE(column(QStringLiteral("m1"), "grupa"), QStringLiteral("<none>"));
        QCOMPARE(groups(), QStringLiteral("Lead:Live:4:1 News:Live:3:2 Empty:Live:0:3 "
                                          "Films:VOD:2:4"));
        QCOMPARE(invariantFault(db()), QString());
    }

    void renameGroupRenamesEveryRowAndItsChannels() {
        // A title held by a Live and a VOD row, as the import makes for a mixed group.
        addGroups(db(), "news:5:VOD");
        // news is a second row of kind VOD for the same title, holding v1 as number 10.
        addChannels(db(), "v1:news:10");
        const editing::RecordResult result =
            editing::renameGroup(db(), QStringLiteral("News"), QStringLiteral("World"));
        QVERIFY2(result.ok, qPrintable(result.error));
        QVERIFY(result.groupsChanged);
        QCOMPARE(groups(), QStringLiteral("Lead:Live:4:1 World:Live:3:2 Empty:Live:0:3 "
                                          "Films:VOD:2:4 World:VOD:0:5"));
        QCOMPARE(channelNumbers(db()),
                 QStringLiteral("l1:1 l2:2 l3:3 l4:4 n1:5 n2:6 n3:7 f1:8 f2:9 v1:10"));
        for (const char* channel : {"n1", "n2", "n3", "v1"})
            QCOMPARE(column(QString::fromLatin1(channel), "grupa"), QStringLiteral("World"));
        QCOMPARE(column(QStringLiteral("f1"), "grupa"), QStringLiteral("Films"));

        // A change of letter case only is the same group, so it is allowed.
        QVERIFY(editing::renameGroup(db(), QStringLiteral("world"), QStringLiteral("WORLD")).ok);
        QCOMPARE(column(QStringLiteral("n1"), "grupa"), QStringLiteral("WORLD"));

        // A group that is no longer there.
        const editing::RecordResult gone =
            editing::renameGroup(db(), QStringLiteral("Nowhere"), QStringLiteral("X"));
        QVERIFY(!gone.ok);
        // A missing group fails with no refusal, so the caller can tell it apart from a rejected
        // name.
        QCOMPARE(gone.refused, RecordRefusal::None);
    }

    void failureHalfWayChangesNothing_data() {
        // trigger is the SQLite trigger timing that aborts, and operation indexes the operations
        // array.
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<int>("operation");
        // The group Brand new is made first, and the renumbering of channels then fails. The dump
        // check shows the group insert is undone too.
        QTest::newRow("add channel to a new group, then the renumbering")
            << "BEFORE UPDATE OF broj ON Playlist" << 0;
        QTest::newRow("add channel, then the recount") << "BEFORE UPDATE OF count ON Grupa" << 0;
        QTest::newRow("save with a new group, then the renumbering")
            << "BEFORE UPDATE OF broj ON Playlist" << 1;
        QTest::newRow("save with a new group, then the recount")
            << "BEFORE UPDATE OF count ON Grupa" << 1;
        QTest::newRow("rename group, then its channels")
            << "BEFORE UPDATE OF grupa ON Playlist" << 2;
        QTest::newRow("add group") << "BEFORE INSERT ON Grupa" << 3;
    }
    void failureHalfWayChangesNothing() {
        QFETCH(QString, trigger);
        QFETCH(int, operation);
        // RAISE(ABORT) fails the statement that fires the trigger, with the message "injected
        // failure".
        QVERIFY(run(db(), QStringLiteral("CREATE TRIGGER fail_here %1 BEGIN SELECT RAISE(ABORT, "
                                         "'injected failure'); END")
                              .arg(trigger)));
        const QString before = dump(db());
        ChannelFields channel = fields(QStringLiteral("Brand new"), QStringLiteral("new"));
        // Index 0 adds a channel, 1 saves n1, 2 renames News and 3 adds a group. The data rows
        // rely on this order.
        const std::function<editing::RecordResult()> operations[] = {
            [&] { return editing::addChannel(db(), channel); },
            [&] {
                const qint64 rowid = channelRowid(db(), QStringLiteral("n1"));
                return editing::saveChannel(db(), rowid, channel);
            },
            [&] { return editing::renameGroup(db(), QStringLiteral("News"), QStringLiteral("W")); },
            [&] { return editing::addGroup(db(), QStringLiteral("G"), QStringLiteral("Live")); },
        };
        const editing::RecordResult result = operations[operation]();
        QVERIFY(!result.ok);
        // The database's message must reach the result's error text.
        QVERIFY2(result.error.contains(QStringLiteral("injected failure")),
                 qPrintable(result.error));
        QCOMPARE(result.refused, RecordRefusal::None);
        // An equal dump shows the steps done before the failing one were rolled back as well.
        QCOMPARE(dump(db()), before);
    }

private:
    // Owned here so that init can make a new folder and cleanup can destroy it for each run.
    std::unique_ptr<TempProgramFolder> folder_;
};

// Builds main with a QCoreApplication and runs each private slot, with init and cleanup around
// every data row.
QTEST_GUILESS_MAIN(TestOneRecord)
#include "test_one_record.moc"
