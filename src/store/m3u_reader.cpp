#include "store/m3u_reader.h"

#include "store/database.h"
#include "store/deferred_indexes.h"
#include "store/group_counts.h"
#include "store/import_observer.h"
#include "store/language.h"
#include "store/load_snapshot.h"
#include "store/m3u_entry_end.h"
#include "store/m3u_line_reader.h"
#include "store/m3u_load.h"
#include "store/m3u_rewrite.h"
#include "store/m3u_row_writer.h"
#include "store/sql.h"
#include "store/transaction.h"
#include "store/utf8.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

namespace m3u {
namespace {

constexpr char kLive[] = "Live";
constexpr char kVod[] = "VOD";
constexpr char kRadio[] = "Radio";

constexpr qsizetype kFirstLineLimit = 500;
// Raw bytes that surely decode to more than 500 characters unless a NUL cuts them first
// (a character takes at most four bytes, each written at most as a three-byte escape).
constexpr qsizetype kFirstLineProbe = 8192;
// How much of the first line is searched for the guide address.
constexpr qsizetype kGuideAddressProbe = qsizetype(1) << 20;
constexpr qint64 kPumpIntervalMs = 50;

// Texts of the language file's [Main] section.
constexpr int kLineTooLongText = 184;
constexpr int kUtf16Text = 185;

bool hasByte(QByteArrayView raw, char byte) {
    return !raw.isEmpty() && std::memchr(raw.data(), byte, size_t(raw.size())) != nullptr;
}

// The first line of a file starting with `head`, without its line end.
QByteArrayView firstLineOf(QByteArrayView head) {
    qsizetype end = 0;
    while (end < head.size() && head[end] != '\r' && head[end] != '\n')
        ++end;
    return head.first(end);
}

// True when the file starts as UTF-16 text: with its byte-order mark, or as ASCII with a
// zero byte beside every character. Read as UTF-8 such a file yields no entry at all.
bool looksLikeUtf16(QByteArrayView head) {
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        return true;
    constexpr qsizetype kUnits = 4;
    if (head.size() < 2 * kUnits)
        return false;
    for (const int zeroAt : {0, 1}) {
        bool interleaved = true;
        for (qsizetype unit = 0; unit < kUnits && interleaved; ++unit) {
            const char zero = head[2 * unit + zeroAt];
            const auto ascii = static_cast<unsigned char>(head[2 * unit + 1 - zeroAt]);
            interleaved = zero == 0 && ascii != 0 && ascii < 0x80;
        }
        if (interleaved)
            return true;
    }
    return false;
}

// `raw` up to its first zero byte, where every decoded line ends.
QByteArrayView beforeZero(QByteArrayView raw) {
    if (const void* zero = raw.isEmpty() ? nullptr : std::memchr(raw.data(), 0, size_t(raw.size())))
        raw = raw.first(static_cast<const char*>(zero) - raw.data());
    return raw;
}

// The line as it stands in the file, without resolving percent escapes: how a stream
// address is stored. Cut at a zero byte as every decoded line is.
QString lineAsStored(QByteArrayView raw) {
    return UTF8::UTF8_To_Text(beforeZero(raw));
}

// True when every byte is below 0x80: such bytes decode to as many characters, each the
// same number, and encode back to themselves.
bool isAscii(QByteArrayView bytes) {
    const char* data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype at = 0;
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + at, 8);
        if (word & 0x8080808080808080ull)
            return false;
    }
    for (; at < size; ++at) {
        if (static_cast<unsigned char>(data[at]) & 0x80)
            return false;
    }
    return true;
}

template <typename View> View withoutLeadingBlanks(View text) {
    qsizetype at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    return text.sliced(at);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The length of the part of `raw` that survives decoding: decoding ends a line at the first
// byte that decodes to zero, a zero byte or an escape such as "%00" or "%zz" (the escape
// rule of the UTF-8 helpers: up to two following characters, blanks, tabs and line feeds
// skipped, reading stops at the first non-hex character).
qsizetype decodedPartLength(QByteArrayView raw) {
    for (qsizetype j = 0; j < raw.size(); ++j) {
        if (raw[j] == '\0')
            return j;
        if (raw[j] != '%')
            continue;
        unsigned value = 0;
        for (qsizetype k = j + 1; k <= j + 2 && k < raw.size(); ++k) {
            const char c = raw[k];
            if (c == ' ' || c == '\t' || c == '\n')
                continue;
            const int digit = hexValue(c);
            if (digit < 0)
                break;
            value = value * 16 + unsigned(digit);
        }
        if ((value & 0xFF) == 0)
            return j;
        j += 2;
    }
    return raw.size();
}

bool containsEntryTag(QByteArrayView raw) {
    // "#EXTINF:" anywhere, any letter case.
    const char* data = raw.data();
    qsizetype at = 0;
    while (at + 8 <= raw.size()) {
        const void* hash = std::memchr(data + at, '#', size_t(raw.size() - at));
        if (!hash)
            return false;
        at = static_cast<const char*>(hash) - data;
        if (at + 8 > raw.size())
            return false;
        if (qstrnicmp(data + at, "#EXTINF:", 8) == 0)
            return true;
        ++at;
    }
    return false;
}

// An address line starts with one of these, exactly (capitals or a leading blank do not
// match). "rtsp:" and "edp:" are not among them.
constexpr std::array<QByteArrayView, 6> kAddressSchemes{
    "https:", "http:", "udp:", "rtp:", "hrtp:", "tcp:"};

bool startsWithAddressScheme(QByteArrayView text) {
    for (QByteArrayView scheme : kAddressSchemes) {
        if (text.startsWith(scheme))
            return true;
    }
    return false;
}

bool isAddressLine(QByteArrayView raw) {
    // The test is on the decoded line; escapes can only matter within its first bytes.
    constexpr qsizetype kProbe = 18; // six characters, each at most a three-byte escape
    const QByteArrayView start = raw.first(std::min(raw.size(), kProbe));
    if (!hasByte(start, '%'))
        return startsWithAddressScheme(raw);
    return startsWithAddressScheme(UTF8::decodeLine(start).toLatin1());
}

QString rightTrimmed(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return end == text.size() ? text : text.first(end);
}

// The kind of an entry from the end of its judged text: radio, a film ending, else live.
template <typename Text, typename Ending>
const char* kindOf(Text judged, bool radio, Form form, const std::array<Ending, 6>& vodEndings,
                   Ending transportStream) {
    if (radio)
        return kRadio;
    for (Ending ending : vodEndings) {
        if (judged.endsWith(ending))
            return kVod;
    }
    if (form == Form::OneEntryPerLine && judged.endsWith(transportStream))
        return kVod;
    return kLive;
}

const char* kindOf(QStringView judged, bool radio, Form form) {
    static constexpr std::array<QStringView, 6> vodEndings{u".avi", u".mp4", u"mp4/",
                                                           u".mkv", u".wmv", u".flv"};
    return kindOf(judged, radio, form, vodEndings, QStringView(u".ts"));
}

// The same for ASCII text, which reads the same as bytes.
const char* kindOf(QByteArrayView judged, bool radio, Form form) {
    static constexpr std::array<QByteArrayView, 6> vodEndings{".avi", ".mp4", "mp4/",
                                                              ".mkv", ".wmv", ".flv"};
    return kindOf(judged, radio, form, vodEndings, QByteArrayView(".ts"));
}

// The fields of the last counted entry line, kept until its row is written or it is
// dropped. The texts may share the storage of `line`, which is kept with them.
struct Entry {
    QString line;
    QString group;
    QString name;
    QString tvgName;
    QString tvgId;
    QString logo;
    QString inlineLink;
    int parentCode = 0;
    bool radio = false;
};

// `text` without trailing blanks, sharing its storage: valid while `text` is.
QString rightTrimmedView(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return end == text.size() ? text : QString::fromRawData(text.constData(), end);
}

// A copy that owns its characters (the entry it came from may go first).
QString detached(const QString& text) {
    return QString(text.constData(), text.size());
}

class Load {
public:
    Load(const QSqlDatabase& db, const ReaderOptions& options, ImportObserver& observer,
         ReadResult& result)
        : db_(db), options_(options), observer_(observer), result_(result) {}

    bool emptyTables() {
        QList<store::TablePair> pairs{options_.tables};
        pairs += options_.alsoEmptied;
        for (const store::TablePair& pair : pairs) {
            if (!store::tables::channelTables().contains(pair.channels) ||
                !store::tables::groupTables().contains(pair.groups))
                return fail(QStringLiteral("unknown table"));
            for (const QString& table : {pair.channels, pair.groups}) {
                QSqlQuery query(db_);
                if (!query.exec(QStringLiteral("DELETE FROM %1").arg(table)))
                    return fail(query.lastError().text());
            }
        }
        if (options_.keepGuideAddress &&
            !store::execute(db_, QStringLiteral("DELETE FROM SS_Epg"), {}, &result_.error))
            return false;
        return true;
    }

    bool keepGuideAddress(const QString& address) {
        if (!options_.keepGuideAddress || address.isEmpty())
            return true;
        return store::execute(db_, QStringLiteral("INSERT INTO SS_Epg (ssepgurl) VALUES (?)"),
                              {address}, &result_.error);
    }

    // Reads every line of `path` in `form`; false on a failure (recorded in the result).
    // A stop request ends it with true and stopped() set. `rewritten`: what the
    // one-entry-per-line rewrite saw of the original file's end (its joined lines no longer
    // show what followed the last entry line); ignored when `path` is the file itself,
    // whose lines are judged here.
    bool readLines(const QString& path, Form form, LastEntryEnd rewritten) {
        form_ = form;
        result_.form = form;
        if (!writer_.prepare(db_, options_.tables, form == Form::LineByLine, &result_.error))
            return false;
        LineReader in(options_.longestLine);
        if (!in.open(path)) {
            result_.fileMissing = !Funkcije::File_Exists(path);
            return fail(in.errorString());
        }
        observer_.readingStarted();
        pump();
        clock_.start();

        QByteArrayView raw;
        qint64 lines = 0;
        while (in.next(raw)) {
            if ((++lines & 0x3F) == 0 && clock_.elapsed() >= kPumpIntervalMs)
                pump();
            if (observer_.stopRequested()) {
                stopped_ = true;
                break;
            }
            if (containsEntryTag(raw)) {
                if (!entryLine(raw, in.lineEnded()))
                    return false;
                continue;
            }
            if (isAddressLine(raw) && !addressLine(raw))
                return false;
            // An address line closes the entry whether or not the reader takes its address
            // (rtsp:, capitals, a leading blank): the file went on past the entry. A
            // directive, filler or an address cut short ("htt") does not.
            if (lastEntry_ == LastEntryEnd::Open)
                lastEntry_ = entryEndAfter(raw, in.lineEnded());
        }
        if (in.failed()) {
            // The rows read before the failure are stored like those of any failed load.
            QString followingError;
            endRows(&followingError);
            if (in.lineTooLong())
                result_.unreadable = Unreadable::LineTooLong;
            return fail(in.lineTooLong() ? Language::Text(QStringLiteral("Main"), kLineTooLongText)
                                         : in.errorString());
        }
        if (!endRows(&result_.error))
            return false;
        const LastEntryEnd lastEntry = form == Form::OneEntryPerLine ? rewritten : lastEntry_;
        const bool cut = lastEntry == LastEntryEnd::Unfinished ||
                         (lastEntry == LastEntryEnd::Open && !entryAddressed_);
        if (options_.lastEntryMustBeWhole && cut && !stopped_) {
            result_.unreadable = Unreadable::CutInsideEntry;
            return fail(Language::Text(QStringLiteral("Main"), kCutDownloadText));
        }
        pump();
        return true;
    }

    bool stopped() const { return stopped_; }

    bool fail(const QString& error) {
        result_.error = error;
        return false;
    }

private:
    // Stores the rows still waiting in the writer's batch and releases its statements.
    bool endRows(QString* error) {
        const bool flushed = writer_.flush(error);
        writer_.finish();
        result_.channels = writer_.channelCount();
        result_.groups = writer_.groupCount();
        return flushed;
    }

    void pump() {
        LoadProgress progress;
        progress.counter = counter_;
        const QString& group = shownIsEntry_ ? entry_.group : shownGroup_;
        const QString& name = shownIsEntry_ ? entry_.name : shownName_;
        progress.groupText = QStringLiteral("Group : ") + detached(rightTrimmed(group));
        progress.channelText = detached(rightTrimmed(name));
        observer_.progress(progress);
        observer_.pumpEvents();
        clock_.restart();
    }

    // What the panel shows next: the entry as it is now. Its texts are taken over only
    // when the entry goes (most entries go unseen between two pumps).
    void show() { shownIsEntry_ = true; }

    void keepShown() {
        if (!shownIsEntry_)
            return;
        // The texts may point into the entry's line, which is kept with them.
        shownLine_ = std::move(entry_.line);
        shownGroup_ = std::move(entry_.group);
        shownName_ = std::move(entry_.name);
        shownIsEntry_ = false;
    }

    QString cleanGroup(const QString& text) {
        // Neighbouring entries nearly always share their group: clean each text once.
        if (!hasLastGroup_ || text != lastGroupText_) {
            lastGroupText_ = detached(text);
            lastGroupClean_ = detached(options_.groupCleaning.apply(text));
            hasLastGroup_ = true;
        }
        return lastGroupClean_;
    }

    // `ended`: a line break followed the line.
    bool entryLine(QByteArrayView raw, bool ended) {
        QString x = UTF8::decodeLine(raw);
        // The stored address keeps the file's own spelling; without escapes both are equal.
        // Where decoding cut the line short, the address is looked for in the same part.
        const bool escaped = hasByte(raw, '%');
        QString storedWithEscapes;
        if (escaped)
            storedWithEscapes = lineAsStored(raw.first(decodedPartLength(raw)));
        if (form_ == Form::LineByLine && x.startsWith(u"#EXTM3U")) {
            // A header glued to the first entry: read the entry as if it were not there.
            x.remove(QStringLiteral("#EXTM3U"));
            storedWithEscapes.remove(QStringLiteral("#EXTM3U"));
        }
        const QString& asStored = escaped ? storedWithEscapes : x;

        // Without escapes the stored line is the decoded one: one pass finds the address too.
        EntryCut fields = cutEntry(x, !escaped);
        if (options_.groupKeyReach >= 0 && x.size() > options_.groupKeyReach &&
            AttributeKeys::find(x).group >= options_.groupKeyReach)
            fields.groupText = QString();
        Entry cut;
        cut.group = cleanGroup(fields.groupText);
        QString name = options_.displayNameCleaning.apply(fields.displayNameText);
        // The tvg-name is mostly the display name again: clean it only once then.
        cut.tvgName = options_.tvgNameCleaning.isSameAs(options_.displayNameCleaning) &&
                              fields.tvgNameText == fields.displayNameText
                          ? name
                          : options_.tvgNameCleaning.apply(fields.tvgNameText);
        cut.name = std::move(name);
        if (options_.dropGroupTagFromName && cut.name.contains(u'#')) {
            const QString tag = QStringLiteral("#EXTGRP:") + cut.group;
            if (cut.name.contains(tag)) {
                QString stripped = cut.name;
                stripped.remove(tag);
                if (!stripped.isEmpty())
                    cut.name = std::move(stripped);
            }
        }
        cut.tvgId = fields.tvgId.isEmpty() ? QStringLiteral("ext") : std::move(fields.tvgId);
        cut.logo = std::move(fields.logo);
        cut.inlineLink = escaped ? Izdvoji_Link(asStored) : std::move(fields.inlineLink);
        cut.parentCode = fields.parentCode;
        cut.radio = form_ == Form::LineByLine && fields.radio;
        // The cut texts may share the line's storage, which moves along with them.
        cut.line = std::move(x);

        if (!cut.name.isEmpty() && cut.tvgName.isEmpty())
            cut.tvgName = cut.name;
        if (cut.name.isEmpty() && !cut.tvgName.isEmpty())
            cut.name = cut.tvgName;

        // Until an address line follows, or unless the line holds its address, the file
        // would end inside this entry.
        lastEntry_ = entryLineEnd(raw, ended);
        entryAddressed_ = false;
        // The same name as the entry still waiting: its fields are replaced, nothing counted.
        const bool replacesPending = cut.name == pendingName_;
        keepShown();
        entry_ = std::move(cut);
        // The pending name points into the entry's texts: again after each replacement.
        pendingName_ = rightTrimmedView(entry_.name);
        if (replacesPending)
            return true;

        ++counter_;
        counted_ = true;
        result_.counter = counter_;
        show();
        if (entry_.inlineLink.isEmpty())
            return true;

        const bool judgeOnName = options_.tvgNameTrueJudgesKindOnName &&
                                 form_ == Form::OneEntryPerLine && tvgNameReadsTrue(entry_.line);
        const char* kind = kindOf(judgeOnName ? QStringView(entry_.name) : QStringView(entry_.line),
                                  entry_.radio, form_);
        const bool written = writeRow(entry_.inlineLink, kind);
        clearEntry();
        entryAddressed_ = true;
        return written;
    }

    bool addressLine(QByteArrayView raw) {
        if (!counted_) {
            ++counter_;
            result_.counter = counter_;
        }
        show();
        bool written = true;
        if (!entry_.name.isEmpty()) {
            const QByteArrayView stored = beforeZero(raw);
            // Decoded, stored and encoded again, plain ASCII stays as it is; the kind is
            // judged on the line with its escapes resolved, which mostly stays ASCII too.
            QByteArrayView judged;
            if (isAscii(stored)) {
                if (!hasByte(raw, '%')) {
                    judged = stored;
                } else {
                    if (resolved_.size() < raw.size())
                        resolved_.resize(raw.size());
                    judged = QByteArrayView(resolved_.constData(),
                                            UTF8::lineBytes(raw, resolved_.data()));
                    if (!isAscii(judged))
                        judged = QByteArrayView();
                }
            }
            if (judged.data()) {
                written = writeRow(QStringView(), kindOf(judged, entry_.radio, form_),
                                   withoutLeadingBlanks(stored));
            } else {
                const QString asStored = lineAsStored(raw);
                const QString x = hasByte(raw, '%') ? UTF8::decodeLine(raw) : asStored;
                written = writeRow(withoutLeadingBlanks(QStringView(asStored)),
                                   kindOf(x, entry_.radio, form_));
            }
        }
        clearEntry();
        return written;
    }

    bool writeRow(QStringView link, const char* kind,
                  std::optional<QByteArrayView> linkUtf8 = std::nullopt) {
        ChannelRow row;
        row.grupa = withoutLeadingBlanks(QStringView(entry_.group));
        row.name = withoutLeadingBlanks(QStringView(entry_.name));
        row.tvgname = withoutLeadingBlanks(QStringView(entry_.tvgName));
        row.tvgid = withoutLeadingBlanks(QStringView(entry_.tvgId));
        row.logo = withoutLeadingBlanks(QStringView(entry_.logo));
        row.link = link;
        if (linkUtf8) {
            row.linkUtf8 = *linkUtf8;
            row.linkIsUtf8 = true;
        }
        row.broj = counter_;
        row.parentCode = entry_.parentCode;
        row.type = kind;
        return writer_.write(row, &result_.error);
    }

    void clearEntry() {
        keepShown();
        entry_ = Entry();
        pendingName_.clear();
    }

    const QSqlDatabase& db_;
    const ReaderOptions& options_;
    ImportObserver& observer_;
    ReadResult& result_;
    PlaylistWriter writer_;
    QElapsedTimer clock_;
    Form form_ = Form::LineByLine;

    Entry entry_;
    // The waiting entry's name without trailing blanks; points into entry_'s texts.
    QString pendingName_;
    QByteArray resolved_;       // an address line with its escapes resolved
    bool shownIsEntry_ = false; // else the texts below, kept from an entry that went
    QString shownLine_;         // the same for the two texts below
    QString shownGroup_;
    QString shownName_;
    QString lastGroupText_;
    QString lastGroupClean_;
    bool hasLastGroup_ = false;
    int counter_ = 0;
    bool counted_ = false;
    bool stopped_ = false;
    // How the file went on after the last entry line (m3u_entry_end.h), and whether that
    // line held its own address.
    LastEntryEnd lastEntry_ = LastEntryEnd::Closed;
    bool entryAddressed_ = false;
};

} // namespace

QString guideAddress(QByteArrayView head) {
    const QByteArrayView line = firstLineOf(head);
    // Lower case changes only ASCII letters, byte for byte: positions stay the same.
    const QByteArray lower = line.toByteArray().toLower();
    for (const QByteArrayView key :
         {QByteArrayView("x-tvg-url=\""), QByteArrayView("url-tvg=\"")}) {
        const qsizetype at = lower.indexOf(key);
        if (at < 0)
            continue;
        const qsizetype start = at + key.size();
        const qsizetype close = lower.indexOf('"', start);
        if (close > start)
            return UTF8::UTF8_To_Text(line.sliced(start, close - start));
    }
    return QString();
}

bool firstLineCallsForRewrite(QByteArrayView head) {
    return UTF8::decodeLine(firstLineOf(head)).size() > kFirstLineLimit;
}

bool tvgNameReadsTrue(const QString& line) {
    const QString value = attributeValue(line, u"tvg-name=").trimmed();
    if (value.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    bool number = false;
    const double numeric = value.toDouble(&number);
    return number && numeric != 0.0;
}

ReadResult readPlaylist(const QSqlDatabase& db, const QString& path, const ReaderOptions& options,
                        ImportObserver& observer) {
    ReadResult result;
    store::Transaction transaction(db);
    if (!transaction.active()) {
        result.status = LoadStatus::Failed;
        result.undone = true;
        result.error = db.lastError().text();
        return result;
    }
    // Rows stored before a failure or a stop stay, as the user saw them arrive. The
    // tables' indexes are made again first; without them nothing is committed.
    // Sorting each index once at the end is cheaper than keeping it up to date per row:
    // those of the group table and the channel indexes on the group name are set aside
    // during the load. Channel numbers arrive in order, so an index on them only grows at
    // its end and stays: making it again would read the whole table once more.
    std::array<store::DeferredIndexes, 2> indexes;
    std::array<bool, 2> indexesSetAside{};
    auto rebuildIndexes = [&](QString* error) {
        for (size_t i = 0; i < indexes.size(); ++i) {
            if (!std::exchange(indexesSetAside[i], false))
                continue;
            if (!indexes[i].rebuild(error))
                return false;
        }
        return true;
    };
    // The first failure is the one reported: what fails after it mostly follows from it.
    auto finish = [&](LoadStatus status) {
        result.status = status;
        const bool kept =
            result.channels > 0 && (status == LoadStatus::Complete ||
                                    (status == LoadStatus::Stopped && options.keepRowsWhenStopped));
        if (options.replaceOnlyWhenRead && !kept) {
            // The indexes set aside come back with the rollback.
            transaction.rollback();
            result.undone = true;
            if (status == LoadStatus::Complete) {
                result.status = LoadStatus::Failed;
                result.unreadable = Unreadable::NoChannel;
            }
            return result;
        }
        {
            QString error;
            if (!rebuildIndexes(&error)) {
                transaction.rollback();
                result.undone = true;
                if (status != LoadStatus::Failed)
                    result.error = error;
                result.status = LoadStatus::Failed;
                return result;
            }
        }
        if (!transaction.commit()) {
            result.undone = true;
            if (status != LoadStatus::Failed) {
                result.status = LoadStatus::Failed;
                result.error = transaction.commitError();
            }
        }
        return result;
    };

    Load load(db, options, observer, result);
    if (!load.emptyTables())
        return finish(LoadStatus::Failed);
    if (options.alsoReplace && !options.alsoReplace(db, &result.error))
        return finish(LoadStatus::Failed);
    if (path.isEmpty())
        return finish(LoadStatus::NoFile);

    Form form = Form::LineByLine;
    {
        LineReader probe;
        if (!probe.open(path)) {
            result.fileMissing = !Funkcije::File_Exists(path);
            result.error = probe.errorString();
            return finish(LoadStatus::Failed);
        }
        const QByteArray head = probe.peekStart(kFirstLineProbe);
        if (looksLikeUtf16(head)) {
            result.unreadable = Unreadable::Utf16Text;
            result.error = Language::Text(QStringLiteral("Main"), kUtf16Text);
            return finish(LoadStatus::Failed);
        }
        if (firstLineCallsForRewrite(head))
            form = Form::OneEntryPerLine;
        if (options.keepGuideAddress &&
            !load.keepGuideAddress(guideAddress(probe.peekStart(kGuideAddressProbe))))
            return finish(LoadStatus::Failed);
    }

    QString source = path;
    LastEntryEnd lastEntry = LastEntryEnd::Open;
    if (form == Form::OneEntryPerLine) {
        result.form = form;
        observer.rewriteStarted();
        const bool rewritten =
            Prepisi_Playlistu(path, options.rewriteFile, &observer, &result.error, &lastEntry);
        observer.rewriteFinished();
        if (!rewritten)
            return finish(LoadStatus::Failed);
        source = options.rewriteFile;
    }

    indexesSetAside[0] = indexes[0].setAside(db, options.tables.channels, QStringLiteral("grupa"));
    indexesSetAside[1] = indexes[1].setAside(db, options.tables.groups);
    const bool linesRead = load.readLines(source, form, lastEntry);
    observer.linesEnded();
    if (!linesRead)
        return finish(LoadStatus::Failed);
    // The group counts below read the indexes on the group names.
    if (!rebuildIndexes(&result.error)) {
        transaction.rollback();
        result.undone = true;
        result.status = LoadStatus::Failed;
        return result;
    }
    if (!store::Zapisi_Stevilo_Grupa(db, options.tables, &result.error))
        return finish(LoadStatus::Failed);
    if (load.stopped())
        return finish(LoadStatus::Stopped);
    if (options.takeLoadSnapshot) {
        observer.snapshotStarted();
        // The live playlist's snapshot keeps the guide address the load found with it.
        const bool taken = options.tables.channels == store::tables::live().channels &&
                                   options.tables.groups == store::tables::live().groups
                               ? store::takeLoadSnapshot(db, &result.error)
                               : store::copyPlaylist(db, options.tables,
                                                     store::tables::loadSnapshot(), &result.error);
        if (!taken)
            return finish(LoadStatus::Failed);
    }
    return finish(LoadStatus::Complete);
}

} // namespace m3u
