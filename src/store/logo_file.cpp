#include "store/logo_file.h"

#include "store/database.h"
#include "store/program_folder.h"

#include <atomic>

namespace store {

LogoFile::LogoFile() {
    static std::atomic<int> opened{0};
    connection_ = QStringLiteral("Logo_Command_%1").arg(++opened);
    try {
        openConnection(ProgramFolder::file(QStringLiteral("logo.mdb")), connection_);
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
