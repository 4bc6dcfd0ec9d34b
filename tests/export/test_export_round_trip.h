/*
 * Declares the Qt Test class for saving a playlist and reading it back; init and cleanup give each
 * test a fresh temporary program folder.
 */
#pragma once

#include "support/temp_program_folder.h"

#include <QObject>

class TestExportRoundTrip : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void savedPlaylistReadsBackUnchanged();
    void guideAddressSurvivesOpenAndSave_data();
    void guideAddressSurvivesOpenAndSave();
    void guideAddressSurvivesAStoreUpgradeAndRestore();

private:
    testing_support::TempProgramFolder* folder_ = nullptr;
};
