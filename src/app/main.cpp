#include "store/compaction.h"
#include "store/database.h"
#include "store/program_folder.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kalvento"));
    QApplication::setApplicationVersion(QStringLiteral(KALVENTO_VERSION));

    try {
        Funkcije::Open_Database();
    } catch (const store::DatabaseError& error) {
        QMessageBox::critical(nullptr, QStringLiteral(KALVENTO_TITLE),
                              QStringLiteral("The playlist database cannot be opened.\n\n"
                                             "File: %1\nFolder: %2\n\n%3")
                                  .arg(QStringLiteral("data.mdb"), store::ProgramFolder::path(),
                                       error.reason));
        return 1;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral(KALVENTO_TITLE "        ") + QStringLiteral("   Version ") +
                          QStringLiteral(KALVENTO_VERSION));
    window.resize(1000, 700);
    window.show();
    const int result = app.exec();
    store::Compact_Database();
    return result;
}
