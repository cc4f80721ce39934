#pragma once

// What CLI11 would say in English about the command line, in the program's
// language: the help and the usage errors.

#include <string>

namespace CLI {
class App;
class Error;
}  // namespace CLI

namespace zelko {

// What is wrong with a command line CLI11 refused, in Spanish, naming what
// is missing or left over: "falta el argumento PARTE", "sobra el argumento
// «x»", "la opción -t,--tamano necesita un valor (TAMAÑO)", "opción
// desconocida: --foo", "falta la orden (dividir, juntar o info)". `app` is
// the tool the command line was parsed by; what it parsed names the culprit.
std::string usageProblem(const CLI::App& app, const CLI::Error& error);

// The whole report of a usage error, as app.exit() prints it:
// "zelko-cli: uso incorrecto: <problem>" and where the help is.
std::string usageFailure(const CLI::App* app, const CLI::Error& error);

// Help and usage errors in Spanish for the tool and every command added to
// it afterwards (commands take their parent's formatter and failure message
// when they are added), and a Spanish description for the help flag.
void speakSpanish(CLI::App& app);

}  // namespace zelko
