#include "fileio/Catalog.h"

#include <libintl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace zelko {
namespace {

constexpr const char* kDomain = "zelko";

std::atomic<Language> chosen{Language::Spanish};

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

bool isPlainC(std::string_view locale) {
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    return locale.empty() || name == "C" || name == "POSIX";
}

// The language a locale or a LANGUAGE entry names ("es_AR.UTF-8" is "es").
std::string_view languageOf(std::string_view locale) {
    return locale.substr(0, locale.find_first_of("_.@"));
}

}  // namespace

LocaleSettings LocaleSettings::fromEnvironment() {
    return {variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")};
}

Language chooseLanguage(const LocaleSettings& settings) {
    const std::string& locale = !settings.all.empty()        ? settings.all
                                : !settings.messages.empty() ? settings.messages
                                                             : settings.lang;
    if (isPlainC(locale)) {
        return Language::Spanish;
    }
    std::string_view list = settings.language;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string_view entry = languageOf(list.substr(0, colon));
        if (entry == "es") {
            return Language::Spanish;
        }
        if (entry == "en") {
            return Language::English;
        }
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return languageOf(locale) == "es" ? Language::Spanish : Language::English;
}

std::string localeFolder() {
    // ZELKO_BUILD_DIR and ZELKO_LOCALEDIR come from the build.
    const std::string build = ZELKO_BUILD_DIR "/";
    std::array<char, 4096> self{};
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (length > 0 &&
        std::string_view(self.data(), static_cast<std::size_t>(length)).starts_with(build)) {
        return build + "po";
    }
    return ZELKO_LOCALEDIR;
}

void useLanguage(Language language, const std::string& folder) {
    ::bindtextdomain(kDomain, folder.c_str());
    ::bind_textdomain_codeset(kDomain, "UTF-8");
    if (language == Language::English) {
        ::setenv("LANGUAGE", "en", 1);
        const char* messages = std::setlocale(LC_MESSAGES, nullptr);
        if (messages == nullptr || isPlainC(messages)) {
            std::setlocale(LC_MESSAGES, "C.UTF-8");
        }
    }
    chosen = language;
}

Language currentLanguage() {
    return chosen;
}

const char* translatedText(const char* msgid) {
    return chosen == Language::Spanish ? msgid : ::dgettext(kDomain, msgid);
}

const char* translatedText(const char* singular, const char* plural, unsigned long count) {
    if (chosen == Language::Spanish) {
        return count == 1 ? singular : plural;
    }
    return ::dngettext(kDomain, singular, plural, count);
}

std::string formatText(std::string_view pattern, std::span<const std::string_view> given) {
    std::string text;
    text.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        const std::size_t close = pattern.find('}', i);
        if (pattern[i] == '{' && close != std::string_view::npos && close > i + 1) {
            std::size_t number = 0;
            bool digits = true;
            for (std::size_t k = i + 1; k < close; ++k) {
                digits = digits && pattern[k] >= '0' && pattern[k] <= '9';
                number = number * 10 + static_cast<std::size_t>(pattern[k] - '0');
            }
            if (digits && close - i <= 3 && number >= 1 && number <= given.size()) {
                text += given[number - 1];
                i = close + 1;
                continue;
            }
        }
        text += pattern[i];
        ++i;
    }
    return text;
}

}  // namespace zelko
