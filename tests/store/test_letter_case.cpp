// Letter case changed one code point for one, and how case changes and the store's folding
// agree with the store's own comparison (its NOCASE collation) on which texts are equal.
#include "store/case_fold.h"
#include "store/database.h"
#include "store/letter_case.h"
#include "store/raw_handle.h"
#include "support/letter_case_reference.h"
#include "support/temp_program_folder.h"

#include <QSet>
#include <QTest>
#include <sqlite3.h>
#include <utility>

using letter_case_reference::textOf;
using testing_support::TempProgramFolder;

namespace {

// Surrogate code points U+D800 to U+DFFF are not characters on their own, so both loops skip them.
bool isSurrogate(char32_t character) {
    return character >= 0xD800 && character <= 0xDFFF;
}

// Whether the store calls two texts equal, asked through its NOCASE collation.
class StoreEquality {
public:
    // One statement is prepared here and reused for every comparison; on failure
    // sqlite3_prepare_v2 leaves it null, which isValid reports and the test checks before
    // comparing.
    explicit StoreEquality(const QSqlDatabase& db) {
        sqlite3_prepare_v2(store::rawHandle(db), "SELECT ?1 = ?2 COLLATE NOCASE", -1, &statement_,
                           nullptr);
    }
    ~StoreEquality() { sqlite3_finalize(statement_); }
    bool isValid() const { return statement_ != nullptr; }

    // Binds both texts with their byte lengths and SQLITE_TRANSIENT, so SQLite copies them and no
    // terminating NUL is needed, then steps once; a failed step counts as unequal, and the reset
    // lets the next call bind again.
    bool operator()(const QByteArray& a, const QByteArray& b) {
        sqlite3_bind_text(statement_, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(statement_, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        const bool equal =
            sqlite3_step(statement_) == SQLITE_ROW && sqlite3_column_int(statement_, 0) == 1;
        sqlite3_reset(statement_);
        return equal;
    }
    bool operator()(char32_t a, char32_t b) { return (*this)(utf8(a), utf8(b)); }

    static QByteArray utf8(char32_t character) { return textOf(character).toUtf8(); }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// Runs the byte-level foldCase, which writes into a buffer, so its result can be set against the
// QString overload.
QByteArray foldedBytes(const QByteArray& text) {
    QByteArray out;
    store::foldCase(text, out);
    return out;
}

} // namespace

class TestLetterCase : public QObject {
    Q_OBJECT

private slots:
    void letters_data();
    void letters();
    void everyLetterHasItsOneCodePointCase();
    void lowerCaseText_data();
    void lowerCaseText();
    void caseChangesAndFoldingAgreeWithTheStore();
};

// Rows cover partners outside ASCII, such as U+0130 lowering to plain i and the Kelvin sign to k
// with neither coming back on the way up; letters left unchanged where no single code point is
// their case, such as sharp s upper-cased and the fi ligature; and a Deseret letter beyond the
// basic plane.
void TestLetterCase::letters_data() {
    QTest::addColumn<uint>("letter");
    QTest::addColumn<uint>("lower");
    QTest::addColumn<uint>("upper");
    QTest::newRow("I") << uint(U'I') << uint(U'i') << uint(U'I');
    QTest::newRow("i") << uint(U'i') << uint(U'i') << uint(U'I');
    QTest::newRow("capital dotted I") << 0x130u << uint(U'i') << 0x130u;
    QTest::newRow("dotless i") << 0x131u << 0x131u << uint(U'I');
    QTest::newRow("sharp s") << 0xDFu << 0xDFu << 0xDFu;
    QTest::newRow("capital sharp s") << 0x1E9Eu << 0xDFu << 0x1E9Eu;
    QTest::newRow("alpha with psili and ypogegrammeni") << 0x1F80u << 0x1F80u << 0x1F88u;
    QTest::newRow("its capital") << 0x1F88u << 0x1F80u << 0x1F88u;
    QTest::newRow("omega with ypogegrammeni") << 0x1FF3u << 0x1FF3u << 0x1FFCu;
    QTest::newRow("alpha with varia and ypogegrammeni") << 0x1FB2u << 0x1FB2u << 0x1FB2u;
    QTest::newRow("n with apostrophe") << 0x149u << 0x149u << 0x149u;
    QTest::newRow("ligature fi") << 0xFB01u << 0xFB01u << 0xFB01u;
    QTest::newRow("Kelvin sign") << 0x212Au << uint(U'k') << 0x212Au;
    QTest::newRow("Deseret") << 0x10400u << 0x10428u << 0x10400u;
}

void TestLetterCase::letters() {
    QFETCH(uint, letter);
    QFETCH(uint, lower);
    QFETCH(uint, upper);
    QCOMPARE(uint(store::lowerLetter(letter)), lower);
    QCOMPARE(uint(store::upperLetter(letter)), upper);
}

// Every code point of the first two planes against the mapping worked out from Unicode's
// full case mappings.
void TestLetterCase::everyLetterHasItsOneCodePointCase() {
    int differences = 0;
    // The loop covers U+0000 to U+1FFFF; every difference is counted, but only the first five are
    // printed.
    for (char32_t character = 0; character <= 0x1FFFF; ++character) {
        if (isSurrogate(character))
            continue;
        const char32_t lower = store::lowerLetter(character);
        const char32_t upper = store::upperLetter(character);
        const char32_t wantedLower = letter_case_reference::expectedLower(character);
        const char32_t wantedUpper = letter_case_reference::expectedUpper(character);
        if (lower != wantedLower || upper != wantedUpper) {
            if (++differences <= 5)
                qWarning("U+%04X: lower U+%04X upper U+%04X, expected U+%04X and U+%04X",
                         unsigned(character), unsigned(lower), unsigned(upper),
                         unsigned(wantedLower), unsigned(wantedUpper));
        }
    }
    QCOMPARE(differences, 0);
}

void TestLetterCase::lowerCaseText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("ASCII") << "Sport HD 1"
                           << "sport hd 1";
    QTest::newRow("Turkish") << QStringLiteral("TRT MÜZİK ILICA ısı")
                             << QStringLiteral("trt müzik ilica ısı");
    // Every capital sigma gives σ, with no final form at the end of a word, and ᾈ gives its
    // one-code-point lower ᾀ.
    QTest::newRow("Greek") << QStringLiteral("ᾈΔΗΣ ΣΚΑΪ") << QStringLiteral("ᾀδησ σκαϊ");
    QTest::newRow("beyond the basic plane") << QStringLiteral("𐐀b𝒜") << QStringLiteral("𐐨b𝒜");
    // A lone high surrogate passes through unchanged while the letter after it is still lowered.
    QTest::newRow("lone surrogate kept")
        << QString(QChar(0xD801)) + u'A' << QString(QChar(0xD801)) + u'a';
}

void TestLetterCase::lowerCaseText() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(store::lowerCaseText(text), expected);
}

// For every character of the basic plane and the texts its case variants make: the
// store's folding calls two texts equal exactly when the store's collation does; texts the
// store calls equal stay equal to each other after a case change; and a case change keeps a
// letter equal to itself for the store, except for the two Turkish letters Unicode's
// language-neutral folding keeps apart from their case partner ("İ" becomes "i", "ı"
// becomes "I").
void TestLetterCase::caseChangesAndFoldingAgreeWithTheStore() {
    TempProgramFolder folder;
    // equal is created after the folder, so it is destroyed first and finalizes its statement
    // while the store is still open.
    StoreEquality equal(Funkcije::Main_Database());
    QVERIFY(equal.isValid());

    int foldingDifferences = 0;
    int ruleDifferences = 0;
    QSet<char32_t> leavingTheirClass;
    for (char32_t character = 0; character <= 0xFFFF; ++character) {
        if (isSurrogate(character))
            continue;
        const QString text = textOf(character);
        // Six variants: the store's one-code-point lower and upper, Qt's per-character folding and
        // title case, and Qt's whole-text lower and upper, which can be longer than one code
        // point.
        const QList<QString> variants = {textOf(store::lowerLetter(character)),
                                         textOf(store::upperLetter(character)),
                                         textOf(QChar::toCaseFolded(character)),
                                         textOf(QChar::toTitleCase(character)),
                                         text.toLower(),
                                         text.toUpper()};
        for (qsizetype at = 0; at < variants.size(); ++at) {
            const QString& variant = variants[at];
            // Alone, and between ASCII letters of other case.
            bool storeEqual = false;
            // Each pair is tried alone and between ASCII letters of opposite case, for x and X the
            // texts AbxZz and aBXzZ, so a folding that mishandles its surroundings also shows;
            // storeEqual keeps the second result.
            for (const auto& [a, b] :
                 {std::pair(text, variant),
                  std::pair(QStringLiteral("Ab") + text + QStringLiteral("Zz"),
                            QStringLiteral("aB") + variant + QStringLiteral("zZ"))}) {
                const QByteArray aBytes = a.toUtf8();
                const QByteArray bBytes = b.toUtf8();
                storeEqual = equal(aBytes, bBytes);
                const bool foldedEqual = store::foldCase(a) == store::foldCase(b);
                const bool foldedBytesEqual = foldedBytes(aBytes) == foldedBytes(bBytes);
                // The QString folding and the byte folding must both give the collation's answer;
                // either mismatch is counted.
                if (storeEqual != foldedEqual || storeEqual != foldedBytesEqual) {
                    if (++foldingDifferences <= 5)
                        qWarning("U+%04X and variant %d: the store says %d, folding %d and %d",
                                 unsigned(character), int(at), storeEqual, foldedEqual,
                                 foldedBytesEqual);
                }
            }
            const QList<uint> points = variant.toUcs4();
            // Only single-code-point variants the store calls equal go on; a longer variant, such
            // as the upper case of sharp s, is skipped.
            if (!storeEqual || points.size() != 1)
                continue;
            const char32_t other = points.first();
            // Two letters the store calls equal must stay equal to each other after both are
            // lowered and after both are upper-cased.
            if (!equal(store::lowerLetter(character), store::lowerLetter(other)) ||
                !equal(store::upperLetter(character), store::upperLetter(other))) {
                if (++ruleDifferences <= 5)
                    qWarning("U+%04X and U+%04X are equal, their case changes are not",
                             unsigned(character), unsigned(other));
            }
        }
        // Collects letters that the store no longer calls equal to their own lower or upper case.
        if (!equal(character, store::lowerLetter(character)) ||
            !equal(character, store::upperLetter(character)))
            leavingTheirClass.insert(character);
    }
    QCOMPARE(foldingDifferences, 0);
    QCOMPARE(ruleDifferences, 0);
    // Exactly U+0130 and U+0131 may leave their class, the Turkish exception described above.
    QCOMPARE(leavingTheirClass, (QSet<char32_t>{0x130, 0x131}));
}

QTEST_GUILESS_MAIN(TestLetterCase)
#include "test_letter_case.moc"
