// Giving and clearing the parental code of a group's channels or of chosen channels.
#include "editing/ordering_operation.h"
#include "editing/parental_code.h"
#include "editing/session.h"
#include "store/exact_text.h"

namespace editing {

using detail::Operation;

namespace {

// The code to store, or the failure recorded in `op` when the typed text is no code.
std::optional<QString> codeToStore(Operation& op, const QString& typed) {
    std::optional<QString> code = parentalCodeToStore(typed);
    if (!code)
        op.fail(QStringLiteral("a parental code is four digits"));
    return code;
}

} // namespace

Result Session::setGroupParentalCode(const QString& group, const QString& typed) const {
    Result result;
    Operation op(db_, tables_, result);
    if (!op.started())
        return result;
    if (const std::optional<QString> code = codeToStore(op, typed))
        // Compared byte for byte, so that only channels whose code really changes are
        // written.
        op.exec(QStringLiteral("UPDATE %1 SET parent_code = ? WHERE grupa = %2 AND "
                               "parent_code IS NOT ? COLLATE BINARY")
                    .arg(op.channels(), QLatin1String(store::kExactText)),
                {*code, store::exactText(group), *code});
    op.finish();
    return result;
}

Result Session::setChannelsParentalCode(const QList<qint64>& rowids, const QString& typed) const {
    Result result;
    Operation op(db_, tables_, result);
    if (!op.started())
        return result;
    if (const std::optional<QString> code = codeToStore(op, typed)) {
        const QString sql = QStringLiteral("UPDATE %1 SET parent_code = ? WHERE rowid = ? AND "
                                           "parent_code IS NOT ? COLLATE BINARY")
                                .arg(op.channels());
        for (qint64 rowid : rowids)
            op.exec(sql, {*code, rowid, *code});
    }
    op.finish();
    return result;
}

} // namespace editing
