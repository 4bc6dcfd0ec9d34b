#pragma once

#include "fuzz_application.h"
#include "fuzz_check.h"
#include "store/database.h"
#include "support/temp_program_folder.h"

#include <QSqlQuery>

namespace fuzzing {

// The application and a temporary program folder for the whole run, made once and never
// destroyed (see fuzz_application.h). Each input is a load and a commit: waiting for the
// disk on each would cost most of the run, and no rule checked depends on it.
inline testing_support::TempProgramFolder& startProgramFolder(char* programName) {
    startApplication(programName);
    static auto* folder = new testing_support::TempProgramFolder();
    require(folder->isValid(), "the program folder can be made",
            testing_support::TempProgramFolder::pristineFolder());
    removeAtExit(folder->path());
    QSqlQuery(Funkcije::Main_Database()).exec(QStringLiteral("PRAGMA synchronous=OFF"));
    return *folder;
}

} // namespace fuzzing
