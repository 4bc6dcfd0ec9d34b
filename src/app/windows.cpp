#include "app/windows.h"

#include "epg_code_window/epg_code.h"
#include "main_window/shared_state.h"
#include "main_window/startup.h"

namespace app {

bool Windows::start(store::ProgramFolderLock& lock) {
    QObject::connect(&main_, &Glavna::epgCodeRequested, &main_, [this] { openEpgCode(); });
    return main_window::startEditor(main_, lock);
}

void Windows::openEpgCode() {
    if (epgCode_) {
        epgCode_->raise();
        epgCode_->activateWindow();
        return;
    }
    epgCode_ = new EPG_Code(main_);
    QObject::connect(epgCode_, &EPG_Code::closed, &main_, [] { Caller_Form = CallerForm::Glavna; });
    // The backup dialogs are asked for here once they exist, with the EPG window as their
    // caller (it stores its own name first, so the restore dialog calls it back).
    QObject::connect(epgCode_, &EPG_Code::slotSaveRequested, &main_,
                     [] { Caller_Form = CallerForm::EPG_Code; });
    QObject::connect(epgCode_, &EPG_Code::slotRestoreRequested, &main_,
                     [] { Caller_Form = CallerForm::EPG_Code; });
    epgCode_->Load();
    epgCode_->show();
}

} // namespace app
