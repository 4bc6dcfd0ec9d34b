#include "window_kit/qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace window_kit {

namespace {

// The language files and the catalogue each takes its Qt texts from. Portuguese takes the
// Brazilian one, which Qt ships alone (its button words are the same); Norwegian has no
// Bokmål catalogue, and the rest none at all.
struct Catalogue {
    const char* languageFile;
    const char* name;
};
constexpr Catalogue kCatalogues[] = {
    {"Germany.lng", "de"}, {"French.lng", "fr"},    {"Denmark.lng", "da"},
    {"Italian.lng", "it"}, {"Nederland.lng", "nl"}, {"Hungarian.lng", "hu"},
    {"Czech.lng", "cs"},   {"Finland.lng", "fi"},   {"Spanish.lng", "es"},
    {"Turkish.lng", "tr"}, {"Hrvatski.lng", "hr"},  {"Portugal.lng", "pt_BR"},
    {"Slovak.lng", "sk"},  {"Poland.lng", "pl"},
};

struct Installed {
    std::unique_ptr<QTranslator> translator;
    QString catalogue;
};

Installed& installed() {
    static Installed current;
    return current;
}

} // namespace

QString qtCatalogueOf(const QString& languageFileName) {
    for (const Catalogue& catalogue : kCatalogues) {
        if (languageFileName.compare(QLatin1String(catalogue.languageFile), Qt::CaseInsensitive) ==
            0)
            return QString::fromLatin1(catalogue.name);
    }
    return {};
}

void useQtTextsOfLanguage(const QString& languageFileName) {
    const QString catalogue = qtCatalogueOf(languageFileName);
    Installed& current = installed();
    if (current.catalogue == catalogue)
        return;
    if (current.translator) {
        QCoreApplication::removeTranslator(current.translator.get());
        current.translator.reset();
    }
    current.catalogue.clear();
    if (catalogue.isEmpty())
        return;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + catalogue,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return; // Qt's translations are not installed: its dialogs stay English
    QCoreApplication::installTranslator(translator.get());
    current = {std::move(translator), catalogue};
}

} // namespace window_kit
