#include "store/m3u_merge_options.h"

#include "store/program_folder.h"

#include <array>
#include <initializer_list>

namespace m3u {
namespace {

// Every cleaning rule the three lists draw on, numbered from 1; the lists below pick rows
// by number, each in its own order. The "misread" rows are UTF-8 read as Windows-1250.
const std::array<Fold::Rule, 47>& ruleTable() {
    static const std::array<Fold::Rule, 47> table{{
        {QStringLiteral(u"\u0022"), QString()},                 // 1
        {QStringLiteral(u"\u0102\u2018"), QStringLiteral("N")}, // 2
        {QStringLiteral(u"\u00A9"), QString()},                 // 3
        {QStringLiteral(u"\u0027"), QString()},                 // 4
        {QStringLiteral(u"\u201E"), QString()},                 // 5
        {QStringLiteral(u"\u003B"), QString()},                 // 6
        {QStringLiteral(u"\u017D"), QStringLiteral("Z")},       // 7
        {QStringLiteral(u"\u017E"), QStringLiteral("z")},       // 8
        {QStringLiteral(u"\u0139\u02DD"), QStringLiteral("Z")}, // 9
        {QStringLiteral(u"\u0160"), QStringLiteral("S")},       // 10
        {QStringLiteral(u"\u0161"), QStringLiteral("s")},       // 11
        {QStringLiteral(u"\u010C"), QStringLiteral("C")},       // 12
        {QStringLiteral(u"\u010D"), QStringLiteral("c")},       // 13
        {QStringLiteral(u"\u0106"), QStringLiteral("C")},       // 14
        {QStringLiteral(u"\u0107"), QStringLiteral("c")},       // 15
        {QStringLiteral(u"\u0110"), QStringLiteral("DJ")},      // 16
        {QStringLiteral(u"\u0111"), QStringLiteral("dj")},      // 17
        {QStringLiteral(u"\u013A\u02DD"), QStringLiteral("z")}, // 18
        {QStringLiteral(u"\u007C\u00E2\u015B\u00A6\u00E2\u2014\u0179\u00E2\u015B\u00A6"),
         QStringLiteral("---")}, // 19
        {QStringLiteral(u"\u00E2\u015B\u00A6\u00E2\u2014\u017A\u00E2\u015B\u00A6\u007C"),
         QStringLiteral("---")}, // 20
        {QStringLiteral(u"\u00E2\u015B\u00A6\u00E2\u2014\u0179\u00E2\u015B\u00A6\u007C"),
         QStringLiteral("---")}, // 21
        {QStringLiteral(u"\u00E2\u015B\u00A6\u00E2\u2014\u017A\u00E2\u015B\u00A6"),
         QStringLiteral("---")}, // 22
        {QStringLiteral(u"\u00E2\u015B\u00A6\u00E2\u2014\u0179\u00E2\u015B\u00A6"),
         QStringLiteral("---")},                                                            // 23
        {QStringLiteral(u"\u00E2\u015B\u00E2\u015B\u00E2\u015B"), QStringLiteral("-----")}, // 24
        {QStringLiteral(u"\u00E2\u0081\u02DD\u00E1\u00B6\u015B\u00E2\u0081\u013E"),
         QString()},                                                          // 25
        {QStringLiteral(u"\u0139\u00BB"), QStringLiteral("Z")},               // 26
        {QStringLiteral(u"\u0139\u0081"), QStringLiteral("L")},               // 27
        {QStringLiteral(u"\u002F\u201C"), QStringLiteral("T")},               // 28
        {QStringLiteral(u"\u2021\u201C"), QStringLiteral("C")},               // 29
        {QStringLiteral(u"\u00D6\u201C"), QStringLiteral("O")},               // 30
        {QStringLiteral(u"\u00D6"), QStringLiteral("O")},                     // 31
        {QStringLiteral(u"\u00C7"), QStringLiteral("C")},                     // 32
        {QStringLiteral(u"\u0102\u201A\u201C"), QStringLiteral("I")},         // 33
        {QStringLiteral(u"\u0102\u2013"), QStringLiteral("O")},               // 34
        {QStringLiteral(u"\u0102\u2030"), QStringLiteral("E")},               // 35
        {QStringLiteral(u"\u0102\u2039"), QStringLiteral("E")},               // 36
        {QStringLiteral(u"\u0102\u201C"), QStringLiteral("O")},               // 37
        {QStringLiteral(u"\u0102\u2021"), QStringLiteral("C")},               // 38
        {QStringLiteral(u"\u0102\u0164"), QStringLiteral("I")},               // 39
        {QStringLiteral(u"\u0102"), QStringLiteral("A")},                     // 40
        {QStringLiteral(u"\u00C1"), QStringLiteral("A")},                     // 41
        {QStringLiteral(u"\u0139\u013E"), QStringLiteral("z")},               // 42
        {QStringLiteral(u"\u002A"), QString()},                               // 43
        {QStringLiteral(" tvg-logo="), QString()},                            // 44
        {QStringLiteral(u"\u00E2\u015B\u00E2\u015B\u00E2\u015B"), QString()}, // 45
        {QStringLiteral(u"\u0158"), QString()},                               // 46
        {QStringLiteral("???"), QStringLiteral("---")},                       // 47
    }};
    return table;
}

// A span "from-to" of rows, or a single row (to == 0).
struct Rows {
    int from;
    int to = 0;
};

Fold foldOf(std::initializer_list<Rows> picks) {
    QList<Fold::Rule> rules;
    for (const Rows& pick : picks) {
        const int last = pick.to == 0 ? pick.from : pick.to;
        for (int row = pick.from; row <= last; ++row)
            rules.append(ruleTable()[static_cast<size_t>(row - 1)]);
    }
    return Fold(rules);
}

} // namespace

const Fold& mergeDisplayNameCleaning() {
    static const Fold fold = foldOf({{1, 43}});
    return fold;
}

const Fold& mergeTvgNameCleaning() {
    static const Fold fold = foldOf({{1, 23},
                                     {26},
                                     {27},
                                     {28},
                                     {29},
                                     {32},
                                     {30},
                                     {31},
                                     {33},
                                     {35},
                                     {36},
                                     {37},
                                     {34},
                                     {38},
                                     {39},
                                     {40},
                                     {41},
                                     {42}});
    return fold;
}

const Fold& mergeGroupCleaning() {
    static const Fold fold = foldOf({{44}, {1, 8}, {10, 17}, {19, 23}, {45}, {26}, {28}, {29}, {30},
                                     {35}, {36},   {34},     {37},     {33}, {38}, {39}, {18}, {42},
                                     {43}, {46},   {47},     {27},     {31}, {32}, {40}, {41}});
    return fold;
}

ReaderOptions mergeWindowOptions() {
    ReaderOptions options;
    options.tables = store::tables::second();
    options.groupCleaning = mergeGroupCleaning();
    options.displayNameCleaning = mergeDisplayNameCleaning();
    options.tvgNameCleaning = mergeTvgNameCleaning();
    options.dropGroupTagFromName = false;
    options.tvgNameTrueJudgesKindOnName = true;
    options.groupKeyReach = 32754;
    options.rewriteFile = store::ProgramFolder::file(QStringLiteral("temp.m3u"));
    return options;
}

} // namespace m3u
