// The tvg-id text rules on their own: the ids Generate makes, which tvg-ids count as none,
// the tags Generate takes off tvg-names, Replace's exact matching and the cleaning of the
// EPG search text.
#include "epg/tvg_id_rules.h"

#include <QtTest>

class TestTvgIdRules : public QObject {
    Q_OBJECT

private slots:
    void generatedIds_data();
    void generatedIds();
    void noIdentifierValues_data();
    void noIdentifierValues();
    void tvgNameTags_data();
    void tvgNameTags();
    void replaceIsExact_data();
    void replaceIsExact();
    void searchText_data();
    void searchText();
};

void TestTvgIdRules::generatedIds_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("id");
    QTest::newRow("quality tag") << "Sport Klub 1 HD"
                                 << "uk"
                                 << "sportklub1.uk";
    QTest::newRow("region tag in brackets") << "HRT 1 (Hr)"
                                            << "uk"
                                            << "hrt1.uk";
    QTest::newRow("tag at a word's start") << "Nova Hrvatska"
                                           << "uk"
                                           << "novavatska.uk";
    QTest::newRow("dash") << "Arena Sport 1 - Premium"
                          << "uk"
                          << "arenasport1premium.uk";
    QTest::newRow("ampersand") << "Kanal A & B"
                               << "uk"
                               << "kanalaandb.uk";
    QTest::newRow("capital Z caron") << QString::fromUtf8("Žena TV") << "uk"
                                     << "zenatv.uk";
    QTest::newRow("capital D stroke") << QString::fromUtf8("Đak") << "uk"
                                      << "djak.uk";
    QTest::newRow("c acute, c caron, s caron") << QString::fromUtf8("Ćić Šuma") << "hr"
                                               << "cicsuma.hr";
    QTest::newRow("cut before bracket") << "Pink (Music)"
                                        << "uk"
                                        << "pink.uk";
    QTest::newRow("bracket only") << "(Test)"
                                  << "uk"
                                  << ".uk";
    QTest::newRow("DE tag") << "Sky DE"
                            << "uk"
                            << "sky.uk";
    QTest::newRow("de is no tag") << "Sky de"
                                  << "uk"
                                  << "skyde.uk";
    QTest::newRow("code lowered") << "Sport Klub 1 HD"
                                  << "UK"
                                  << "sportklub1.uk";
    QTest::newRow("code of one blank") << "Sport"
                                       << " "
                                       << "sport. ";
    QTest::newRow("codec tag stays") << "Kanal H265"
                                     << "uk"
                                     << "kanalh265.uk";
    QTest::newRow("tab stays") << "A\tB"
                               << "uk"
                               << "a\tb.uk";
    QTest::newRow("empty name") << ""
                                << "uk"
                                << ".uk";
}

void TestTvgIdRules::generatedIds() {
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(QString, id);
    QCOMPARE(epg::generatedTvgId(name, code), id);
}

void TestTvgIdRules::noIdentifierValues_data() {
    QTest::addColumn<QVariant>("tvgid");
    QTest::addColumn<bool>("none");
    QTest::newRow("null") << QVariant() << true;
    QTest::newRow("empty") << QVariant(QString()) << true;
    QTest::newRow("EXT") << QVariant(QStringLiteral("EXT")) << true;
    QTest::newRow("ext") << QVariant(QStringLiteral("ext")) << true;
    QTest::newRow("Null text") << QVariant(QStringLiteral("Null")) << true;
    QTest::newRow("one blank") << QVariant(QStringLiteral(" ")) << false;
    QTest::newRow("ext2") << QVariant(QStringLiteral("ext2")) << false;
    QTest::newRow("real id") << QVariant(QStringLiteral("sport1.uk")) << false;
}

void TestTvgIdRules::noIdentifierValues() {
    QFETCH(QVariant, tvgid);
    QFETCH(bool, none);
    QCOMPARE(epg::isNoIdentifier(tvgid), none);
}

void TestTvgIdRules::tvgNameTags_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("FHD without its blank") << "Sport FHD"
                                           << "Sport ";
    QTest::newRow("region tag") << "HRT 1 (Hr)"
                                << "HRT 1";
    QTest::newRow("HD with its blank") << "Sport HD"
                                       << "Sport";
    QTest::newRow("every occurrence") << "A HD B HD"
                                      << "A B";
    QTest::newRow("codec") << "Film HEVC"
                           << "Film ";
    QTest::newRow("quality then region") << "Nova HD (SR)"
                                         << "Nova";
    QTest::newRow("case counts") << "Sport hd"
                                 << "Sport hd";
}

void TestTvgIdRules::tvgNameTags() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QCOMPARE(epg::strippedTvgName(before), after);
}

void TestTvgIdRules::replaceIsExact_data() {
    QTest::addColumn<QString>("tvgid");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");
    QTest::newRow("removed") << "sportklub1.uk"
                             << ".uk"
                             << ""
                             << "sportklub1";
    QTest::newRow("case counts") << "hd1.uk"
                                 << "HD"
                                 << "x"
                                 << "hd1.uk";
    QTest::newRow("every occurrence") << "a.a.a"
                                      << "a"
                                      << "b"
                                      << "b.b.b";
    QTest::newRow("no rescan") << "aa"
                               << "a"
                               << "aa"
                               << "aaaa";
    QTest::newRow("empty find") << "abc"
                                << ""
                                << "x"
                                << "abc";
}

void TestTvgIdRules::replaceIsExact() {
    QFETCH(QString, tvgid);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QString, result);
    QCOMPARE(epg::replacedTvgId(tvgid, find, replacement), result);
}

void TestTvgIdRules::searchText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("quality and country") << "Sport Klub 1 HD srb"
                                         << "Sport Klub 1";
    QTest::newRow("srb") << "Pink srb"
                         << "Pink";
    QTest::newRow("Slo") << "Pink Slo"
                         << "Pink";
    QTest::newRow("inside a word") << "Sport Hdtv"
                                   << "Sporttv";
    QTest::newRow("two blanks") << "Kanal  HD"
                                << "Kanal ";
    QTest::newRow("no trim") << " Pink Music "
                             << " Pink Music ";
}

void TestTvgIdRules::searchText() {
    QFETCH(QString, text);
    QFETCH(QString, cleaned);
    QCOMPARE(epg::cleanedSearchText(text), cleaned);
}

QTEST_GUILESS_MAIN(TestTvgIdRules)
#include "test_tvg_id_rules.moc"
