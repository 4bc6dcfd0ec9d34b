#include "store/logo_file.h"

#include "store/database.h"
#include "store/program_folder.h"
#include "store/text_mending.h"

#include <atomic>

namespace store {

LogoFile::LogoFile() {
    static std::atomic<int> opened{0};
    connection_ = QStringLiteral("Logo_Command_%1").arg(++opened);
    try {
        openConnection(ProgramFolder::file(QStringLiteral("logo.mdb")), connection_);
        // A file that cannot be mended now keeps its texts as they were (as an older
        // version left them) and is tried again by the next command.
        mendLogoStoreTexts(database());
    } catch (const DatabaseError& failure) {
        error_ = QStringLiteral("%1: %2").arg(failure.file, failure.reason);
    }
}

LogoFile::~LogoFile() {
    closeConnection(connection_);
}

QSqlDatabase LogoFile::database() const {
    return QSqlDatabase::database(connection_, false);
}

} // namespace store
