#include "store/integrity_check.h"

#include "store/yielding_reads.h"

#include <QFile>
#include <QThread>

#include <sqlite3.h>

namespace store {
namespace {

bool stopped(const std::atomic<bool>* stop) {
    return stop && stop->load();
}

enum class Pass { Checked, Interrupted };

// One walk of the whole file. Interrupted when a change (or `stop`) broke it off.
Pass checkOnce(sqlite3* db, QString* fault) {
    sqlite3_stmt* statement = nullptr;
    // One fault is enough to tell the user; the rest would only take longer to find.
    const int prepared = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr);
    Pass pass = Pass::Checked;
    if (prepared == SQLITE_INTERRUPT) {
        pass = Pass::Interrupted;
    } else if (prepared == SQLITE_BUSY || prepared == SQLITE_LOCKED) {
        // Not checked this time (see below).
    } else if (prepared != SQLITE_OK) {
        *fault = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        const int step = sqlite3_step(statement);
        if (step == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const QString answer = text ? QString::fromUtf8(text) : QString();
            if (answer != QLatin1String("ok"))
                *fault = answer.isEmpty() ? QStringLiteral("the check gave no answer") : answer;
        } else if (step == SQLITE_INTERRUPT) {
            pass = Pass::Interrupted;
        } else if (step != SQLITE_BUSY && step != SQLITE_LOCKED) {
            // A store another connection keeps locked (a long load's commit) is not
            // damaged: it is only not checked this time.
            *fault = QString::fromUtf8(sqlite3_errmsg(db));
        }
    }
    // Ends the read, so the waiting change can be written.
    sqlite3_finalize(statement);
    return pass;
}

} // namespace

QString quickCheckFault(const QString& path, const std::atomic<bool>* stop) {
    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const QString reason = db ? QString::fromUtf8(sqlite3_errmsg(db))
                                  : QStringLiteral("the file cannot be opened");
        sqlite3_close(db);
        return reason;
    }
    sqlite3_busy_timeout(db, 5000);
    QString fault;
    {
        const YieldingRead listed(db);
        for (;;) {
            waitForQuiet(stop);
            if (stopped(stop))
                break;
            // A change that comes as the walk starts finds it listed: the change's next try
            // for the lock interrupts it.
            if (checkOnce(db, &fault) == Pass::Checked)
                break;
        }
    }
    sqlite3_close(db);
    return fault;
}

BackgroundQuickCheck::BackgroundQuickCheck(QObject* parent) : QObject(parent) {}

BackgroundQuickCheck::~BackgroundQuickCheck() {
    wait();
}

void BackgroundQuickCheck::start(const QString& path) {
    wait();
    auto result = std::make_shared<QString>();
    auto stop = std::make_shared<std::atomic<bool>>(false);
    stop_ = stop;
    thread_ =
        QThread::create([path, result, stop] { *result = quickCheckFault(path, stop.get()); });
    connect(thread_, &QThread::finished, this, [this, path, result] {
        const QString fault = *result;
        thread_->deleteLater();
        thread_ = nullptr;
        stop_.reset();
        emit done(path, fault);
    });
    thread_->start(QThread::LowPriority);
}

bool BackgroundQuickCheck::isRunning() const {
    return thread_ != nullptr;
}

void BackgroundQuickCheck::wait() {
    if (!thread_)
        return;
    stop_->store(true);
    yieldRunningReads();
    thread_->wait();
    // The finished() delivery is dropped with the thread; its result with it.
    QThread* thread = thread_;
    thread_ = nullptr;
    stop_.reset();
    thread->disconnect(this);
    delete thread;
}

} // namespace store
