// The four buttons of the group tools that step through the group list. They move the
// group source's current row; the group grid follows it and its row change shows the new
// group's channels.
#include "main_window/glavna.h"

void Glavna::wireNavigation() {
    connect(cmdZac_G, &CommandButton::Click, this, &Glavna::cmdZac_G_Click);
    connect(cmd_Naz_G, &CommandButton::Click, this, &Glavna::cmd_Naz_G_Click);
    connect(cmdNap_G, &CommandButton::Click, this, &Glavna::cmdNap_G_Click);
    connect(cmdKonec_G, &CommandButton::Click, this, &Glavna::cmdKonec_G_Click);
}

void Glavna::cmdZac_G_Click() {
    const int count = Data2->RecordCount();
    const int position = Data2->AbsolutePosition();
    if (count != 0 && position != 0)
        Data2->setAbsolutePosition(0);
}

void Glavna::cmd_Naz_G_Click() {
    const int count = Data2->RecordCount();
    const int position = Data2->AbsolutePosition();
    // Without a current row there is nothing to step back from.
    if (count != 0 && position > 0)
        Data2->setAbsolutePosition(position - 1);
}

void Glavna::cmdNap_G_Click() {
    const int count = Data2->RecordCount();
    const int position = Data2->AbsolutePosition();
    if (count != position + 1)
        Data2->setAbsolutePosition(position + 1);
}

void Glavna::cmdKonec_G_Click() {
    const int count = Data2->RecordCount();
    const int position = Data2->AbsolutePosition();
    if (count != position + 1)
        Data2->setAbsolutePosition(count - 1);
}
