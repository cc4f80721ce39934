#include "ui/CatalogTranslator.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/Catalog.h"
#include "ui/PathText.h"

namespace zelko {

QString qtr(const char* msgid) {
    return QString::fromUtf8(translatedText(msgid));
}

QString qtr(const char* singular, const char* plural, unsigned long count) {
    return QString::fromUtf8(translatedText(singular, plural, count));
}

QString formatText(const QString& pattern, std::initializer_list<QString> values) {
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (const QString& value : values) {
        texts.push_back(toStdText(value));
    }
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    return toQString(formatText(toStdText(pattern), std::span<const std::string_view>(views)));
}

QString CatalogTranslator::translate(const char* /*context*/, const char* sourceText,
                                     const char* /*disambiguation*/, int /*n*/) const {
    if (sourceText == nullptr || *sourceText == '\0') {
        return {};
    }
    const char* translated = translatedText(sourceText);
    if (translated == sourceText || std::strcmp(translated, sourceText) == 0) {
        return {};
    }
    return QString::fromUtf8(translated);
}

bool CatalogTranslator::isEmpty() const {
    return false;
}

Translations::Translations(Language language) : locale_(QLocale()) {
    const QLocale::Language spoken =
        language == Language::English ? QLocale::English : QLocale::Spanish;
    const QLocale system = QLocale::system();
    if (system.language() != spoken &&
        (language == Language::English || system.language() != QLocale::C)) {
        QLocale::setDefault(QLocale(spoken, system.territory()));
    }
    QCoreApplication::installTranslator(&catalog_);
    if (language == Language::Spanish) {
        toolkitLoaded_ = toolkit_.load(QStringLiteral("qtbase_es"),
                                       QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        if (toolkitLoaded_) {
            QCoreApplication::installTranslator(&toolkit_);
        }
    }
}

Translations::~Translations() {
    if (toolkitLoaded_) {
        QCoreApplication::removeTranslator(&toolkit_);
    }
    QCoreApplication::removeTranslator(&catalog_);
    QLocale::setDefault(locale_);
}

}  // namespace zelko
