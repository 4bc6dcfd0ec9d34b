// The store's NOCASE collation on bytes of any kind (stored text need not be valid UTF-8)
// must be a consistent total order: an index sorted by anything less misses rows. Three
// texts per input, compared through a statement as the store compares them.

#include "fuzz_application.h"
#include "fuzz_check.h"
#include "store/raw_handle.h"
#include "store/raw_statement.h"
#include "store/unicode_collation.h"

#include <QSqlDatabase>
#include <QStringList>
#include <sqlite3.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace {

// Made once, never destroyed (see fuzz_application.h).
store::RawStatement* comparison = nullptr;

QString shown(const std::string& text) {
    return QString::fromLatin1(QByteArray::fromStdString(text).toHex(' '));
}

// -1, 0 or 1: how the store orders `a` before `b`.
int compare(const std::string& a, const std::string& b) {
    sqlite3_stmt* statement = comparison->get();
    sqlite3_bind_text(statement, 1, a.data(), int(a.size()), SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, b.data(), int(b.size()), SQLITE_STATIC);
    fuzzing::require(sqlite3_step(statement) == SQLITE_ROW, "the comparison runs");
    const int sign = sqlite3_column_int(statement, 0);
    sqlite3_reset(statement);
    return sign;
}

// The second and third texts often start as the first does: the collation skips a shared
// start and steps back to a character boundary, where an order can go wrong.
std::string relatedText(FuzzedDataProvider& provider, const std::string& first) {
    std::string text;
    if (provider.ConsumeBool())
        text = first.substr(0, provider.ConsumeIntegralInRange<std::size_t>(0, first.size()));
    return text + provider.ConsumeRandomLengthString(64);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    (void)argc;
    fuzzing::startApplication((*argv)[0]);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("order"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    fuzzing::require(db.open() && store::registerUnicodeCaseRules(db),
                     "an in-memory store with the case rules opens");
    comparison = new store::RawStatement(
        store::rawHandle(db),
        QStringLiteral("SELECT (?1 > ?2 COLLATE NOCASE) - (?1 < ?2 COLLATE NOCASE)"));
    fuzzing::require(comparison->isValid(), "the comparison can be prepared");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const std::string first = provider.ConsumeRandomLengthString(64);
    const std::string second = relatedText(provider, first);
    const std::string third = relatedText(provider, first);
    const std::array<const std::string*, 3> texts{&first, &second, &third};

    std::array<std::array<int, 3>, 3> order{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            order[i][j] = compare(*texts[i], *texts[j]);

    // The texts in hex, only for a report.
    auto described = [&](std::initializer_list<std::size_t> which) {
        QStringList shownTexts;
        for (std::size_t i : which)
            shownTexts.append(shown(*texts[i]));
        return shownTexts.join(QStringLiteral(" | "));
    };
    for (std::size_t i = 0; i < 3; ++i) {
        if (order[i][i] != 0)
            fuzzing::broken("a text equals itself", described({i}));
        for (std::size_t j = 0; j < 3; ++j) {
            if (order[i][j] != -order[j][i])
                fuzzing::broken("a < b exactly when b > a", described({i, j}));
            for (std::size_t k = 0; k < 3; ++k) {
                if (order[i][j] <= 0 && order[j][k] <= 0 && order[i][k] > 0)
                    fuzzing::broken("a <= b and b <= c give a <= c", described({i, j, k}));
                if (order[i][j] == 0 && order[i][k] != order[j][k])
                    fuzzing::broken("texts that compare equal compare alike with any other",
                                    described({i, j, k}));
            }
        }
    }
    return 0;
}
