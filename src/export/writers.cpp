#include "export/writers.h"

#include "export/channel_rows.h"
#include "export/line_values.h"
#include "export/output_file.h"

#include <QElapsedTimer>

namespace exports {

namespace {

using Lines = std::function<void(OutputFile&)>;
using ChannelLines = std::function<void(OutputFile&, const ChannelRow&, qint64 number)>;

// What every format shares: open the target, header, the channels in order with their
// running number (1 for the first channel of the file), footer, then the file is put in
// place. Each line is written as its row is read; nothing is collected first.
WriteResult writeChannels(const QSqlDatabase& db, const QString& path,
                          const store::TablePair& tables, const Progress& progress,
                          const Lines& header, const ChannelLines& channel,
                          const Lines& footer = {}) {
    ChannelRows rows(db, tables);
    if (!rows.ok())
        return WriteResult::failure(rows.error());
    OutputFile out(path);
    if (!out.open())
        return WriteResult::failure(out.errorString());
    if (header)
        header(out);
    ChannelRow row;
    qint64 number = 0;
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    while (rows.next(row)) {
        channel(out, row, ++number);
        if (progress && (number & 0xff) == 0 && sinceProgress.elapsed() >= 50) {
            progress(number);
            sinceProgress.restart();
        }
    }
    if (!rows.ok())
        return WriteResult::failure(rows.error()); // the unfinished file is discarded
    if (footer)
        footer(out);
    if (!out.commit())
        return WriteResult::failure(out.errorString());
    return WriteResult::success(number);
}

// tvg-id="…" tvg-name="…" tvg-logo="…" group-title="…" with `separator` between them.
void attributeRun(OutputFile& out, const ChannelRow& row, QLatin1StringView separator) {
    out << QLatin1StringView("tvg-id=\"") << oneLine(row.tvgid) << QLatin1StringView("\"")
        << separator << QLatin1StringView("tvg-name=\"") << oneLine(row.tvgname)
        << QLatin1StringView("\"") << separator << QLatin1StringView("tvg-logo=\"")
        << oneLine(row.logo) << QLatin1StringView("\"") << separator
        << QLatin1StringView("group-title=\"") << oneLine(row.grupa) << QLatin1StringView("\"");
}

QString attributeRunText(const ChannelRow& row) {
    return QStringLiteral("tvg-id=\"%1\" tvg-name=\"%2\" tvg-logo=\"%3\" group-title=\"%4\"")
        .arg(row.tvgid, row.tvgname, row.logo, row.grupa);
}

void blankLine(OutputFile& out) {
    out << QLatin1StringView(" ");
    out.endLine();
}

} // namespace

WriteResult writeM3U(const QSqlDatabase& db, const QString& path, const store::TablePair& tables,
                     const Progress& progress) {
    bool ok = false;
    const std::optional<QString> epg = epgAddress(db, &ok);
    if (!ok)
        return WriteResult::failure(QStringLiteral("the EPG address cannot be read"));
    const auto header = [&epg](OutputFile& out) {
        out << QLatin1StringView("#EXTM3U");
        if (epg)
            out << QLatin1StringView(" x-tvg-url=\"") << oneLine(*epg) << QLatin1StringView("\"");
        out.endLine();
    };
    const auto channel = [](OutputFile& out, const ChannelRow& row, qint64) {
        out << QLatin1StringView("#EXTINF:-1 ");
        attributeRun(out, row, QLatin1StringView(" "));
        if (hasParentalCode(row.parentCode))
            out << QLatin1StringView(" parent-code=\"") << oneLine(row.parentCode)
                << QLatin1StringView("\"");
        out << QLatin1StringView(",") << oneLine(row.name);
        out.endLine();
        out << oneLine(row.link);
        out.endLine();
    };
    return writeChannels(db, path, tables, progress, header, channel);
}

WriteResult writeEnigma2(const QSqlDatabase& db, const QString& path,
                         const store::TablePair& tables, const Progress& progress) {
    const auto header = [](OutputFile& out) {
        out << QLatin1StringView("#NAME IPTV");
        out.endLine();
    };
    const auto channel = [](OutputFile& out, const ChannelRow& row, qint64 number) {
        // The service reference is colon-separated, so the address's own colons are escaped.
        QString link = oneLine(row.link);
        link.replace(QLatin1Char(':'), QLatin1StringView("%3a"));
        const QString name = oneLine(row.name);
        out << QLatin1StringView("#SERVICE 4097:0:1:") << number
            << QLatin1StringView(":0:0:0:0:0:0:") << link << QLatin1StringView(":") << name;
        out.endLine();
        out << QLatin1StringView("#DESCRIPTION ") << name;
        out.endLine();
    };
    return writeChannels(db, path, tables, progress, header, channel);
}

WriteResult writeSamsung(const QSqlDatabase& db, const QString& path, const QString& iconAddress,
                         const store::TablePair& tables, const Progress& progress) {
    const auto header = [](OutputFile& out) {
        out << QLatin1StringView("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        out.endLine();
        out << QLatin1StringView("<items>");
        out.endLine();
    };
    // The same for every channel.
    const QString description = cdata(QStringLiteral("<img src=\"%1\">Lumo TV").arg(iconAddress));
    const auto channel = [&description](OutputFile& out, const ChannelRow& row, qint64) {
        out << QLatin1StringView("<channel>");
        out.endLine();
        out << QLatin1StringView("        <title><![CDATA[")
            << cdata(QLatin1StringView("-1 ") + attributeRunText(row) + row.name)
            << QLatin1StringView("]]></title>");
        out.endLine();
        out << QLatin1StringView("        <description><![CDATA[") << description
            << QLatin1StringView("]]></description>");
        out.endLine();
        out << QLatin1StringView("        <stream_url><![CDATA[") << cdata(row.link)
            << QLatin1StringView("]]></stream_url>");
        out.endLine();
        out << QLatin1StringView("</channel>");
        out.endLine();
    };
    const auto footer = [](OutputFile& out) {
        out << QLatin1StringView("</items>");
        out.endLine();
    };
    return writeChannels(db, path, tables, progress, header, channel, footer);
}

WriteResult writeOpenbox(const QSqlDatabase& db, const QString& path, const QString& description,
                         const store::TablePair& tables, const Progress& progress) {
    const QString describe = oneLine(description);
    const auto channel = [&describe](OutputFile& out, const ChannelRow& row, qint64) {
        out << QLatin1StringView("[TITLE]-1 ");
        attributeRun(out, row, QLatin1StringView(" "));
        out << QLatin1StringView(",") << oneLine(row.name);
        out.endLine();
        out << QLatin1StringView("[URL]") << oneLine(row.link);
        out.endLine();
        out << QLatin1StringView("[Description]") << describe;
        out.endLine();
        blankLine(out);
    };
    return writeChannels(db, path, tables, progress, blankLine, channel);
}

WriteResult writeOpticumHD(const QSqlDatabase& db, const QString& path,
                           const store::TablePair& tables, const Progress& progress) {
    const auto channel = [](OutputFile& out, const ChannelRow& row, qint64) {
        out << QLatin1StringView("#EXTINF:0,");
        out.endLine();
        out << QLatin1StringView("I: ") << oneLine(row.link) << QLatin1StringView("#EXTINF:-1 ");
        attributeRun(out, row, QLatin1StringView(" "));
        out << QLatin1StringView(",") << oneLine(row.name);
        out.endLine();
    };
    return writeChannels(db, path, tables, progress, blankLine, channel);
}

WriteResult writeLG(const QSqlDatabase& db, const QString& path, const store::TablePair& tables,
                    const Progress& progress) {
    const auto channel = [](OutputFile& out, const ChannelRow& row, qint64) {
        out << QLatin1StringView("ext,#EXTINF:-1 ");
        attributeRun(out, row, QLatin1StringView(" "));
        out << QLatin1StringView(",") << oneLine(row.name) << QLatin1StringView(",")
            << oneLine(row.link);
        out.endLine();
    };
    return writeChannels(db, path, tables, progress, blankLine, channel);
}

WriteResult writeAzbox(const QSqlDatabase& db, const QString& path, const store::TablePair& tables,
                       const Progress& progress) {
    const auto channel = [](OutputFile& out, const ChannelRow& row, qint64 number) {
        out << number << QLatin1StringView(",#EXTINF:-1 ");
        attributeRun(out, row, QLatin1StringView(" "));
        out << QLatin1StringView(",") << oneLine(row.name) << QLatin1StringView(",256,")
            << oneLine(row.link);
        out.endLine();
    };
    return writeChannels(db, path, tables, progress, {}, channel);
}

WriteResult writeOpenboxX5(const QSqlDatabase& db, const QString& path,
                           const store::TablePair& tables, const Progress& progress) {
    const auto channel = [](OutputFile& out, const ChannelRow& row, qint64) {
        out << QLatin1StringView("#EXTINF:-1");
        attributeRun(out, row, QLatin1StringView("-"));
        out << QLatin1StringView("-") << oneLine(row.name) << QLatin1StringView(" ")
            << oneLine(row.link);
        out.endLine();
    };
    return writeChannels(db, path, tables, progress, {}, channel);
}

WriteResult writeFormat(Format format, const QSqlDatabase& db, const QString& path,
                        const ExportSettings& settings, const store::TablePair& tables,
                        const Progress& progress) {
    switch (format) {
    case Format::M3U:
        return writeM3U(db, path, tables, progress);
    case Format::Enigma2:
        return writeEnigma2(db, path, tables, progress);
    case Format::Samsung:
        return writeSamsung(db, path, settings.iconAddress, tables, progress);
    case Format::Openbox:
        return writeOpenbox(db, path, settings.description, tables, progress);
    case Format::OpticumHD:
        return writeOpticumHD(db, path, tables, progress);
    case Format::LG:
        return writeLG(db, path, tables, progress);
    case Format::Azbox:
        return writeAzbox(db, path, tables, progress);
    case Format::OpenboxX5:
        return writeOpenboxX5(db, path, tables, progress);
    }
    return WriteResult::failure(QStringLiteral("unknown format"));
}

} // namespace exports
