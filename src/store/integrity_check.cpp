#include "store/integrity_check.h"

#include <QFile>
#include <QThread>

#include <sqlite3.h>

#include <memory>

namespace store {

QString quickCheckFault(const QString& path) {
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
    sqlite3_stmt* statement = nullptr;
    // One fault is enough to tell the user; the rest would only take longer to find.
    const int prepared = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr);
    if (prepared == SQLITE_BUSY || prepared == SQLITE_LOCKED) {
        // Not checked this time (see below).
    } else if (prepared != SQLITE_OK) {
        fault = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        const int step = sqlite3_step(statement);
        if (step == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const QString answer = text ? QString::fromUtf8(text) : QString();
            if (answer != QLatin1String("ok"))
                fault = answer.isEmpty() ? QStringLiteral("the check gave no answer") : answer;
        } else if (step != SQLITE_BUSY && step != SQLITE_LOCKED) {
            // A store another connection keeps locked (a long load's commit) is not
            // damaged: it is only not checked this time.
            fault = QString::fromUtf8(sqlite3_errmsg(db));
        }
    }
    sqlite3_finalize(statement);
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
    thread_ = QThread::create([path, result] { *result = quickCheckFault(path); });
    connect(thread_, &QThread::finished, this, [this, path, result] {
        const QString fault = *result;
        thread_->deleteLater();
        thread_ = nullptr;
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
    thread_->wait();
    // The finished() delivery is dropped with the thread; its result with it.
    QThread* thread = thread_;
    thread_ = nullptr;
    thread->disconnect(this);
    delete thread;
}

} // namespace store
