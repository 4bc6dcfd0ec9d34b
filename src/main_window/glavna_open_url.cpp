// Open URL in the main window: the command's window side (grids, input box, the loading
// panel while the address downloads) and the reading of the downloaded file through the
// same loading panel as a file that is opened.
#include "main_window/glavna.h"

#include "main_window/shared_state.h"
#include "window_kit/busy_command.h"
#include "window_kit/texts.h"

#include "network/open_url.h"
#include "store/database.h"

#include <QCloseEvent>
#include <QLocale>

class Glavna::UrlHost : public QObject, public network::OpenUrlHost {
public:
    explicit UrlHost(Glavna& window) : QObject(&window), window_(window) {
        window_.installEventFilter(this);
    }

    void showAllChannels() override {
        window_.playlist().showAllChannels();
        window_.txtIme_Grupe->setVisible(true);
        window_.txtIme_Kanala->setVisible(true);
    }

    QString askAddress(const QString& prompt) override {
        return window_.prompter()->askText(prompt, QString(), QString());
    }

    // The grids and group menus follow in loadEnded().
    void playlistReplaced(const QString& address) override {
        (void)address;
        New_Playlist = false;
        window_.showPlaylistName();
    }

    void downloadStarted(const QString& address) override {
        downloading_ = true;
        // The download waits in an event loop that takes input: only the panel's Cancel
        // may have it; the close box cancels the download too.
        downloading = std::make_unique<window_kit::BusyCommand>(
            &window_, QList<QWidget*>{window_.cmdStop_Find});
        downloading->onCloseRefused([this] {
            closeWanted = true;
            window_.openUrl_->cancel();
        });
        window_.Isklopi_Sve();
        window_.Label1->setText(window_kit::languageText(QStringLiteral("Main"), 178));
        window_.Label1->setVisible(true);
        window_.LabelStevec->setVisible(false);
        // The boxes may still carry the colours of the last load's summary.
        for (QLineEdit* box : {window_.txtIme_Grupe, window_.txtIme_Kanala}) {
            QPalette colours = box->palette();
            colours.setColor(QPalette::Text, window_.palette().color(QPalette::WindowText));
            box->setPalette(colours);
            box->setVisible(true);
        }
        window_.txtIme_Grupe->setText(address.trimmed());
        window_.txtIme_Grupe->setCursorPosition(0);
        window_.txtIme_Kanala->clear();
        window_.cmdStop_Find->setVisible(true);
        window_.loadingPanel().present();
        window_kit::BusyCommand::pump();
    }

    void downloadProgress(qint64 received, qint64 total) override {
        const QLocale locale;
        QString text = locale.formattedDataSize(received);
        if (total > 0)
            text += QStringLiteral(" / ") + locale.formattedDataSize(total);
        window_.txtIme_Kanala->setText(text);
    }

    void downloadEnded() override {
        downloading.reset();
        downloading_ = false;
        window_.Picture1->hide();
        window_.LabelStevec->setVisible(true);
        window_.txtIme_Grupe->clear();
        window_.txtIme_Kanala->clear();
        window_.Uklopi_Sve();
    }

    m3u::ImportObserver& importObserver() override { return window_.loadingPanel(); }

    void loadEnded(const m3u::ReadResult& result) override {
        m3u::ReadResult shown = result;
        // A file gone before it could be read is the failed download's question, not an error.
        if (shown.fileMissing)
            shown.error.clear();
        window_.loadingPanel().finish(shown);
    }

    // The close box pressed while the address downloads cancels the download; the window
    // closes once the command has set the counter back, never in the middle of it.
    bool closeWanted = false;
    // The download as a command of the window, while it runs.
    std::unique_ptr<window_kit::BusyCommand> downloading;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Close && downloading_) {
            closeWanted = true;
            window_.openUrl_->cancel();
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Glavna& window_;
    bool downloading_ = false;
};

void Glavna::wireOpenUrl() {
    urlHost_ = new UrlHost(*this);
    connect(cmdOpenURL, &CommandButton::Click, this, [this] { Open_URL(); });
    connect(menuItem(QStringLiteral("mnuOpen_link")), &QAction::triggered, this,
            [this] { Open_URL(); });
    // The loading panel's Cancel stops the download while one runs; the reading that follows
    // it has its own stop.
    connect(this, &Glavna::stopLoadingRequested, this, [this] {
        if (openUrl_)
            openUrl_->cancel();
    });
}

void Glavna::applyUrlOpener() {
    if (openUrl_)
        openUrl_->setUrlOpener(urlOpener_);
}

network::OpenUrlResult Glavna::Open_URL() {
    if (openUrl_)
        return {};
    network::OpenUrlResult result;
    urlHost_->closeWanted = false;
    {
        // One command object per run, so it asks through the prompter in use now; it holds
        // the store's connection, so it is gone before a wanted close compacts the store.
        network::OpenUrl command(*prompter_, *urlHost_, Funkcije::Main_Database());
        if (urlTransferTimeout_.count() > 0)
            command.setTransferTimeout(urlTransferTimeout_);
        openUrl_ = &command;
        applyUrlOpener();
        result = command.Open_URL();
        openUrl_ = nullptr;
    }
    if (urlHost_->closeWanted)
        close();
    return result;
}
