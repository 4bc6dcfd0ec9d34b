/*
 * Declares the command tests as private slots. QtTest runs init before each test and cleanup after
 * it, and each _data slot supplies the rows for the test of the same name.
 */
#pragma once

#include "export/formats.h"
#include "support/temp_program_folder.h"

#include <QObject>

/* Needed so Format can be a QTest data column and be read back with QFETCH. */
Q_DECLARE_METATYPE(exports::Format)

class TestExportCommands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dialogIsSetUpPerFormat_data();
    void dialogIsSetUpPerFormat();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void saveWritesFileAndReportsDone();
    void exportWritesFileAndReportsDone_data();
    void exportWritesFileAndReportsDone();
    void overwriteAnsweredNoLeavesFileUntouched_data();
    void overwriteAnsweredNoLeavesFileUntouched();
    void overwriteAnsweredYesReplacesFile();
    void failedWriteKeepsOldFileAndIsReported_data();
    void failedWriteKeepsOldFileAndIsReported();
    void missingFolderIsReported();
    void emptyGroupGridRunsOnlyTheAlwaysCommands_data();
    void emptyGroupGridRunsOnlyTheAlwaysCommands();
    void exportTextsComeFromSettings();

private:
    /* Owned by the test object: created in init for each test and deleted in cleanup. */
    testing_support::TempProgramFolder* folder_ = nullptr;
};
