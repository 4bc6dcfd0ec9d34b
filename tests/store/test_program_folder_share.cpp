// The per-user folder of an installed editor, filled from the installed share folder: what
// it lacks is copied; after an upgrade the language files follow the installed ones, while
// the user's databases and Settings.ini stay exactly as they were.
#include "store/program_folder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns true only if the file opened and every byte was written. WriteOnly truncates an existing
// file, so each call replaces its content.
bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as "<missing>", so the comparison fails instead of comparing
// against empty bytes.
QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestProgramFolderShare : public QObject {
    Q_OBJECT
private slots:
    // The share holds the new version's files and the user folder holds the old ones. After
    // filling, every file is checked byte for byte.
    void upgradeBringsNewTextsAndKeepsTheUsersData() {
        QTemporaryDir share;
        QTemporaryDir user;
        QVERIFY(share.isValid() && user.isValid());
        const auto shared = [&](const char* name) { return share.filePath(name); };
        const auto own = [&](const char* name) { return user.filePath(name); };
        // What the new version installs.
        const QByteArray english = "[Main]\n1=Open\n258=Copy to group\n400=New text\n";
        const QByteArray german = "[Main]\n1=Öffnen\n258=In Gruppe kopieren\n";
        QVERIFY(write(shared("English.lng"), english));
        QVERIFY(write(shared("Germany.lng"), german));
        // Turkish exists only in the share, so it must be copied in with its non-ASCII bytes
        // intact.
        QVERIFY(write(shared("Turkish.lng"), "[Main]\n1=Aç İ\n"));
        // The shipped Settings.ini names no language, while the user's names Germany.lng. The
        // user's file must be kept.
        QVERIFY(write(shared("Settings.ini"), "[Language]\n1=\n"));
        QVERIFY(write(shared("data.mdb"), "empty store"));
        QVERIFY(write(shared("logo.mdb"), "empty logos"));
        // What the user folder holds from the old version.
        QVERIFY(write(own("English.lng"), "[Main]\n1=Open\n"));
        QVERIFY(write(own("Germany.lng"), german));
        QVERIFY(write(own("Settings.ini"), "[Language]\n1=Germany.lng\n"));
        QVERIFY(write(own("data.mdb"), "the user's playlist"));
        QVERIFY(write(own("logo.mdb"), "the user's logos"));
        // 7.m3u exists only in the user folder and must be left as it is.
        QVERIFY(write(own("7.m3u"), "#EXTM3U\n"));

        // The share path comes first and the user folder second.
        store::ProgramFolder::fillFromShare(share.path(), user.path());

        QCOMPARE(read(own("English.lng")), english);
        QCOMPARE(read(own("Germany.lng")), german);
        QCOMPARE(read(own("Turkish.lng")), QByteArray("[Main]\n1=Aç İ\n"));
        QCOMPARE(read(own("Settings.ini")), QByteArray("[Language]\n1=Germany.lng\n"));
        QCOMPARE(read(own("data.mdb")), QByteArray("the user's playlist"));
        QCOMPARE(read(own("logo.mdb")), QByteArray("the user's logos"));
        QCOMPARE(read(own("7.m3u")), QByteArray("#EXTM3U\n"));
        // The replaced language file must grant no read or write permission to the group or to
        // others.
        QCOMPARE(QFile::permissions(own("English.lng")) &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
    }

    // A first start: everything shipped is copied.
    void firstStartCopiesEverything() {
        // Here the user folder starts empty, so each shipped file, databases and Settings.ini
        // included, must arrive with exactly its shipped bytes.
        QTemporaryDir share;
        QTemporaryDir user;
        QVERIFY(share.isValid() && user.isValid());
        for (const char* name : {"English.lng", "Settings.ini", "data.mdb", "logo.mdb"})
            QVERIFY(write(share.filePath(name), QByteArray(name) + " shipped"));
        store::ProgramFolder::fillFromShare(share.path(), user.path());
        for (const char* name : {"English.lng", "Settings.ini", "data.mdb", "logo.mdb"})
            QCOMPARE(read(user.filePath(name)), QByteArray(name) + " shipped");
    }
};

QTEST_MAIN(TestProgramFolderShare)
#include "test_program_folder_share.moc"
