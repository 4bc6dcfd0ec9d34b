/*
 * Declares the Qt Test class for the export format checks. Qt Test runs init before each test slot
 * and cleanup after it, and each *_data slot feeds rows to the slot of the same name. The tests
 * reach the store through db() and a temporary program folder held in folder_.
 */
#pragma once

// The test class sits in a header of its own so that moc never reads the expected file
// lines, whose raw strings it cannot parse.

#include "export/formats.h"
#include "store/database.h"
#include "support/temp_program_folder.h"

#include <QObject>
#include <QSqlDatabase>

// Registers exports::Format with Qt's meta-type system, so the _data slots can put it in a test
// column and QFETCH can read it back.
Q_DECLARE_METATYPE(exports::Format)

class TestExportFormats : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void twoChannelsInEachFormat_data();
    void twoChannelsInEachFormat();
    void emptyStoreWritesFixedLinesOnly_data();
    void emptyStoreWritesFixedLinesOnly();
    void m3uHeader_data();
    void m3uHeader();
    void m3uParentCode_data();
    void m3uParentCode();
    void groupsAndChannelsInNumberOrder();
    void channelsOfMissingGroupsAreLeftOut();
    void sharedGroupNameWritesEachChannelOnce_data();
    void sharedGroupNameWritesEachChannelOnce();
    void runningNumberCountsAcrossGroups();
    void lineBreaksInValuesNeverSplitALine_data();
    void lineBreaksInValuesNeverSplitALine();
    void valuesWrittenAsStored();
    void cdataEndMarkerIsSplit();
    void nonLatinNamesAreUtf8WithoutBom();
    void otherTablePairs();
    void unreadableStoreFails();
    void fullDiskStopsAtTheFirstFailedWrite_data();
    void fullDiskStopsAtTheFirstFailedWrite();
    void outputFileGathersNothingAfterAFailedWrite();

private:
    testing_support::TempProgramFolder* folder_ = nullptr;
    QSqlDatabase db() const { return Funkcije::Main_Database(); }
};
