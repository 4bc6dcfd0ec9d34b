#pragma once

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace fuzzing {

// Ends the run the way a crash does, so libFuzzer keeps the input that broke the rule.
[[noreturn]] inline void broken(const char* rule, const QString& detail = {}) {
    std::fprintf(stderr, "\n*** invariant broken: %s\n%s\n", rule, qPrintable(detail));
    std::fflush(stderr);
    std::abort();
}

inline void require(bool holds, const char* rule, const QString& detail = {}) {
    if (!holds)
        broken(rule, detail);
}

} // namespace fuzzing
