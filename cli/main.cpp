// zelko-cli: the splitter from a terminal, over the same engines and with the
// same piece format and messages as the window.

#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

#include "cli/SizeArgument.h"
#include "fileio/File.h"
#include "fileio/FileSystem.h"
#include "fileio/IoError.h"
#include "fileio/PathParts.h"
#include "split/SplitEngine.h"
#include "split/SplitTexts.h"
#include "state/ProgramInfo.h"
#include "state/Refusal.h"

namespace {

enum ExitCode { kDone = 0, kRefused = 1, kIoFailure = 2, kUsage = 64 };

struct SplitOptions {
    std::string file;
    std::string size = "1410K";
    std::string folder;
};

int runDividir(const SplitOptions& options) {
    using namespace zelko;
    const std::optional<std::int64_t> pieceSize = parseSizeArgument(options.size);
    if (!pieceSize) {
        std::cerr << "zelko-cli: tamaño de parte no válido: \"" << options.size
                  << "\" (ejemplos: 1410K, 100M, 2G o un número de bytes)\n";
        return kUsage;
    }
    File source = File::openExisting(options.file, OpenMode::ReadOnly);
    const std::int64_t size = source.size();
    source.close();
    if (*pieceSize > size) {
        throw Refusal(split_texts::kPartTooLarge);
    }
    SplitRequest request;
    request.sourcePath = options.file;
    request.expectedSize = size;
    request.pieceSize = *pieceSize;
    request.pieceCount = SplitEngine::piecesFor(size, *pieceSize);
    if (!options.folder.empty()) {
        request.outputDir = withTrailingSeparator(absolutePath(options.folder));
    }
    SplitEngine engine;
    const auto pieces = engine.run(request);
    std::cerr << split_texts::done(options.file, static_cast<std::int64_t>(pieces.size())) << "\n";
    return kDone;
}

// CLI11's own words, in the program's language.
void speakSpanish(CLI::App& app) {
    auto formatter = app.get_formatter();
    formatter->label("Usage", "Uso");
    formatter->label("OPTIONS", "OPCIONES");
    formatter->label("SUBCOMMAND", "ORDEN");
    formatter->label("SUBCOMMANDS", "ÓRDENES");
    formatter->label("Positionals", "Argumentos");
    formatter->label("REQUIRED", "(obligatorio)");
    app.option_defaults()->group("Opciones");
    app.set_help_flag("-h,--help", "Muestra esta ayuda y termina");
}

std::string usageProblem(const CLI::ParseError& error) {
    if (dynamic_cast<const CLI::RequiredError*>(&error)) {
        return "falta un dato obligatorio";
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
        return "sobran argumentos o hay una opción desconocida";
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
        return "falta el valor de una opción";
    }
    return "argumentos no válidos";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Zelko v1.50: divide ficheros en partes numeradas y las vuelve a juntar.",
                 "zelko-cli"};
    speakSpanish(app);
    app.set_version_flag("--version", std::string(zelko::kApplicationTitle),
                         "Muestra la versión y termina");
    app.require_subcommand(1);

    SplitOptions split;
    CLI::App* dividir = app.add_subcommand(
        "dividir", "Divide un fichero en partes (fichero001-N, fichero002-N...)");
    dividir->alias("split");
    dividir->group("Órdenes");
    dividir->set_help_flag("-h,--help", "Muestra esta ayuda y termina");
    dividir->add_option("FICHERO", split.file, "Fichero que se va a dividir")
        ->required()
        ->type_name("");
    dividir
        ->add_option("-t,--tamano", split.size,
                     "Tamaño de cada parte: 1410K (disquete, por omisión), 100M, 2G o bytes")
        ->type_name("TAMAÑO");
    dividir
        ->add_option("-d,--directorio", split.folder,
                     "Carpeta de las partes (por omisión, la del fichero)")
        ->type_name("DIR");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) {
            return app.exit(error);
        }
        std::cerr << "zelko-cli: uso incorrecto: " << usageProblem(error) << " (" << error.what()
                  << ")\nPruebe: zelko-cli --help\n";
        return kUsage;
    }

    try {
        if (dividir->parsed()) {
            return runDividir(split);
        }
    } catch (const zelko::Refusal& refusal) {
        std::cerr << "zelko-cli: " << refusal.what() << "\n";
        return kRefused;
    } catch (const zelko::IoError& error) {
        std::cerr << "zelko-cli: " << error.what() << "\n";
        return kIoFailure;
    }
    return kUsage;
}
