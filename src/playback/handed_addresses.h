#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <optional>
#include <vector>

namespace playback {

// The relay addresses handed out in one play, which alone the relay serves: the play's own,
// every address the relay wrote into a text it passed, the targets of the redirects it
// passed on, and what an XML text lets its reader make of itself (its relative references
// resolved against its address and its bases, its segment templates filled in). A request
// for any other path or query, on whatever origin the play named, is refused.
//
// The addresses are kept as keyed 64-bit hashes of their path and query: a live stream
// names new segments for hours, so the oldest are forgotten by the generation (the newest
// kGeneration of them are always known).
class HandedAddresses {
public:
    static constexpr qsizetype kGeneration = 256 * 1024;
    static constexpr qsizetype kMaximumTemplates = 256;

    HandedAddresses();

    void clear();
    // A relay request target ("/<secret>/<origin>/<path>?<query>") handed out; `hops`: the
    // redirects that led to it.
    void add(QByteArrayView target, int hops = 0);
    // The same for a target already as normalized() writes it.
    void addNormalized(const QByteArray& target, int hops = 0);
    // What the XML text `text`, served at the relay address `address`, lets its reader ask
    // for: only addresses under the relay's `prefix` ("http://127.0.0.1:<port>/<secret>/")
    // count.
    void addMarkup(QByteArrayView text, const QUrl& address, QByteArrayView prefix);
    // The redirects that led to `target` when it was handed out; none when it was not.
    std::optional<int> find(QByteArrayView target) const;
    qsizetype size() const { return current_.size() + previous_.size(); }

    // A request target as it is compared: parsed and written again, so that an escape
    // written in another letter case or a character escaped by one side only still match.
    static QByteArray normalized(QByteArrayView target);

private:
    quint64 key(QByteArrayView normalizedTarget) const;

    size_t seed_;
    QSet<quint64> current_;
    QSet<quint64> previous_;
    QHash<quint64, int> hops_; // of redirect targets only
    std::vector<QRegularExpression> templates_;
};

} // namespace playback
