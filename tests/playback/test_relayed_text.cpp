// The texts the player's stream relay hands to libVLC, read as libVLC's readers read them:
// afterwards every address they name is a relay address, or the text is refused.
#include "playback/relayed_text.h"

#include <QTest>

namespace {

// Stands for the relay: a web address becomes "R(<address>)", any other "REFUSED".
QByteArray relayed(const QUrl& url) {
    return playback::isWebStreamAddress(url) ? "R(" + url.toEncoded() + ")" : "REFUSED";
}

std::optional<QByteArray> rewritten(const QByteArray& text, QString* refusal) {
    playback::TextRelay relay;
    relay.base = QUrl(QStringLiteral("https://cdn.example/live/index.m3u8"));
    // This matches the start of every address that relayed writes.
    relay.prefix = "R(";
    relay.address = relayed;
    return playback::relayedText(text, relay, refusal);
}

} // namespace

// Each slot with a _data twin runs once for each of that twin's rows, which QTest finds by the
// slot's name.
class TestRelayedText : public QObject {
    Q_OBJECT

private slots:
    // Each row has a text and what must come of it. "-" in expected means the whole text must be
    // refused. Any other value is the exact rewritten bytes.
    void textsAsLibVlcGetsThem_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected"); // "-" refused
        // The CR LF line ends come out byte for byte; only the entry line changes.
        QTest::newRow("relative segment")
            << QByteArray("#EXTM3U\r\n#EXTINF:2,\r\nseg0.ts\r\n")
            << QByteArray("#EXTM3U\r\n#EXTINF:2,\r\nR(https://cdn.example/live/seg0.ts)\r\n");
        QTest::newRow("absolute path and absolute address")
            << QByteArray("#EXTM3U\n/a/1.ts\nhttp://other.example:8080/2.ts?t=1\n")
            << QByteArray("#EXTM3U\nR(https://cdn.example/a/1.ts)\n"
                          "R(http://other.example:8080/2.ts?t=1)\n");
        // URI values of tags are rewritten inside their quotes, and the other attributes (IV)
        // stay. The local file becomes "REFUSED" in place, and the text is still served.
        QTest::newRow("key and media attributes")
            << QByteArray("#EXTM3U\n#EXT-X-KEY:METHOD=AES-128,URI=\"key.bin\",IV=0x1\n"
                          "#EXT-X-MEDIA:TYPE=AUDIO,URI=\"file:///etc/passwd\"\n")
            << QByteArray("#EXTM3U\n#EXT-X-KEY:METHOD=AES-128,URI=\"R(https://cdn.example/"
                          "live/key.bin)\",IV=0x1\n#EXT-X-MEDIA:TYPE=AUDIO,URI=\"REFUSED\"\n");
        // The leading byte order mark is missing from the expected text, so the rewriting drops
        // it. The #EXTINF title stays, and both the file and device entries are replaced.
        QTest::newRow("local and device entries")
            << QByteArray(
                   "\xEF\xBB\xBF#EXTM3U\n#EXTINF:-1,A\nfile:///etc/passwd\nv4l2:///dev/video0\n")
            << QByteArray("#EXTM3U\n#EXTINF:-1,A\nREFUSED\nREFUSED\n");
        // In an XML manifest, element text holding a web address is rewritten where it stands.
        QTest::newRow("manifest of web addresses")
            << QByteArray("<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\"><BaseURL>https://cdn."
                          "example/d/</BaseURL></MPD>")
            << QByteArray("<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\"><BaseURL>R(https://cdn."
                          "example/d/)</BaseURL></MPD>");
        // A byte order mark inside an attribute value, ahead of an address, refuses the whole
        // playlist of entries.
        QTest::newRow("address behind a byte order mark in a playlist of entries")
            << QByteArray("<ASX><Ref href=\"\xEF\xBB\xBF//evil.example/x\"/>"
                          "<Ref href=\"\xEF\xBB\xBF"
                          "file:///etc/passwd\"/></ASX>")
            << QByteArray("-");
        // Unlike an M3U entry, a local file in a manifest is not replaced in place: the whole text
        // is refused.
        QTest::newRow("manifest naming a local file")
            << QByteArray("<MPD><BaseURL>file:///home/</BaseURL></MPD>") << QByteArray("-");
        // A text without a #EXTM3U header is still read line by line as a list of addresses, and
        // the device entry is replaced.
        QTest::newRow("address list naming a device")
            << QByteArray("http://a.example/1.ts\ndvb://frequency=1\n")
            << QByteArray("R(http://a.example/1.ts)\nREFUSED\n");

        // The attribute list by its grammar: a quoted value holds commas and "URI=".
        QTest::newRow("decoy inside a quoted value")
            << QByteArray("#EXTM3U\n#EXT-X-KEY:METHOD=AES-128,KEYFORMATVERSIONS=\"URI=\","
                          "URI=\"file:///tmp/key.bin\"\n")
            << QByteArray("#EXTM3U\n#EXT-X-KEY:METHOD=AES-128,KEYFORMATVERSIONS=\"URI=\","
                          "URI=\"REFUSED\"\n");
        // A second "URI=" inside the quoted value, behind two bytes above ASCII, refuses the whole
        // text.
        QTest::newRow("address behind URI= inside a quoted value")
            << QByteArray("#EXTM3U\n#EXT-X-KEY:METHOD=AES-128,KEYFORMATVERSIONS=\"URI=\xDE\xDD"
                          "URI=rfile:///tmp/key.bin\",IV=0x1\n")
            << QByteArray("-");
        // The unquoted URI value gains quotes when rewritten. The BYTERANGE after the comma is
        // kept as sent.
        QTest::newRow("map, unquoted, with a byte range")
            << QByteArray("#EXTM3U\n#EXT-X-MAP:URI=init.mp4,BYTERANGE=\"1000@0\"\n")
            << QByteArray("#EXTM3U\n#EXT-X-MAP:URI=\"R(https://cdn.example/live/init.mp4)\","
                          "BYTERANGE=\"1000@0\"\n");
        // Tag and attribute names match regardless of case, and the lower-case ones keep their
        // case. SERVER-URI counts as an address. A scheme-relative "//steer.example" takes the
        // base's https. The one-slash "file:" is replaced.
        QTest::newRow("i-frames, session data, steering, lower-case tags")
            << QByteArray("#EXTM3U\n#EXT-X-I-FRAME-STREAM-INF:BANDWIDTH=1,URI=\"i.m3u8\"\n"
                          "#EXT-X-SESSION-DATA:DATA-ID=\"x\",URI=\"file:/etc/passwd\"\n"
                          "#EXT-X-CONTENT-STEERING:SERVER-URI=\"//steer.example/s\"\n"
                          "#ext-x-key:method=AES-128,uri=\"https://k.example/k\"\n")
            << QByteArray("#EXTM3U\n#EXT-X-I-FRAME-STREAM-INF:BANDWIDTH=1,"
                          "URI=\"R(https://cdn.example/live/i.m3u8)\"\n"
                          "#EXT-X-SESSION-DATA:DATA-ID=\"x\",URI=\"REFUSED\"\n"
                          "#EXT-X-CONTENT-STEERING:SERVER-URI=\"R(https://steer.example/s)\"\n"
                          "#ext-x-key:method=AES-128,uri=\"R(https://k.example/k)\"\n");
        // A quote in the middle of an unquoted value breaks the attribute grammar, so the text is
        // refused whole rather than read one way or the other.
        QTest::newRow("stray quote in an unquoted value")
            << QByteArray("#EXTM3U\n#EXT-X-KEY:METHOD=AES\"-128,URI=\"file:///tmp/k\"\n")
            << QByteArray("-");
        // A quote still open at the line's end refuses the text.
        QTest::newRow("unclosed quote")
            << QByteArray("#EXTM3U\n#EXT-X-MAP:URI=\"file:///tmp/init.mp4\n") << QByteArray("-");
        // Tags whose values hold colons and "@" but no URI attribute pass through untouched.
        QTest::newRow("tags without attributes stay")
            << QByteArray("#EXTM3U\n#EXT-X-PROGRAM-DATE-TIME:2024-01-01T00:00:00Z\n"
                          "#EXT-X-BYTERANGE:100@0\n")
            << QByteArray("#EXTM3U\n#EXT-X-PROGRAM-DATE-TIME:2024-01-01T00:00:00Z\n"
                          "#EXT-X-BYTERANGE:100@0\n");
        // The header is recognised in lower case and kept as sent. "file:" with a single slash
        // still counts as a local file.
        QTest::newRow("lower-case header, one-slash local file")
            << QByteArray("#extm3u\nfile:/etc/passwd\nseg.ts\n")
            << QByteArray("#extm3u\nREFUSED\nR(https://cdn.example/live/seg.ts)\n");
        // "#" followed by a control byte stays as a comment line, and the lines after it are still
        // read and rewritten.
        QTest::newRow("a control byte does not end the reading")
            << QByteArray("#EXTM3U\n#\x01\n#EXT-X-STREAM-INF:BANDWIDTH=1\nvariant.m3u8\n")
            << QByteArray("#EXTM3U\n#\x01\n#EXT-X-STREAM-INF:BANDWIDTH=1\n"
                          "R(https://cdn.example/live/variant.m3u8)\n");
        // Each lone CR is a line end here: the local entry after the comment is found and
        // replaced, and every CR is kept.
        QTest::newRow("a carriage return alone ends a line")
            << QByteArray("#EXTM3U\r#comment\rfile:///etc/passwd\r")
            << QByteArray("#EXTM3U\r#comment\rREFUSED\r");
        // The tvg-logo and group-title attributes are cut from #EXTINF, leaving "-1,News, late"
        // with the title's comma intact. The #EXTVLCOPT and #EXTALBUMARTURL lines become empty
        // lines rather than vanishing.
        QTest::newRow("options, artwork and logos go")
            << QByteArray("#EXTM3U\n#EXTINF:-1 tvg-logo=\"file:///x.png\" group-title=\"a,b\","
                          "News, late\n#EXTVLCOPT:input-slave=file:///x\n"
                          "#EXTALBUMARTURL:file:///x.png\nhttp://a.example/1.ts\n")
            << QByteArray("#EXTM3U\n#EXTINF:-1,News, late\n\n\nR(http://a.example/1.ts)\n");
        // An entry starting with "//" takes the base's https scheme and then goes to the relay
        // like any web address.
        QTest::newRow("scheme-relative entry goes through the relay")
            << QByteArray("#EXTM3U\n//other.example/x.ts\n")
            << QByteArray("#EXTM3U\nR(https://other.example/x.ts)\n");

        QTest::newRow("PLS entries")
            << QByteArray("[playlist]\nFile1=file:///etc/passwd\nTitle1=A: b\n"
                          "file2 = http://a.example/1.mp3\nNumberOfEntries=2\n")
            << QByteArray("[playlist]\nFile1=REFUSED\nTitle1=A: b\n"
                          "file2 =R(http://a.example/1.mp3)\nNumberOfEntries=2\n");
        // In a PLS text, a bare address line that is no key=value entry refuses the whole text.
        QTest::newRow("PLS with a bare local address")
            << QByteArray("[playlist]\nfile:///etc/x\n") << QByteArray("-");

        // A local scheme in capitals with a single slash is still recognised, and the manifest is
        // refused.
        QTest::newRow("one-slash local file in a manifest")
            << QByteArray("<MPD><BaseURL>FILE:/etc/</BaseURL></MPD>") << QByteArray("-");
        // Character references are decoded before the address is judged: "&#x3a;" makes this a
        // file: address.
        QTest::newRow("character reference hides a local file")
            << QByteArray("<MPD><BaseURL>file&#x3a;//etc/</BaseURL></MPD>") << QByteArray("-");
        // "&#58;" decodes to a colon, and the output shows the BaseURL written out decoded. The
        // media template "/seg/..." is an absolute path, so it takes the base's host and keeps
        // $Number$. The relative 'init.mp4' in single quotes stays as it was.
        QTest::newRow("character references of a web address")
            << QByteArray("<MPD><BaseURL>http&#58;//cdn.example/x/</BaseURL>"
                          "<Period><AdaptationSet><SegmentTemplate media=\"/seg/$Number$.m4s\" "
                          "initialization='init.mp4'/></AdaptationSet></Period></MPD>")
            << QByteArray("<MPD><BaseURL>R(http://cdn.example/x/)</BaseURL>"
                          "<Period><AdaptationSet><SegmentTemplate "
                          "media=\"R(https://cdn.example/seg/$Number$.m4s)\" "
                          "initialization='init.mp4'/></AdaptationSet></Period></MPD>");
        // Lower-case ASX tags with an unquoted local href refuse the text.
        QTest::newRow("ASX, unquoted local reference")
            << QByteArray("<asx version=\"3.0\"><entry><ref href=file:///etc/passwd /></entry>"
                          "</asx>")
            << QByteArray("-");
        // The "&amp;" reference stays escaped inside the rewritten value, and the HREF name keeps
        // its capitals.
        QTest::newRow("ASX, web reference with an escaped ampersand")
            << QByteArray(
                   "<ASX><Entry><Ref HREF=\"http://a.example/s?x=1&amp;y=2\"/></Entry></ASX>")
            << QByteArray("<ASX><Entry><Ref HREF=\"R(http://a.example/s?x=1&amp;y=2)\"/>"
                          "</Entry></ASX>");
        // An address alone on a line inside an XML comment still refuses the manifest, because a
        // line-by-line reader would take it as an entry.
        QTest::newRow("local file on a line of a comment")
            << QByteArray("<MPD>\n<!--\nfile:///etc/passwd\n-->\n</MPD>") << QByteArray("-");
        // A document type declaring entities refuses the text. Here &b; would expand to a local
        // folder inside BaseURL.
        QTest::newRow("document type with entities")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE MPD [<!ENTITY b \"file:///etc/\">]>"
                          "<MPD><BaseURL>&b;</BaseURL></MPD>")
            << QByteArray("-");
        // An XML comment that never closes refuses the text, even though the local address sits
        // inside it.
        QTest::newRow("comment that never ends")
            << QByteArray("<MPD><!-- <BaseURL>file:///etc/</BaseURL></MPD>") << QByteArray("-");
        // A "<" opening a tag inside another tag refuses the text.
        QTest::newRow("tag inside a tag")
            << QByteArray("<MPD><A <BaseURL x=\"file:///etc/\">") << QByteArray("-");
        // A quote before the colon of an HLS tag's name refuses the text.
        QTest::newRow("HLS tag whose name hides its colon")
            << QByteArray("#EXTM3U\n#EXT-X-KEY\"URI=\":URI=\"file:///k\"\n") << QByteArray("-");
        // An M3U option line inside an XML manifest refuses the text, because an M3U reader would
        // take it.
        QTest::newRow("M3U tags in a manifest")
            << QByteArray("<MPD>\n#EXTVLCOPT:input-slave=file:///x\n</MPD>") << QByteArray("-");
        // A declared UTF-7 encoding refuses the text.
        QTest::newRow("UTF-7 declared")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-7\"?><MPD/>") << QByteArray("-");
        // libVLC's HLS reader ends a line at LF only: a CR inside a quoted value hides no
        // URI after it from the rewriting.
        const QByteArray other = "http://127.0.0.1:2";
        // The relay must read each line up to LF, as libVLC's HLS reader does, so the URI after
        // the CR inside NAME is still rewritten. The value "x\r#" is kept byte for byte, and the
        // variant after it resolves under the base.
        QTest::newRow("CR inside a rendition's name")
            << "#EXTM3U\n#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"x\r#\",DEFAULT=YES,"
               "AUTOSELECT=YES,URI=\"" +
                   other +
                   "/endless.m3u8\"\n"
                   "#EXT-X-STREAM-INF:BANDWIDTH=1000,AUDIO=\"a\"\nv.m3u8\n"
            << "#EXTM3U\n#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"x\r#\",DEFAULT=YES,"
               "AUTOSELECT=YES,URI=\"R(" +
                   other +
                   "/endless.m3u8)\"\n"
                   "#EXT-X-STREAM-INF:BANDWIDTH=1000,AUDIO=\"a\"\n"
                   "R(https://cdn.example/live/v.m3u8)\n";
        // With CR LF line ends, the CR inside KEYFORMAT belongs to the value, and only the final
        // CR LF ends the line.
        QTest::newRow("CR inside a key's attribute")
            << "#EXTM3U\r\n#EXT-X-KEY:METHOD=AES-128,KEYFORMAT=\"x\r#\",URI=\"" + other + "/k\"\r\n"
            << "#EXTM3U\r\n#EXT-X-KEY:METHOD=AES-128,KEYFORMAT=\"x\r#\",URI=\"R(" + other +
                   "/k)\"\r\n";
        // A CR inside the map's BYTERANGE likewise leaves the URI after it rewritten.
        QTest::newRow("CR inside a map's byte range")
            << "#EXTM3U\n#EXT-X-MAP:BYTERANGE=\"1@0\r#\",URI=\"" + other + "/init.mp4\"\n"
            << "#EXTM3U\n#EXT-X-MAP:BYTERANGE=\"1@0\r#\",URI=\"R(" + other + "/init.mp4)\"\n";
        // The same CR-split key tag in a PLS text is refused rather than rewritten.
        QTest::newRow("HLS tag with a CR inside a value, in a PLS text")
            << "[playlist]\nFile1=a.mp3\n#EXT-X-KEY:METHOD=AES-128,KEYFORMAT=\"x\r#\",URI=\"" +
                   other + "/k\"\n"
            << QByteArray("-");
        // A CR inside a quoted value, followed by an artwork tag that would otherwise be emptied,
        // refuses the text.
        QTest::newRow("artwork behind a CR inside a quoted value")
            << QByteArray("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1,CODECS=\"avc1\r"
                          "#EXTALBUMARTURL:file:///x.png\r\"\nv.m3u8\n")
            << QByteArray("-");
        // A CR inside a quoted value followed by a local address refuses the text.
        QTest::newRow("CR inside a value, then an address")
            << QByteArray("#EXTM3U\n#EXT-X-MEDIA:TYPE=AUDIO,NAME=\"x\rfile:///etc/passwd\"\n")
            << QByteArray("-");
        // A CR after an unknown tag, with a key tag on the same LF line, refuses the text.
        QTest::newRow("CR between a tag and a stranger one")
            << "#EXTM3U\n#EXT-X-FOO\r#EXT-X-KEY:URI=\"" + other + "/k\"\n"
            << QByteArray("-");
        // A CR inside an unquoted value, followed by a URI attribute, refuses the text.
        QTest::newRow("CR inside an unquoted value")
            << "#EXTM3U\n#EXT-X-KEY:METHOD=NONE\rURI=\"" + other + "/k\"\n"
            << QByteArray("-");

        // DASH templates are filled in after the rewriting: no identifier makes them an
        // address.
        QTest::newRow("Representation id as a scheme")
            << QByteArray(
                   "<MPD><Period><AdaptationSet><Representation id=\"http\" bandwidth=\"1\">"
                   "<SegmentTemplate media=\"$RepresentationID$://127.0.0.1:2/seg$Number$.wav\" "
                   "startNumber=\"1\"/></Representation></AdaptationSet></Period></MPD>")
            << QByteArray("-");
        // References that decode to "$" and ":" build a template of the scheme's shape, so the
        // text is refused.
        QTest::newRow("template behind character references")
            << QByteArray("<MPD><SegmentTemplate media=\"&#36;RepresentationID&#x24;&#58;//h/x\"/>"
                          "</MPD>")
            << QByteArray("-");
        // Whatever the Representation's id holds, even an empty one or none, a template that
        // starts with $RepresentationID$ followed by "//" is refused.
        QTest::newRow("Representation id with a scheme's colon")
            << QByteArray("<MPD><Representation id=\"http:\"><SegmentTemplate "
                          "media=\"$RepresentationID$//127.0.0.1:2/x\"/></Representation></MPD>")
            << QByteArray("-");
        QTest::newRow("empty Representation id")
            << QByteArray("<MPD><Representation id=\"\"><SegmentTemplate "
                          "media=\"$RepresentationID$//127.0.0.1:2/x\"/></Representation></MPD>")
            << QByteArray("-");
        QTest::newRow("Representation without an id")
            << QByteArray("<MPD><Representation><SegmentTemplate "
                          "media=\"$RepresentationID$//127.0.0.1:2/x\"/></Representation></MPD>")
            << QByteArray("-");
        // A leading "/" makes the template an absolute path, so it resolves against the base host
        // with its placeholders kept verbatim inside the relay address.
        QTest::newRow("template under an absolute path")
            << QByteArray("<MPD><SegmentTemplate media=\"/$RepresentationID$//x/$Number$\"/></MPD>")
            << QByteArray("<MPD><SegmentTemplate media=\"R(https://cdn.example/"
                          "$RepresentationID$//x/$Number$)\"/></MPD>");
        // Relative templates that start with $RepresentationID$/ or with a literal prefix pass
        // unchanged, including ids holding "=" and "_".
        QTest::newRow("templates of real manifests")
            << QByteArray("<MPD><Period><AdaptationSet><Representation id=\"video=2800000\">"
                          "<SegmentTemplate media=\"$RepresentationID$/$Number%05d$.m4s\" "
                          "initialization=\"$RepresentationID$/init.mp4\"/></Representation>"
                          "<Representation id=\"video_720p\"><SegmentTemplate "
                          "media=\"seg-$RepresentationID$-$Time$.m4s\"/></Representation>"
                          "</AdaptationSet></Period></MPD>")
            << QByteArray("<MPD><Period><AdaptationSet><Representation id=\"video=2800000\">"
                          "<SegmentTemplate media=\"$RepresentationID$/$Number%05d$.m4s\" "
                          "initialization=\"$RepresentationID$/init.mp4\"/></Representation>"
                          "<Representation id=\"video_720p\"><SegmentTemplate "
                          "media=\"seg-$RepresentationID$-$Time$.m4s\"/></Representation>"
                          "</AdaptationSet></Period></MPD>");
        // An absolute web template is rewritten whole, with its placeholders inside the relay
        // address.
        QTest::newRow("absolute template")
            << QByteArray("<MPD><SegmentTemplate media=\"http://cdn.example/$RepresentationID$/"
                          "$Number$.m4s\"/></MPD>")
            << QByteArray("<MPD><SegmentTemplate media=\"R(http://cdn.example/"
                          "$RepresentationID$/$Number$.m4s)\"/></MPD>");

        // ffmpeg's DASH manifest: an M3U reader would take the attribute lines of its start
        // tag for entries of the schemes "xmlns" and "xsi", which open nothing.
        const QByteArray ffmpegDash =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<MPD xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
            "\txmlns=\"urn:mpeg:dash:schema:mpd:2011\"\n"
            "\txmlns:xlink=\"http://www.w3.org/1999/xlink\"\n"
            "\txsi:schemaLocation=\"urn:mpeg:DASH:schema:MPD:2011 http://standards.iso.org/ittf/"
            "PubliclyAvailableStandards/MPEG-DASH_schema_files/DASH-MPD.xsd\"\n"
            "\tprofiles=\"urn:mpeg:dash:profile:isoff-live:2011\"\n"
            "\ttype=\"static\"\n"
            "\tmediaPresentationDuration=\"PT2.0S\"\n"
            "\tmaxSegmentDuration=\"PT1.0S\"\n"
            "\tminBufferTime=\"PT4.0S\">\n"
            "\t<ProgramInformation>\n\t</ProgramInformation>\n"
            "\t<ServiceDescription id=\"0\">\n\t</ServiceDescription>\n"
            "\t<Period id=\"0\" start=\"PT0.0S\">\n"
            "\t\t<AdaptationSet id=\"0\" contentType=\"video\" startWithSAP=\"1\" "
            "segmentAlignment=\"true\" bitstreamSwitching=\"true\" frameRate=\"5/1\" "
            "maxWidth=\"64\" maxHeight=\"48\" par=\"4:3\">\n"
            "\t\t\t<Representation id=\"0\" mimeType=\"video/mp4\" codecs=\"avc1.f4000a\" "
            "bandwidth=\"14276\" width=\"64\" height=\"48\" sar=\"1:1\">\n"
            "\t\t\t\t<SegmentTemplate timescale=\"10240\" "
            "initialization=\"init-stream$RepresentationID$.m4s\" "
            "media=\"chunk-stream$RepresentationID$-$Number%05d$.m4s\" startNumber=\"1\">\n"
            "\t\t\t\t\t<SegmentTimeline>\n\t\t\t\t\t\t<S t=\"0\" d=\"20480\" />\n"
            "\t\t\t\t\t</SegmentTimeline>\n\t\t\t\t</SegmentTemplate>\n"
            "\t\t\t</Representation>\n\t\t</AdaptationSet>\n\t</Period>\n</MPD>\n";
        // ffmpeg's manifest must come out byte for byte, even though a line reader would take its
        // tab-led attribute lines for entries.
        QTest::newRow("ffmpeg's DASH manifest, its start tag over several lines")
            << ffmpegDash << ffmpegDash;
        // An attribute line whose value is a web address is rewritten inside its quotes.
        QTest::newRow("a start tag over several lines, a web address of a line's own")
            << QByteArray("<MPD\n\tx:base=\"https://cdn.example/d/\">\n</MPD>")
            << QByteArray("<MPD\n\tx:base=\"R(https://cdn.example/d/)\">\n</MPD>");
        // A value listing several items, one of them local, refuses the text.
        QTest::newRow("an attribute line that names a list of accesses")
            << QByteArray("<MPD\n\tx:y=\"a,file:///etc/passwd\"\n/>") << QByteArray("-");
        // An attribute whose name is a local address refuses the text.
        QTest::newRow("an attribute line that is an address")
            << QByteArray("<MPD\n\tfile:///etc/passwd=\"x\"\n/>") << QByteArray("-");
        // An smb address alone on a line inside a comment refuses the manifest.
        QTest::newRow("an address on a line of a comment")
            << QByteArray("<MPD>\n<!--\n\tsmb://host/share\n--></MPD>") << QByteArray("-");
        // In an M3U text, the qualified attribute line is taken as an entry of the scheme "xmlns"
        // and replaced.
        QTest::newRow("a qualified attribute in a list of addresses")
            << QByteArray("#EXTM3U\nxmlns:x=\"http://b.example/\"\n")
            << QByteArray("#EXTM3U\nREFUSED\n");
        // The explicit length 25 keeps the NUL and the bytes after it in the array. A NUL anywhere
        // refuses the text.
        QTest::newRow("NUL byte") << QByteArray("#EXTM3U\nseg.ts\0file:///x\n", 25)
                                  << QByteArray("-");
        // The explicit length 16 keeps the zero bytes. A UTF-16 text with its byte-order mark is
        // refused.
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFE#\0E\0X\0T\0M\0003\0U\0", 16)
                                << QByteArray("-");
    }
    // A refused row must yield no text and a reason with a fixed opening. Any other row must yield
    // exactly the expected bytes.
    void textsAsLibVlcGetsThem() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        QString refusal;
        const std::optional<QByteArray> result = rewritten(text, &refusal);
        if (expected == "-") {
            // If the text is wrongly accepted, the failure shows what was produced.
            QVERIFY2(!result, result ? result->constData() : "");
            QVERIFY(refusal.startsWith(QLatin1String("the address answers with a text that")));
            return;
        }
        // The refusal's reason is shown when an expected rewrite is refused.
        QVERIFY2(result, qPrintable(refusal));
        QCOMPARE(*result, expected);
    }

    // The rewritten text is bounded: a megabyte of one-letter lines, each of which becomes an
    // address of the relay, is refused, a megabyte of an HLS playlist's segments is not.
    void rewrittenTextIsBounded() {
        // The long prefix makes each address much longer than the entry it replaces, so that
        // growth rather than input size trips the bound.
        playback::TextRelay relay;
        relay.base = QUrl(QStringLiteral("https://cdn.example/live/channel/index.m3u8"));
        relay.prefix = "http://127.0.0.1:65535/0123456789abcdef/";
        // The lambda captures the relay by reference and reads prefix at each call. The line "a\n"
        // (2 bytes) becomes 40 prefix bytes, "0" and "/live/channel/a": 57 bytes. A megabyte of
        // such lines grows to some 29 MiB, past 4 MiB.
        relay.address = [&relay](const QUrl& url) {
            return relay.prefix + "0" + url.path(QUrl::FullyEncoded).toUtf8();
        };
        QByteArray letters = "#EXTM3U\n";
        while (letters.size() < 1024 * 1024)
            letters += "a\n";
        QString refusal;
        QVERIFY(!playback::relayedText(letters, relay, &refusal));
        QVERIFY2(refusal.contains(QLatin1String("grows past 4 MiB")), qPrintable(refusal));

        // Each segment, about 27 bytes such as "#EXTINF:6.006,\nseg40000.ts\n", becomes about 82
        // bytes once its entry is an address. That is near three times the input, some 3 MiB in
        // all: under 4 MiB, yet more than twice the input.
        QByteArray segments = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:6\n";
        for (int i = 0; segments.size() < 1024 * 1024; ++i)
            segments += "#EXTINF:6.006,\nseg" + QByteArray::number(i) + ".ts\n";
        const std::optional<QByteArray> out = playback::relayedText(segments, relay, &refusal);
        QVERIFY2(out, qPrintable(refusal));
        QVERIFY(out->size() > 2 * segments.size());

        // Each 12-byte tag grows by about 41 bytes when "/a" becomes an address, taking a megabyte
        // past 4 MiB.
        QByteArray tags = "<MPD>";
        while (tags.size() < 1024 * 1024)
            tags += "<S u=\"/a\"/>";
        QVERIFY(!playback::relayedText(tags + "</MPD>", relay, &refusal));
        QVERIFY2(refusal.contains(QLatin1String("grows past")), qPrintable(refusal));
    }

    // A rewriting that is no longer wanted (the player stopped or closes) ends early.
    void cancelledRewritingEnds() {
        // There are 5000 distinct web addresses, each of which asks the relay once.
        QByteArray text = "#EXTM3U\n";
        for (int i = 0; i < 5000; ++i)
            text += "http://h" + QByteArray::number(i) + ".example/x.ts\n";
        int asked = 0;
        playback::TextRelay relay;
        relay.base = QUrl(QStringLiteral("https://cdn.example/live/index.m3u8"));
        relay.prefix = "R(";
        // Counting the calls shows how far the rewriting got before it stopped.
        relay.address = [&asked](const QUrl& url) {
            ++asked;
            return relayed(url);
        };
        // The rewriting counts as cancelled once 300 addresses have been asked. Fewer than 1000
        // asked means it checks this while rewriting, not only at the end; the gap allows some
        // slack between checks.
        relay.cancelled = [&asked] { return asked >= 300; };
        QString refusal;
        QVERIFY(!playback::relayedText(text, relay, &refusal));
        QVERIFY2(asked < 1000, qPrintable(QString::number(asked)));
    }
};

// Builds a main that runs every private slot. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_MAIN(TestRelayedText)
#include "test_relayed_text.moc"
