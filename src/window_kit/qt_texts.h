#pragma once

#include <QString>

namespace window_kit {

// The texts Qt's own dialogs show (the Yes, No, OK and Cancel of every message box, the file
// dialogs) in the language in use, from Qt's translations where Qt has the language;
// English otherwise. Called whenever the language is chosen or read at start-up.
void useQtTextsOfLanguage(const QString& languageFileName);

// The name of Qt's translation catalogue for a language file ("de" for "Germany.lng"); ""
// for English and for the languages Qt has none for.
QString qtCatalogueOf(const QString& languageFileName);

} // namespace window_kit
