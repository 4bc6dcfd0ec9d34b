/*
 * Builds a synthetic extended-M3U playlist from a seeded SplitMix64 stream, so the same Options
 * always yield the same bytes. Writer keeps per-group state (kind, title, user token, archive
 * flag), which newGroup redraws every channelsPerGroup entries, and entry appends one #EXTINF line
 * and one address line per channel while counting into the caller's Summary. writePlaylist streams
 * the text to a file in chunks of about 1 MiB, and makePlaylist builds it whole in memory. Both
 * zero the Summary, write the header and then the entries from index 0 upward. Every choice is a
 * draw from the one stream, so adding, removing or reordering a draw changes the output for every
 * seed.
 */
#include "generator/playlist_generator.h"

#include <QFile>

#include <array>

namespace playlist_generator {
namespace {

// SplitMix64: fast, deterministic for a seed, good enough for test data.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        // The state moves by a fixed step on each call, and the two xor-shift-multiply rounds
        // below mix it into the returned value.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The bound must be positive; the result lies in 0..bound-1, for example 0..9 for a bound of
    // 10.
    int below(int bound) { return int(next() % std::uint64_t(bound)); }
    template <typename T, std::size_t N> const T& pick(const std::array<T, N>& items) {
        // N is the bound, so the index always falls inside the array.
        return items[std::size_t(below(int(N)))];
    }

private:
    std::uint64_t state_;
};

enum class Kind { Live, Vod, Radio };

// Name parts by script; UTF-8 source text.
constexpr std::array<const char*, 12> kLatin{"Sport",        "News",  "Kino",    "Muzika",
                                             "Dokumentarni", "Šport", "Čakovec", "Đakovo",
                                             "Ženska TV",    "Café",  "Nova",    "Planet"};
constexpr std::array<const char*, 8> kCyrillic{"Первый", "Россия", "НТВ",    "Спорт",
                                               "Кино",   "Мир",    "Звезда", "Матч"};
constexpr std::array<const char*, 6> kGreek{"ΕΡΤ", "Σκάι", "Αλφα", "Ειδήσεις", "Σπορ", "Κινημα"};
constexpr std::array<const char*, 6> kArabic{"الجزيرة", "العربية", "دبي",
                                             "رياضة",   "أفلام",   "أخبار"};
constexpr std::array<const char*, 6> kChinese{"中央", "新闻", "体育", "电影", "卫视", "综艺"};
// Group titles are mostly plain English or country words; some are in the channels' scripts.
constexpr std::array<const char*, 10> kGroupWord{"Sport",   "News",  "Movies",      "Series",
                                                 "Kids",    "Music", "Documentary", "Entertainment",
                                                 "General", "Local"};
constexpr std::array<const char*, 8> kSuffix{"HD", "FHD", "4K", "SD", "+1", "HEVC", "RAW", "UHD"};
constexpr std::array<const char*, 10> kCountry{"EX", "UK", "DE", "FR", "IT",
                                               "ES", "RU", "GR", "AR", "CN"};
constexpr std::array<const char*, 4> kLiveEnding{".ts", ".m3u8", "", ".ts"};
constexpr std::array<const char*, 3> kVodEnding{".mkv", ".mp4", ".avi"};
constexpr std::array<const char*, 2> kRadioEnding{".mp3", ".aac"};

QByteArray word(Random& random) {
    // Ten equal outcomes: 0 and 1 give Cyrillic (two in ten), then one in ten each for Greek,
    // Arabic and Chinese, and 5 to 9 give Latin (half of all words).
    switch (random.below(10)) {
    case 0:
    case 1:
        return random.pick(kCyrillic);
    case 2:
        return random.pick(kGreek);
    case 3:
        return random.pick(kArabic);
    case 4:
        return random.pick(kChinese);
    default:
        return random.pick(kLatin);
    }
}

class Writer {
public:
    Writer(const Options& options, Summary& summary)
        : options_(options), summary_(summary), random_(options.seed) {}

    void header(QByteArray& out) {
        out += "#EXTM3U x-tvg-url=\"http://epg.example.net/guide.xml.gz\" url-tvg=\"http://"
               "epg.example.net/guide.xml.gz\"";
        // extraHeader goes before the line end, so it lengthens the single header line rather than
        // adding a line.
        out += options_.extraHeader;
        out += options_.lineEnd;
    }

    void entry(std::int64_t index, QByteArray& out) {
        // Indexes must run 0, 1, 2… in order; with 50 per group, groups start at 0, 50, 100, and
        // the state for index 0 comes from the first newGroup call.
        if (index % options_.channelsPerGroup == 0)
            newGroup();
        if (options_.mixedKinds) {
            // The first two channels of a group are one of each kind, the rest by chance.
            const std::int64_t place = index % options_.channelsPerGroup;
            // In mixed mode, place 0 is always Live and overrides the group's drawn kind, so Radio
            // never appears; place 1 is Vod, and later places are Vod or Live with even odds.
            kind_ = place == 0                            ? Kind::Live
                    : place == 1 || random_.below(2) == 0 ? Kind::Vod
                                                          : Kind::Live;
        }
        // The 1-based number ties together the name, id, archive path and address of one channel;
        // index 0 gives "1".
        const QByteArray number = QByteArray::number(index + 1);
        const QByteArray name =
            word(random_) + ' ' + word(random_) + ' ' + random_.pick(kSuffix) + ' ' + number;
        // For example "ch1.UK"; the tvg-logo path below reuses the same id.
        const QByteArray id = QByteArray("ch") + number + '.' + random_.pick(kCountry);

        out += "#EXTINF:-1 tvg-id=\"";
        out += id;
        out += "\" tvg-name=\"";
        out += name;
        out += "\" tvg-logo=\"https://logos.example.net/picons/1280x720/";
        out += id;
        out += ".png\" group-title=\"";
        out += group_;
        out += '"';
        if (kind_ == Kind::Radio)
            out += " radio=\"true\"";
        // catchup_ is drawn once per group, so either all of a group's channels get archive
        // attributes or none do.
        if (catchup_) {
            // Archive attributes hold addresses in quotes; they are never the stream.
            out += " catchup=\"default\" catchup-days=\"7\" catchup-source=\"http://cdn1.example."
                   "net:8080/timeshift/u";
            out += userToken_;
            out += "/{duration}/{Y}-{m}-{d}:{H}-{M}/";
            out += number;
            out += ".ts\"";
        }
        // About one entry in 40 gets a parent code.
        if (random_.below(40) == 0)
            out += " parent-code=\"1234\"";
        out += ',';
        out += name;
        out += options_.lineEnd;

        out += "http://cdn";
        // One of eight hosts, cdn1 to cdn8.
        out += QByteArray::number(random_.below(8) + 1);
        out += ".example.net:8080/";
        switch (kind_) {
        case Kind::Live:
            // userToken_ is drawn per group, so channels of a group share their user path.
            out += "live/u" + userToken_ + "/p4s5w0rd/";
            out += number;
            out += random_.pick(kLiveEnding);
            ++summary_.live;
            break;
        case Kind::Vod:
            out += "movie/u" + userToken_ + "/p4s5w0rd/";
            out += number;
            out += random_.pick(kVodEnding);
            ++summary_.vod;
            break;
        case Kind::Radio:
            out += "radio/";
            out += number;
            out += random_.pick(kRadioEnding);
            ++summary_.radio;
            break;
        }
        // Signed addresses carry escaped tokens that must survive as written.
        if (random_.below(4) == 0)
            out += "?token=a1b2%2Bc3d4%3D%3D&exp=1767225600";
        out += options_.lineEnd;
        ++summary_.entries;
    }

private:
    // The roll of 0..19 gives Live for 0–12 (13 in 20), Vod for 13–18 (6 in 20) and Radio for 19.
    // Mixed mode gives no prefix, since its groups hold both kinds.
    void newGroup() {
        ++summary_.groups;
        const int roll = random_.below(20);
        kind_ = roll < 13 ? Kind::Live : roll < 19 ? Kind::Vod : Kind::Radio;
        const char* prefix = options_.mixedKinds   ? ""
                             : kind_ == Kind::Live ? ""
                             : kind_ == Kind::Vod  ? "VOD | "
                                                   : "Radio | ";
        const QByteArray title =
            random_.below(5) == 0 ? word(random_) : QByteArray(random_.pick(kGroupWord));
        // summary_.groups is already incremented, so the first title ends in " 1" and every title
        // is unique.
        group_ = QByteArray(prefix) + random_.pick(kCountry) + " | " + title + ' ' +
                 QByteArray::number(summary_.groups);
        // Always six digits, 100000 to 999999.
        userToken_ = QByteArray::number(100000 + random_.below(900000));
        catchup_ = kind_ == Kind::Live && random_.below(5) < 3;
    }

    // Both are references, so a Writer must not outlive the Options and Summary it was given.
    const Options& options_;
    Summary& summary_;
    Random random_;
    Kind kind_ = Kind::Live;
    bool catchup_ = false;
    QByteArray group_;
    QByteArray userToken_;
};

} // namespace

bool writePlaylist(const QString& path, const Options& options, Summary* summary) {
    Summary local;
    // Without a caller's Summary, counts go to a local one; either way it is reset, so counts
    // never add up across calls.
    Summary& counts = summary ? *summary : local;
    counts = Summary();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    Writer writer(options, counts);
    QByteArray chunk;
    chunk.reserve(1 << 20);
    writer.header(chunk);
    for (std::int64_t i = 0; i < options.entries; ++i) {
        writer.entry(i, chunk);
        // The chunk is written out once it reaches 1 MiB less 4096 bytes, so one more entry of a
        // few hundred bytes stays within the reserved size.
        if (chunk.size() >= (1 << 20) - 4096) {
            // A short write returns false and leaves a partial file, with counts only up to the
            // last full chunk.
            if (file.write(chunk) != chunk.size())
                return false;
            counts.bytes += chunk.size();
            chunk.clear();
        }
    }
    // The remainder, which holds only the header when entries is zero or less.
    if (file.write(chunk) != chunk.size())
        return false;
    counts.bytes += chunk.size();
    return file.flush();
}

QByteArray makePlaylist(const Options& options, Summary* summary) {
    Summary local;
    Summary& counts = summary ? *summary : local;
    counts = Summary();
    Writer writer(options, counts);
    QByteArray out;
    writer.header(out);
    for (std::int64_t i = 0; i < options.entries; ++i)
        writer.entry(i, out);
    // bytes covers the whole text, header included, as the streamed version's sum of chunks does.
    counts.bytes = out.size();
    return out;
}

} // namespace playlist_generator
