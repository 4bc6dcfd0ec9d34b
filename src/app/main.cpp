#include "main_window/glavna.h"

#include "store/database.h"
#include "store/program_folder.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kalvento"));
    QApplication::setApplicationVersion(QStringLiteral(KALVENTO_VERSION));

    Glavna window;
    try {
        window.Load();
    } catch (const store::DatabaseError& error) {
        QMessageBox::critical(
            nullptr, QStringLiteral(KALVENTO_TITLE),
            QStringLiteral("The playlist database cannot be opened.\n\n"
                           "File: %1\nFolder: %2\n\n%3")
                .arg(QStringLiteral("data.mdb"), store::ProgramFolder::path(), error.reason));
        return 1;
    }
    window.show();
    return app.exec();
}
