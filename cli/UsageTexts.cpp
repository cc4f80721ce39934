#include "cli/UsageTexts.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelko {
namespace {

constexpr std::size_t kNowhere = std::string::npos;

struct Label {
    const char* english;
    const char* spanish;
};

// Every word CLI11's help takes from its labels.
constexpr Label kLabels[] = {
    {"Usage", "Uso"},
    {"OPTIONS", "OPCIONES"},
    {"SUBCOMMAND", "ORDEN"},
    {"SUBCOMMANDS", "ÓRDENES"},
    {"Positionals", "Argumentos"},
    {"REQUIRED", "(obligatorio)"},
    {"Env", "variable"},
    {"Needs", "necesita"},
    {"Excludes", "excluye"},
    // The groups of options and of commands that were given none. Options
    // stay in CLI11's group, named in Spanish only when shown: a command's
    // help flag is made before the command takes its parent's defaults.
    {"Options", "Opciones"},
    {"Subcommands", "Órdenes"},
    // What CLI11 calls the value of an option given no type name.
    {"TEXT", "TEXTO"},
    {"INT", "ENTERO"},
    {"UINT", "NATURAL"},
    {"FLOAT", "NÚMERO"},
    {"BOOLEAN", "1|0"},
    {"CHAR", "CARÁCTER"},
    {"ENUM", "VALOR"},
    {"COMPLEX", "COMPLEJO"},
};

std::string spanishLabel(const std::string& english) {
    for (const Label& label : kLabels) {
        if (english == label.english) {
            return label.spanish;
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

// "a", "a y b", "a, b y c" (or with "o").
std::string listed(const std::vector<std::string>& items, const std::string& lastJoint) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            text += i + 1 == items.size() ? " " + lastJoint + " " : ", ";
        }
        text += items[i];
    }
    return text;
}

std::string quoted(const std::string& text) {
    return "«" + text + "»";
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
    return listed(names, "o");
}

// "la opción -t,--tamano" as the help names it, or "el argumento FICHERO".
std::string described(const CLI::Option& option) {
    if (option.nonpositional()) {
        return "la opción " + option.get_name(false, true);
    }
    return "el argumento " + option.get_name(true, false);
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
            arguments.push_back(quoted(arg));
        }
    }
    std::string text;
    if (!options.empty()) {
        text = (options.size() == 1 ? "opción desconocida: " : "opciones desconocidas: ") +
               listed(options, "y");
    }
    if (!arguments.empty()) {
        text +=
            (text.empty() ? "" : "; ") +
            std::string(arguments.size() == 1 ? "sobra el argumento " : "sobran los argumentos ") +
            listed(arguments, "y");
    }
    return text;
}

// No command was given: an argument the tool kept for itself was meant as
// one, or nothing was.
std::string missingCommand(const CLI::App& app) {
    const std::string commands = "(" + commandList(app) + ")";
    const std::vector<std::string> leftOver = app.remaining();
    for (const auto& arg : leftOver) {
        if (!looksLikeOption(arg)) {
            return "orden desconocida: " + quoted(arg) + " " + commands;
        }
    }
    if (!leftOver.empty()) {
        return leftOverText(leftOver) + "; falta la orden " + commands;
    }
    return "falta la orden " + commands;
}

// What the tool found missing, looked for in the order CLI11 checks it.
std::string missingText(const CLI::App& app) {
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_required() && option->count() == 0) {
            return "falta " + described(*option);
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
        return "falta la orden " + command->get_name();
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
            return "falta el valor de una opción";
        }
        if (contains(message, "At Most")) {
            return described(*option) + " solo admite un valor";
        }
        if (contains(message, "flag override")) {
            return described(*option) + " no admite un valor";
        }
        const std::string type = spanishLabel(option->get_type_name());
        return described(*option) + " necesita un valor" + (type.empty() ? "" : " (" + type + ")");
    }
    if (option == nullptr) {
        return "valor no válido";
    }
    return "valor no válido para " + described(*option);
}

// Columns as CLI11 lays them out, measured in characters rather than
// bytes (the names carry Ñ and accents); CLI11's remaining English words
// in Spanish.
class SpanishFormatter : public CLI::Formatter {
public:
    SpanishFormatter() {
        for (const Label& each : kLabels) {
            label(each.english, each.spanish);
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
        const std::string group = "[Option Group: ";
        if (text.compare(0, group.size(), group) == 0) {
            text.replace(0, group.size(), "[Grupo de opciones: ");
        }
        if (const std::size_t at = text.find("     aliases: "); at != kNowhere) {
            text.replace(at, 14, "     alias: ");
        }
        return text;
    }

    std::string make_description(const CLI::App* app) const override {
        std::string text = app->get_description();
        const std::size_t least = app->get_require_option_min();
        const std::size_t most = app->get_require_option_max();
        if (app->get_required()) {
            text += " (obligatorio)";
        }
        if (most == least && least > 0) {
            text += least == 1 ? " \n[Hace falta una de estas opciones, solo una]"
                               : " \n[Hacen falta " + std::to_string(least) + " de estas opciones]";
        } else if (most > 0 && least > 0) {
            text += " \n[Hacen falta de " + std::to_string(least) + " a " + std::to_string(most) +
                    " de estas opciones]";
        } else if (most > 0) {
            text += most == 1 ? " \n[Se admite como mucho una de estas opciones]"
                              : " \n[Se admiten como mucho " + std::to_string(most) +
                                    " de estas opciones]";
        } else if (least > 0) {
            text += least == 1 ? " \n[Hace falta al menos una de estas opciones]"
                               : " \n[Hacen falta al menos " + std::to_string(least) +
                                     " de estas opciones]";
        }
        return text.empty() ? text : text + "\n";
    }

private:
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
        return text.empty() ? "falta un dato obligatorio" : text;
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        const std::string text = leftOverText(app.remaining(true));
        return text.empty() ? "sobran argumentos o hay una opción desconocida" : text;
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
            return "las opciones " + given->get_name(false, true) + " y " +
                   other->get_name(false, true) + " no se pueden usar juntas";
        }
        return "hay opciones que no se pueden usar juntas";
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr ||
        dynamic_cast<const CLI::ConversionError*>(&error) != nullptr ||
        dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) {
        return valueProblem(optionNamedIn(app, error.what()), error);
    }
    return "argumentos no válidos";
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
    return app->get_name() + ": uso incorrecto: " + usageProblem(*app, error) +
           "\nPruebe: " + command + " " + (help != nullptr ? help->get_name() : "--help") + "\n";
}

void speakSpanish(CLI::App& app) {
    app.formatter(std::make_shared<SpanishFormatter>());
    app.failure_message(usageFailure);
    app.set_help_flag("-h,--help", "Muestra esta ayuda y termina");
}

}  // namespace zelko
