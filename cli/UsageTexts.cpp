#include "cli/UsageTexts.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fileio/Catalog.h"
#include "fileio/ShownPaths.h"

namespace zelko {
namespace {

constexpr std::size_t kNowhere = std::string::npos;

// CLI11's own English, what its messages and help are read by; not texts.
constexpr const char* kAtMost = "At Most";
constexpr const char* kFlagOverride = "flag override";
constexpr const char* kOptionGroup = "[Option Group: ";
constexpr const char* kAliases = "     aliases: ";

struct Label {
    const char* english;
    // The program's own word, a text of the catalog.
    const char* own;
};

// Every word CLI11's help takes from its labels.
constexpr Label kLabels[] = {
    // TRANSLATORS: the heading of a help's usage line, "Uso: zelko-cli ...".
    {"Usage", N_("Uso")},
    {"OPTIONS", N_("OPCIONES")},
    // TRANSLATORS: in a usage line, "zelko-cli [OPCIONES] ORDEN": one of
    // dividir, juntar, info.
    {"SUBCOMMAND", N_("ORDEN")},
    {"SUBCOMMANDS", N_("ÓRDENES")},
    // TRANSLATORS: the heading of a help's arguments (FICHERO, PARTE).
    {"Positionals", N_("Argumentos")},
    // TRANSLATORS: after an argument in a help, "PARTE (obligatorio)".
    {"REQUIRED", N_("(obligatorio)")},
    // TRANSLATORS: an option's environment variable, "(variable:NAME)".
    {"Env", N_("variable")},
    // TRANSLATORS: in a help, "--a TEXTO necesita: --b": an option that
    // works only with another.
    {"Needs", N_("necesita")},
    // TRANSLATORS: in a help, "--a excluye: --b": options that cannot go
    // together.
    {"Excludes", N_("excluye")},
    // The groups of options and of commands that were given none. Options
    // stay in CLI11's group, named in the program's language only when
    // shown: a command's help flag is made before the command takes its
    // parent's defaults.
    {"Options", N_("Opciones")},
    {"Subcommands", N_("Órdenes")},
    // What CLI11 calls the value of an option given no type name.
    {"TEXT", N_("TEXTO")},
    {"INT", N_("ENTERO")},
    {"UINT", N_("NATURAL")},
    {"FLOAT", N_("NÚMERO")},
    {"BOOLEAN", "1|0"},
    {"CHAR", N_("CARÁCTER")},
    {"ENUM", N_("VALOR")},
    {"COMPLEX", N_("COMPLEJO")},
};

std::string ownLabel(const std::string& english) {
    for (const Label& label : kLabels) {
        if (english == label.english) {
            return _(label.own);
        }
    }
    return english;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != kNowhere; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

enum class Joint { And, Or };

// "a", "a y b", "a, b y c" (or "a, b o c").
std::string listed(const std::vector<std::string>& items, Joint joint) {
    if (items.size() <= 1) {
        return items.empty() ? std::string() : items.front();
    }
    std::string first;
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        first += (i == 0 ? "" : ", ") + items[i];
    }
    // TRANSLATORS: the last two of a list: "A, B y C".
    return formatText(joint == Joint::And ? _("{1} y {2}")
                                          // TRANSLATORS: the last two of a list of
                                          // choices: "dividir, juntar o info".
                                          : _("{1} o {2}"),
                      {first, items.back()});
}

// What the parse left over: "-x" and "--xyz" are options it does not
// know; "-" (standard input) and the rest are arguments too many.
bool looksLikeOption(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-';
}

// The tool and the commands it parsed, outermost first.
std::vector<const CLI::App*> parsedCommands(const CLI::App& app) {
    std::vector<const CLI::App*> chain{&app};
    for (std::size_t i = 0; i < chain.size(); ++i) {
        for (const CLI::App* command : chain[i]->get_subcommands()) {
            chain.push_back(command);
        }
    }
    return chain;
}

// "dividir, juntar o info", in the order the help lists them.
std::string commandList(const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::App* command : app.get_subcommands([](const CLI::App* sub) {
             return !sub->get_name().empty() && !sub->get_disabled();
         })) {
        names.push_back(command->get_name());
    }
    return listed(names, Joint::Or);
}

// The text that speaks of an option, with {1} the option as the help names
// it (-t,--tamano), or the one that speaks of an argument, with {1} the
// argument (FICHERO); `more` fills {2}.
std::string described(const CLI::Option& option, const char* ofOption, const char* ofArgument,
                      const std::string& more = {}) {
    if (option.nonpositional()) {
        return formatText(_(ofOption), {option.get_name(false, true), more});
    }
    return formatText(_(ofArgument), {option.get_name(true, false), more});
}

std::string leftOverText(const std::vector<std::string>& leftOver) {
    // CLI11 keeps a "--" among what it left over; after one, a word with a
    // dash is an argument too (which of them came after it is not kept).
    const bool marked = std::find(leftOver.begin(), leftOver.end(), "--") != leftOver.end();
    std::vector<std::string> options;
    std::vector<std::string> arguments;
    for (const auto& arg : leftOver) {
        if (arg == "--") {
            continue;
        }
        if (!marked && looksLikeOption(arg)) {
            options.push_back(arg);
        } else {
            arguments.push_back(zelko::quoted(arg));
        }
    }
    std::string unknown;
    if (!options.empty()) {
        unknown =
            formatText(_n("opción desconocida: {1}", "opciones desconocidas: {1}", options.size()),
                       {listed(options, Joint::And)});
    }
    if (arguments.empty()) {
        return unknown;
    }
    const std::string extra =
        formatText(_n("sobra el argumento {1}", "sobran los argumentos {1}", arguments.size()),
                   {listed(arguments, Joint::And)});
    // TRANSLATORS: two problems of one command line: "opción desconocida:
    // --foo; sobra el argumento «x»".
    return unknown.empty() ? extra : formatText(_("{1}; {2}"), {unknown, extra});
}

// No command was given: an argument the tool kept for itself was meant as
// one, or nothing was.
std::string missingCommand(const CLI::App& app) {
    // {2} (or {1}): the commands there are, "dividir, juntar o info".
    const std::string commands = commandList(app);
    const std::vector<std::string> leftOver = app.remaining();
    for (const auto& arg : leftOver) {
        if (!looksLikeOption(arg)) {
            return formatText(_("orden desconocida: {1} ({2})"), {zelko::quoted(arg), commands});
        }
    }
    std::string missing = formatText(_("falta la orden ({1})"), {commands});
    if (!leftOver.empty()) {
        return formatText(_("{1}; {2}"), {leftOverText(leftOver), missing});
    }
    return missing;
}

// What the tool found missing, looked for in the order CLI11 checks it.
std::string missingText(const CLI::App& app) {
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_required() && option->count() == 0) {
            return described(*option, N_("falta la opción {1}"), N_("falta el argumento {1}"));
        }
    }
    if (app.get_require_subcommand_min() > app.get_subcommands().size()) {
        return missingCommand(app);
    }
    for (const CLI::App* command : app.get_subcommands()) {
        if (std::string text = missingText(*command); !text.empty()) {
            return text;
        }
    }
    for (const CLI::App* command : app.get_subcommands([](const CLI::App* sub) {
             return sub->get_required() && sub->count_all() == 0 && !sub->get_name().empty();
         })) {
        return formatText(_("falta la orden {1}"), {command->get_name()});
    }
    return {};
}

// Where `name` stands as a word of its own in one of CLI11's messages.
std::size_t mentionOf(const std::string& message, const std::string& name) {
    if (name.empty()) {
        return kNowhere;
    }
    for (std::size_t at = message.find(name); at != kNowhere; at = message.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        const bool starts = at == 0 || message[at - 1] == ' ';
        const bool ends =
            end == message.size() || std::string_view(" :,=").find(message[end]) != kNowhere;
        if (starts && ends) {
            return at;
        }
    }
    return kNowhere;
}

// The option (or argument) of the parsed commands a message names first.
const CLI::Option* optionNamedIn(const CLI::App& app, const std::string& message) {
    const CLI::Option* named = nullptr;
    std::size_t first = kNowhere;
    for (const CLI::App* command : parsedCommands(app)) {
        for (const CLI::Option* option : command->get_options()) {
            for (const std::string& name : {option->get_name(), option->get_name(true, false)}) {
                const std::size_t at = mentionOf(message, name);
                if (at < first) {
                    first = at;
                    named = option;
                }
            }
        }
    }
    return named;
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != kNowhere;
}

// A value CLI11 found missing, too many or of the wrong kind.
std::string valueProblem(const CLI::Option* option, const CLI::Error& error) {
    const std::string message = error.what();
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        if (option == nullptr) {
            return _("falta el valor de una opción");
        }
        if (contains(message, kAtMost)) {
            return described(*option, N_("la opción {1} solo admite un valor"),
                             N_("el argumento {1} solo admite un valor"));
        }
        if (contains(message, kFlagOverride)) {
            return described(*option, N_("la opción {1} no admite un valor"),
                             N_("el argumento {1} no admite un valor"));
        }
        const std::string type = ownLabel(option->get_type_name());
        if (type.empty()) {
            return described(*option, N_("la opción {1} necesita un valor"),
                             N_("el argumento {1} necesita un valor"));
        }
        // TRANSLATORS: {2} is what the value is, as the help names it
        // (TAMAÑO, NOMBRE).
        return described(*option, N_("la opción {1} necesita un valor ({2})"),
                         N_("el argumento {1} necesita un valor ({2})"), type);
    }
    if (option == nullptr) {
        return _("valor no válido");
    }
    return described(*option, N_("valor no válido para la opción {1}"),
                     N_("valor no válido para el argumento {1}"));
}

// Columns as CLI11 lays them out, measured in characters rather than
// bytes (the names carry Ñ and accents); CLI11's remaining English words
// in the program's language, from the catalog.
class OwnFormatter : public CLI::Formatter {
public:
    OwnFormatter() {
        for (const Label& each : kLabels) {
            label(each.english, ownLabel(each.english));
        }
    }

    std::string make_group(std::string group, bool is_positional,
                           std::vector<const CLI::Option*> opts) const override {
        return CLI::Formatter::make_group(get_label(group), is_positional, std::move(opts));
    }

    std::string make_option(const CLI::Option* opt, bool is_positional) const override {
        return line(make_option_name(opt, is_positional) + make_option_opts(opt),
                    make_option_desc(opt));
    }

    std::string make_subcommand(const CLI::App* sub) const override {
        return line(sub->get_display_name(true), sub->get_description());
    }

    std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const override {
        // Group names are printed as given; commands given none have CLI11's.
        return replaced(CLI::Formatter::make_subcommands(app, mode), "\nSubcommands:\n",
                        "\n" + get_label("Subcommands") + ":\n");
    }

    std::string make_expanded(const CLI::App* sub) const override {
        std::string text = CLI::Formatter::make_expanded(sub);
        // An option group is shown by its name, which CLI11 writes in English.
        const std::string group = kOptionGroup + sub->get_group() + "]";
        if (sub->get_name().empty() && text.compare(0, group.size(), group) == 0) {
            text.replace(0, group.size(),
                         formatText(_("[Grupo de opciones: {1}]"), {sub->get_group()}));
        }
        const std::string aliases = kAliases;
        if (const std::size_t at = text.find(aliases); at != kNowhere) {
            const std::size_t from = at + aliases.size();
            const std::size_t end = std::min(text.find('\n', from), text.size());
            text.replace(at, end - at,
                         "     " + formatText(_("alias: {1}"), {text.substr(from, end - from)}));
        }
        return text;
    }

    std::string make_description(const CLI::App* app) const override {
        std::string text = app->get_description();
        const std::size_t least = app->get_require_option_min();
        const std::size_t most = app->get_require_option_max();
        if (app->get_required()) {
            // TRANSLATORS: a command's description, then that it must be given.
            text = formatText(_("{1} (obligatorio)"), {text});
        }
        if (const std::string rule = optionsRule(least, most); !rule.empty()) {
            text += " \n" + rule;
        }
        return text.empty() ? text : text + "\n";
    }

private:
    // How many of a group's options must be given, as CLI11 tells it
    // below the group's description; empty when any number may.
    static std::string optionsRule(std::size_t least, std::size_t most) {
        const std::string lower = std::to_string(least);
        const std::string upper = std::to_string(most);
        if (most == least && least > 0) {
            return least == 1 ? _("[Hace falta una de estas opciones, solo una]")
                              : formatText(_n("[Hace falta {1} de estas opciones]",
                                              "[Hacen falta {1} de estas opciones]", least),
                                           {lower});
        }
        if (most > 0 && least > 0) {
            return formatText(_n("[Hace falta de {1} a {2} de estas opciones]",
                                 "[Hacen falta de {1} a {2} de estas opciones]", most),
                              {lower, upper});
        }
        if (most > 0) {
            return most == 1 ? _("[Se admite como mucho una de estas opciones]")
                             : formatText(_n("[Se admite como mucho {1} de estas opciones]",
                                             "[Se admiten como mucho {1} de estas opciones]", most),
                                          {upper});
        }
        if (least > 0) {
            return least == 1
                       ? _("[Hace falta al menos una de estas opciones]")
                       : formatText(_n("[Hace falta al menos {1} de estas opciones]",
                                       "[Hacen falta al menos {1} de estas opciones]", least),
                                    {lower});
        }
        return {};
    }

    // Code points: how wide a UTF-8 text without wide characters shows.
    static std::size_t shownWidth(const std::string& text) {
        std::size_t width = 0;
        for (const char c : text) {
            if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U) {
                ++width;
            }
        }
        return width;
    }

    // "  name    description"; a name too wide for its column puts the
    // description on the next line.
    std::string line(const std::string& name, const std::string& description) const {
        std::string text = "  " + name;
        if (!description.empty()) {
            const std::string indent(column_width_, ' ');
            const std::size_t width = shownWidth(text);
            text +=
                width >= column_width_ ? "\n" + indent : std::string(column_width_ - width, ' ');
            text += replaced(description, "\n", "\n" + indent);
        }
        return text + "\n";
    }
};

}  // namespace

std::string usageProblem(const CLI::App& app, const CLI::Error& error) {
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
        const std::string text = missingText(app);
        return text.empty() ? _("falta un dato obligatorio") : text;
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        const std::string text = leftOverText(app.remaining(true));
        return text.empty() ? _("sobran argumentos o hay una opción desconocida") : text;
    }
    if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr) {
        // "--partes excludes --tamano": each side names one option.
        const std::string message = error.what();
        const std::size_t at = message.find(" excludes ");
        const CLI::Option* given =
            at == kNowhere ? nullptr : optionNamedIn(app, message.substr(0, at));
        const CLI::Option* other =
            at == kNowhere ? nullptr : optionNamedIn(app, message.substr(at + 10));
        if (given != nullptr && other != nullptr && given->nonpositional() &&
            other->nonpositional()) {
            return formatText(_("las opciones {1} y {2} no se pueden usar juntas"),
                              {given->get_name(false, true), other->get_name(false, true)});
        }
        return _("hay opciones que no se pueden usar juntas");
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr ||
        dynamic_cast<const CLI::ConversionError*>(&error) != nullptr ||
        dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) {
        return valueProblem(optionNamedIn(app, error.what()), error);
    }
    return _("argumentos no válidos");
}

std::string usageFailure(const CLI::App* app, const CLI::Error& error) {
    // Help for the innermost command that was given: "zelko-cli juntar --help".
    std::string command = app->get_name();
    const CLI::App* innermost = app;
    while (!innermost->get_subcommands().empty()) {
        innermost = innermost->get_subcommands().front();
        command += " " + innermost->get_name();
    }
    const CLI::Option* help = innermost->get_help_ptr();
    command += " " + (help != nullptr ? help->get_name() : std::string("--help"));
    // TRANSLATORS: {1} the program (zelko-cli), {2} what is wrong, {3} the
    // command line that shows the help ("zelko-cli juntar --help").
    return formatText(_("{1}: uso incorrecto: {2}\nPruebe: {3}\n"),
                      {app->get_name(), usageProblem(*app, error), command});
}

void useOwnTexts(CLI::App& app) {
    app.formatter(std::make_shared<OwnFormatter>());
    app.failure_message(usageFailure);
    app.set_help_flag("-h,--help", _("Muestra esta ayuda y termina"));
}

}  // namespace zelko
