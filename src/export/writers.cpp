/*
 * Writes the channel tables as an extended M3U file or as one of seven receiver formats. Every
 * writer hands writeChannels a header callback, a per-channel callback and optionally a footer
 * callback. writeChannels walks ChannelRows in export order and passes each row, with its running
 * number, to the channel callback; that callback builds lines in OutputFile's buffer and ends each
 * one with endLine. At the end the temporary file is committed over the target. Values are copied
 * as the store's UTF-8 bytes through appendOneLine or appendCdata, and writeFormat picks the
 * writer, handing the user settings only to Samsung and Openbox.
 */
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
    // The tables are opened before the target, so a read failure returns before any temporary file
    // is created.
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
    // A failed write (a full disk) ends the walk: the file is lost, and reading on would
    // only cost time.
    while (!out.failed() && rows.next(row)) {
        channel(out, row, ++number);
        // 0xff masks the low eight bits, so reports come only on the 256th, 512th, … channel, and
        // then only when 50 ms have passed since the last one; a file of 1000 channels checks the
        // clock three times.
        if (progress && (number & 0xff) == 0 && sinceProgress.elapsed() >= 50) {
            progress(number);
            sinceProgress.restart();
        }
    }
    // number counts every channel handed to the callback, including the one whose line failed to
    // write.
    if (out.failed())
        return WriteResult::failure(out.errorString(), number);
    // next() returned false because of a read error rather than the end of the rows.
    if (!rows.ok())
        return WriteResult::failure(rows.error()); // the unfinished file is discarded
    // The footer is written only after every row was read without failure.
    if (footer)
        footer(out);
    // commit writes the remaining buffer and renames the temporary file; a failure here still
    // leaves the old target in place.
    if (!out.commit())
        return WriteResult::failure(out.errorString());
    return WriteResult::success(number);
}

// tvg-id="…" tvg-name="…" tvg-logo="…" group-title="…" with `separator` between them.
void attributeRun(QByteArray& line, const ChannelRow& row, char separator) {
    // With ' ' this gives tvg-id="a" tvg-name="b" tvg-logo="c" group-title="d"; with '-' the
    // pieces join as "a"-tvg-name="b" and so on.
    line.append("tvg-id=\"");
    appendOneLine(line, row.tvgid);
    line.append('"').append(separator).append("tvg-name=\"");
    appendOneLine(line, row.tvgname);
    line.append('"').append(separator).append("tvg-logo=\"");
    appendOneLine(line, row.logo);
    line.append('"').append(separator).append("group-title=\"");
    appendOneLine(line, row.grupa);
    line.append('"');
}

// A line holding a single space; Openbox, Opticum HD and LG use it as their header, and Openbox
// also writes it after every channel.
void blankLine(OutputFile& out) {
    out << " ";
    out.endLine();
}

} // namespace

WriteResult writeM3U(const QSqlDatabase& db, const QString& path, const store::TablePair& tables,
                     const Progress& progress) {
    bool ok = false;
    // The EPG address is read before writeChannels opens anything, so a failure there leaves no
    // file.
    const std::optional<QByteArray> epg = epgAddress(db, &ok);
    if (!ok)
        return WriteResult::failure(QStringLiteral("the EPG address cannot be read"));
    const auto header = [&epg](OutputFile& out) {
        out << "#EXTM3U";
        // Without an SS_Epg row the header is just #EXTM3U; a row with a null address still gives
        // x-tvg-url="".
        if (epg) {
            out << " x-tvg-url=\"";
            // appendOneLine works on a QByteArray, so the address goes straight into the buffer
            // through line().
            appendOneLine(out.line(), *epg);
            out << "\"";
        }
        out.endLine();
    };
    const auto channel = [](OutputFile& out, const ChannelRow& row, qint64) {
        QByteArray& line = out.line();
        line.append("#EXTINF:-1 ");
        attributeRun(line, row, ' ');
        // The attribute is written only when hasParentalCode finds a nonzero number; "0", empty or
        // non-numeric codes leave it out.
        if (hasParentalCode(row.parentCode)) {
            line.append(" parent-code=\"");
            appendOneLine(line, row.parentCode);
            line.append('"');
        }
        // Each channel gives two lines: the #EXTINF line ending in the name, then the link on its
        // own.
        line.append(',');
        appendOneLine(line, row.name);
        out.endLine();
        appendOneLine(out.line(), row.link);
        out.endLine();
    };
    return writeChannels(db, path, tables, progress, header, channel);
}

WriteResult writeEnigma2(const QSqlDatabase& db, const QString& path,
                         const store::TablePair& tables, const Progress& progress) {
    const auto header = [](OutputFile& out) {
        out << "#NAME IPTV";
        out.endLine();
    };
    const auto channel = [](OutputFile& out, const ChannelRow& row, qint64 number) {
        QByteArray& line = out.line();
        // The running number from writeChannels fills the fourth field, so the first channel
        // starts with 4097:0:1:1:0:0:0:0:0:0:.
        line.append("#SERVICE 4097:0:1:")
            .append(QByteArray::number(number))
            .append(":0:0:0:0:0:0:");
        // The service reference is colon-separated, so the address's own colons are escaped.
        const qsizetype linkStart = line.size();
        appendOneLine(line, row.link);
        if (QByteArrayView(line).sliced(linkStart).contains(':')) {
            QByteArray link = line.sliced(linkStart);
            link.replace(":", "%3a");
            line.truncate(linkStart);
            line.append(link);
        }
        line.append(':');
        appendOneLine(line, row.name);
        out.endLine();
        // The name is repeated on a #DESCRIPTION line after each #SERVICE line.
        out << "#DESCRIPTION ";
        appendOneLine(out.line(), row.name);
        out.endLine();
    };
    return writeChannels(db, path, tables, progress, header, channel);
}

WriteResult writeSamsung(const QSqlDatabase& db, const QString& path, const QString& iconAddress,
                         const store::TablePair& tables, const Progress& progress) {
    const auto header = [](OutputFile& out) {
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        out.endLine();
        out << "<items>";
        out.endLine();
    };
    // The same for every channel.
    QByteArray description("        <description><![CDATA[");
    // Built once before the walk and captured by reference; the icon address goes through
    // appendCdata, so a "]]>" in Settings.ini cannot close the section.
    appendCdata(description, QByteArray("<img src=\"") + iconAddress.toUtf8() + "\">Lumo TV");
    description.append("]]></description>");
    const auto channel = [&description](OutputFile& out, const ChannelRow& row, qint64) {
        // Every channel becomes five lines: the channel tag, the title, the shared description,
        // stream_url and the closing tag.
        out << "<channel>";
        out.endLine();
        // No piece of the title can end in "]]" right before a ">" of the next, so the
        // pieces are made safe one by one.
        QByteArray& line = out.line();
        line.append("        <title><![CDATA[-1 tvg-id=\"");
        appendCdata(line, row.tvgid);
        line.append("\" tvg-name=\"");
        appendCdata(line, row.tvgname);
        line.append("\" tvg-logo=\"");
        appendCdata(line, row.logo);
        line.append("\" group-title=\"");
        appendCdata(line, row.grupa);
        line.append('"');
        // The name follows the closing quote of group-title directly, with no separator.
        appendCdata(line, row.name);
        line.append("]]></title>");
        out.endLine();
        out << description;
        out.endLine();
        out << "        <stream_url><![CDATA[";
        appendCdata(out.line(), row.link);
        out << "]]></stream_url>";
        out.endLine();
        out << "</channel>";
        out.endLine();
    };
    const auto footer = [](OutputFile& out) {
        out << "</items>";
        out.endLine();
    };
    return writeChannels(db, path, tables, progress, header, channel, footer);
}

WriteResult writeOpenbox(const QSqlDatabase& db, const QString& path, const QString& description,
                         const store::TablePair& tables, const Progress& progress) {
    // The description from the settings is joined to "[Description]" once, on one line, and
    // repeated for every channel.
    QByteArray describe("[Description]");
    appendOneLine(describe, description.toUtf8());
    const auto channel = [&describe](OutputFile& out, const ChannelRow& row, qint64) {
        QByteArray& line = out.line();
        // Each channel gives four lines: [TITLE], [URL], the description and a blank line.
        line.append("[TITLE]-1 ");
        attributeRun(line, row, ' ');
        line.append(',');
        appendOneLine(line, row.name);
        out.endLine();
        out << "[URL]";
        appendOneLine(out.line(), row.link);
        out.endLine();
        out << describe;
        out.endLine();
        blankLine(out);
    };
    return writeChannels(db, path, tables, progress, blankLine, channel);
}

WriteResult writeOpticumHD(const QSqlDatabase& db, const QString& path,
                           const store::TablePair& tables, const Progress& progress) {
    const auto channel = [](OutputFile& out, const ChannelRow& row, qint64) {
        // Two lines per channel: a fixed "#EXTINF:0," line, then "I: " with the link, followed on
        // that same line by the #EXTINF:-1 attributes and the name.
        out << "#EXTINF:0,";
        out.endLine();
        QByteArray& line = out.line();
        line.append("I: ");
        appendOneLine(line, row.link);
        line.append("#EXTINF:-1 ");
        attributeRun(line, row, ' ');
        line.append(',');
        appendOneLine(line, row.name);
        out.endLine();
    };
    return writeChannels(db, path, tables, progress, blankLine, channel);
}

WriteResult writeLG(const QSqlDatabase& db, const QString& path, const store::TablePair& tables,
                    const Progress& progress) {
    const auto channel = [](OutputFile& out, const ChannelRow& row, qint64) {
        QByteArray& line = out.line();
        // One line per channel: ext, the #EXTINF attributes, then the name and the link, separated
        // by commas.
        line.append("ext,#EXTINF:-1 ");
        attributeRun(line, row, ' ');
        line.append(',');
        appendOneLine(line, row.name);
        line.append(',');
        appendOneLine(line, row.link);
        out.endLine();
    };
    return writeChannels(db, path, tables, progress, blankLine, channel);
}

WriteResult writeAzbox(const QSqlDatabase& db, const QString& path, const store::TablePair& tables,
                       const Progress& progress) {
    const auto channel = [](OutputFile& out, const ChannelRow& row, qint64 number) {
        QByteArray& line = out.line();
        // The line starts with the running number, so the first channel reads "1,#EXTINF:-1 …",
        // and ",256," separates the name from the link.
        line.append(QByteArray::number(number)).append(",#EXTINF:-1 ");
        attributeRun(line, row, ' ');
        line.append(',');
        appendOneLine(line, row.name);
        line.append(",256,");
        appendOneLine(line, row.link);
        out.endLine();
    };
    // An empty header: the file starts with the first channel's line.
    return writeChannels(db, path, tables, progress, {}, channel);
}

WriteResult writeOpenboxX5(const QSqlDatabase& db, const QString& path,
                           const store::TablePair& tables, const Progress& progress) {
    const auto channel = [](OutputFile& out, const ChannelRow& row, qint64) {
        QByteArray& line = out.line();
        // '-' joins the attributes and the name, and a space sets off the link:
        // #EXTINF:-1tvg-id="…"-…-group-title="…"-name link.
        line.append("#EXTINF:-1");
        attributeRun(line, row, '-');
        line.append('-');
        appendOneLine(line, row.name);
        line.append(' ');
        appendOneLine(line, row.link);
        out.endLine();
    };
    return writeChannels(db, path, tables, progress, {}, channel);
}

WriteResult writeFormat(Format format, const QSqlDatabase& db, const QString& path,
                        const ExportSettings& settings, const store::TablePair& tables,
                        const Progress& progress) {
    // Only Samsung and Openbox take a value from settings; the other writers ignore it.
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
    // Reached only for a value outside the enum.
    return WriteResult::failure(QStringLiteral("unknown format"));
}

} // namespace exports
