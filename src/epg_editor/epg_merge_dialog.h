#pragma once

#include "controls/drawn_button.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QString>

class EPG_Editor;

// The per-channel merge dialog of the EPG archive editor: copies one channel's name,
// tvg-name and tvg-id from the playlist into the archive ("O") or from an archive row into
// one playlist channel ("A"). The opener sets the hand-over fields; the combos change them;
// Save writes them. Cancel and the close box write nothing.
class Zdruzi_Kanal_EPG : public QDialog {
    Q_OBJECT
public:
    explicit Zdruzi_Kanal_EPG(EPG_Editor& editor);

    // Hand-over fields: [0] number of the target channel, [1] group, [2] direction
    // ("O" export, "A" import), [3] grid row to return to after the save.
    QString Label_OROG[4];
    // The name, tvg-name and tvg-id to write.
    QString Label_Arhiv[3];

    void Napuni_Kombo_Orginal(const QString& group);
    void Napuni_Kombo_Arhiv(const QString& group);
    void Postavi_Poziciju_Orginal(const QString& name);
    void Postavi_Poziciju_Arhiv(const QString& name);

    void ComboOrginal_Click();
    void ComboArhiv_Click();
    void cmdSave_Click();

    // Which arrow shows: 0 to the archive, 1 into the playlist.
    void showArrows(bool toArchive, bool intoPlaylist);

    QLabel* Label10[2] = {};
    QComboBox* ComboOrginal = nullptr;
    QComboBox* ComboArhiv = nullptr;
    QLabel* Image1[2] = {};
    controls::Gumb* cmdSave = nullptr;
    controls::Gumb* cmdCancel = nullptr;

private:
    void selectEntry(QComboBox* combo, const QString& name);

    EPG_Editor& editor_;
};
