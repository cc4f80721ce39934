#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>
#include <initializer_list>

#include "fileio/Catalog.h"

namespace zelko {

// A text of the windows in the chosen language, from the program's one
// catalog (fileio/Catalog.h); po/update collects the calls.
QString qtr(const char* msgid);
// With a count: the form the language uses for `count`.
QString qtr(const char* singular, const char* plural, unsigned long count);
// fileio/Catalog.h's formatText for the windows' texts: {1}, {2}... filled.
QString formatText(const QString& pattern, std::initializer_list<QString> values);

// Hands the toolkit's translations to the catalog: the strings of the forms
// (uic's retranslateUi asks for them with the form's class as context) and
// any other tr() of ours, whatever the context, are answered from the
// catalog. A text the catalog lacks gets no answer, so the next translator
// (Qt's own, for its buttons and file chooser) or the source text is used.
class CatalogTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override;
};

// The application's translators for `language`, installed while it lives:
// the catalog's, and Qt's own for its buttons and file chooser
// (qtbase_LANG.qm from Qt's translations folder; English, Qt's source,
// needs none). QLocale's default takes the language too when the system's
// locale speaks another (Spanish chosen by LANGUAGE under en_US, English
// under de_DE), with the system's territory: the resources that have an
// English version (the guide) follow it; the default it found comes back
// when it goes.
class Translations {
public:
    explicit Translations(Language language);
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

private:
    QLocale locale_;
    CatalogTranslator catalog_;
    QTranslator toolkit_;
    bool toolkitLoaded_ = false;
};

}  // namespace zelko
