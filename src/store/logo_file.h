#pragma once

#include <QSqlDatabase>
#include <QString>

namespace store {

// logo.mdb of the program folder (the logo archive and the shipped EPG list), opened for
// one command on a connection of its own and closed when the object goes. A command never
// replaces the connection a logo window works through, and a missing or damaged file is
// an error the command reports, not an exception.
class LogoFile {
public:
    LogoFile();
    ~LogoFile();
    LogoFile(const LogoFile&) = delete;
    LogoFile& operator=(const LogoFile&) = delete;

    bool isOpen() const { return error_.isEmpty(); }
    QSqlDatabase database() const;
    // Why the file could not be opened: the file's path and the engine's reason.
    const QString& error() const { return error_; }

private:
    QString connection_;
    QString error_;
};

} // namespace store
