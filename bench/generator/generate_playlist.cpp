// generate_playlist ENTRIES OUTPUT [--seed N] [--lf] [--per-group N] [--mixed]
// Writes a realistic extended-M3U playlist of ENTRIES channels to OUTPUT.
#include "generator/playlist_generator.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

// Flags are recognised in any position; everything else is collected as a positional argument.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    playlist_generator::Options options;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QStringLiteral("--lf")) {
            options.lineEnd = "\n";
        } else if (arg == QStringLiteral("--seed") && i + 1 < args.size()) {
            // Text that is not a number gives seed 0.
            options.seed = args[++i].toULongLong();
        } else if (arg == QStringLiteral("--mixed")) {
            options.mixedKinds = true;
        } else if (arg == QStringLiteral("--per-group") && i + 1 < args.size()) {
            // A non-number gives 0, which is raised to 1, so the generator's index %
            // channelsPerGroup never divides by zero.
            options.channelsPerGroup = std::max(1, args[++i].toInt());
        } else {
            positional << arg;
        }
    }
    bool ok = false;
    // Exactly two positionals are needed; otherwise ok stays false and the usage message is
    // printed.
    if (positional.size() == 2)
        options.entries = positional[0].toLongLong(&ok);
    if (!ok || options.entries < 0) {
        std::fprintf(stderr, "usage: generate_playlist ENTRIES OUTPUT [--seed N] [--lf] "
                             "[--per-group N] [--mixed]\n");
        // Exit 2 means bad usage, 1 means the file could not be written.
        return 2;
    }
    playlist_generator::Summary summary;
    if (!playlist_generator::writePlaylist(positional[1], options, &summary)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(positional[1]));
        return 1;
    }
    std::printf("%lld entries (%lld live, %lld VOD, %lld radio) in %lld groups, %lld bytes\n",
                (long long)summary.entries, (long long)summary.live, (long long)summary.vod,
                (long long)summary.radio, (long long)summary.groups, (long long)summary.bytes);
    return 0;
}
