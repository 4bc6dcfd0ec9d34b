// A second process on a program folder, as a second editor would be: it takes the folder's
// lock (when it can) and keeps data.mdb open until its input ends. Tests drive it line by
// line on its input and read one answer line per command:
//   write <name>  adds a group row; answers "written" or "failed <reason>"
//   spill         changes every channel in a transaction too big for the page cache, so
//                 the file itself is half changed; answers "spilled" and waits (to be
//                 killed, leaving a hot journal)
// At start it answers "ready", or "locked-out" and ends, as an editor would, when another
// process holds the lock.
#include "store/database.h"
#include "store/program_folder.h"
#include "store/program_folder_lock.h"
#include "store/sql.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <iostream>
#include <string>

namespace {

void answer(const std::string& text) {
    std::cout << text << std::endl;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    store::ProgramFolder::setPath(QString::fromLocal8Bit(argv[1]));
    store::ProgramFolderLock lock;
    if (lock.tryLock() == store::ProgramFolderLock::Result::HeldByAnother) {
        answer("locked-out");
        return 3;
    }
    Funkcije::Open_Database();
    const QSqlDatabase db = Funkcije::Main_Database();
    answer("ready");

    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.rfind("write ", 0) == 0) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("INSERT INTO Grupa (grupa) VALUES (?)"));
            query.addBindValue(QString::fromStdString(line.substr(6)));
            answer(query.exec() ? "written" : "failed " + query.lastError().text().toStdString());
        } else if (line == "spill") {
            store::execute(db, QStringLiteral("PRAGMA cache_size=2"));
            store::execute(db, QStringLiteral("BEGIN"));
            store::execute(db, QStringLiteral("UPDATE Playlist SET name = name || ' changed'"));
            answer("spilled");
        } else {
            answer("unknown");
        }
    }
    return 0;
}
