#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testing_support {

// A fresh program folder for one test or benchmark: the shipped databases, settings and
// language files (never the build's working copies, which the editor may have changed)
// copied into a temporary folder, which the program is pointed at. Removed again when
// the object goes.
class TempProgramFolder {
public:
    // With `open` the main database is opened on it as Main_Database.
    explicit TempProgramFolder(bool open = true);
    ~TempProgramFolder();

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    bool isValid() const { return valid_; }

    // The folder holding the shipped files the build made.
    static QString pristineFolder();
    // A file of tests/ (fixtures).
    static QString testData(const QString& relative);

private:
    QTemporaryDir dir_;
    bool valid_ = false;
};

} // namespace testing_support
