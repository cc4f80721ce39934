#pragma once

// What CLI11 would say in English about the command line, in the program's
// language: the help and the usage errors. The texts are the program's own,
// Spanish msgids of the catalog (fileio/Catalog.h), so they read in the
// language useLanguage chose.

#include <string>

namespace CLI {
class App;
class Error;
}  // namespace CLI

namespace zelko {

// What is wrong with a command line CLI11 refused, naming what
// is missing or left over: "falta el argumento PARTE", "sobra el argumento
// «x»", "la opción -t,--tamano necesita un valor (TAMAÑO)", "opción
// desconocida: --foo", "falta la orden (dividir, juntar o info)". `app` is
// the tool the command line was parsed by; what it parsed names the culprit.
std::string usageProblem(const CLI::App& app, const CLI::Error& error);

// The whole report of a usage error, as app.exit() prints it:
// "zelko-cli: uso incorrecto: <problem>" and where the help is.
std::string usageFailure(const CLI::App* app, const CLI::Error& error);

// Help and usage errors in the program's language for the tool and every
// command added to it afterwards (commands take their parent's formatter
// and failure message when they are added), and the help flag's
// description. Called after useLanguage: the labels are read here.
void useOwnTexts(CLI::App& app);

}  // namespace zelko
