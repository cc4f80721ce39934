// zelko-cli: the splitter from a terminal, over the same engines and with the
// same piece format and messages as the window.

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <clocale>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "cli/FlagAnswers.h"
#include "cli/SizeArgument.h"
#include "cli/TerminalProgress.h"
#include "cli/TerminalText.h"
#include "cli/UsageTexts.h"
#include "fileio/Catalog.h"
#include "fileio/File.h"
#include "fileio/FileSystem.h"
#include "fileio/IoError.h"
#include "fileio/PathParts.h"
#include "fileio/SetGuard.h"
#include "fileio/ShownPaths.h"
#include "format/ChecksumFile.h"
#include "format/CrcFile.h"
#include "format/SetChecksums.h"
#include "format/SetFormat.h"
#include "format/SetNames.h"
#include "join/JoinEngine.h"
#include "join/JoinPlan.h"
#include "join/JoinTexts.h"
#include "join/RecoveryData.h"
#include "join/SetVerifier.h"
#include "split/SizeMath.h"
#include "split/SplitEngine.h"
#include "split/SplitPlan.h"
#include "split/SplitTexts.h"
#include "state/Cancelled.h"
#include "state/ProgramInfo.h"
#include "state/Refusal.h"

namespace {

using zelko::_;
using zelko::_n;
using zelko::formatText;
using zelko::N_;

// A cancel ends with the code of the signal that asked for it
// (TerminalProgress::cancelledExitCode).
enum ExitCode { kDone = 0, kRefused = 1, kIoFailure = 2, kUsage = 64 };

// Shared by every command: draw progress unless -q or stderr is no terminal.
struct CommonOptions {
    bool quiet = false;
    bool drawProgress() const { return !quiet && ::isatty(STDERR_FILENO); }
};

struct SplitOptions {
    std::string file;
    std::string size = "1410K";
    // --partes N, empty when not given.
    std::string count;
    std::string folder;
    bool checksumFile = false;
    bool numbered = false;
    // --recuperacion N, empty when not given.
    std::string recovery;
};

// "zelko-cli: aviso: ...", a line of its own on stderr.
void warn(const std::string& notice) {
    zelko::printMessage(zelko::formatText(zelko::_("aviso: {1}"), {notice}));
}

// A count of pieces as typed: digits only, at least 1.
std::optional<std::int64_t> parseCount(const std::string& text) {
    if (text.empty() || text.size() > 18 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const std::int64_t count = std::stoll(text);
    return count >= 1 ? std::optional<std::int64_t>(count) : std::nullopt;
}

int runDividir(const SplitOptions& options, const CommonOptions& common) {
    using namespace zelko;
    const PieceNaming naming = options.numbered ? PieceNaming::Numbered : PieceNaming::Own;
    std::optional<std::int64_t> pieceSize;
    std::optional<std::int64_t> count;
    if (!options.count.empty()) {
        count = parseCount(options.count);
        if (!count) {
            zelko::printMessage(
                formatText(_("número de partes no válido: \"{1}\" (un número entero de 1 "
                             "en adelante)"),
                           {options.count}));
            return kUsage;
        }
    } else {
        pieceSize = parseSizeArgument(options.size);
        if (!pieceSize) {
            zelko::printMessage(
                formatText(_("tamaño de parte no válido: \"{1}\" (ejemplos: 1410K, 100M, "
                             "2G, un número de bytes o fat32, cd, dvd, correo)"),
                           {options.size}));
            return kUsage;
        }
    }
    File source = File::openExisting(options.file, OpenMode::ReadOnly);
    SplitRequest request;
    request.sourcePath = options.file;
    request.expectedSize = source.size();
    source.close();
    request.naming = naming;
    request.writeChecksumFile = options.checksumFile;
    if (!options.recovery.empty()) {
        // A count past the pieces is the plan's to refuse, with why.
        const std::optional<std::int64_t> rebuild = parseCount(options.recovery);
        if (!rebuild) {
            zelko::printMessage(
                formatText(_("número de partes para --recuperacion no válido: \"{1}\" (un "
                             "número entero de 1 en adelante)"),
                           {options.recovery}));
            return kUsage;
        }
        request.recoveryPieces = *rebuild;
    }
    if (!options.folder.empty()) {
        request.outputDir = withTrailingSeparator(absolutePath(options.folder));
    }
    if (pieceSize) {
        request.pieceSize = *pieceSize;
    }
    const SplitPlan plan = count ? SplitPlan::forCount(request, *count) : SplitPlan::make(request);
    SplitEngine engine;
    std::vector<std::string> pieces;
    {
        // Gone (and its line cleared) before the result is printed.
        zelko::TerminalProgress progress(common.drawProgress());
        pieces = engine.run(plan, [&](const ProgressStep& step) { progress.step(step); });
    }
    printErrorLine(
        split_texts::done(shownName(options.file), static_cast<std::int64_t>(pieces.size())));
    if (const auto& recovery = engine.recoveryFiles(); !recovery.empty()) {
        printErrorLine(split_texts::recoveryWritten(shownName(namePart(recovery.front())),
                                                    static_cast<std::int64_t>(recovery.size()) - 1,
                                                    request.recoveryPieces));
    }
    for (const std::string& notice : engine.notices()) {
        warn(notice);
    }
    return kDone;
}

struct JoinCommand {
    std::string piece;
    std::string folder;
    std::string outputName;
    bool deletePieces = false;
    bool acceptIncomplete = false;
    bool skipChecksums = false;
    bool replaceOutput = false;
    bool acceptSizes = false;
    bool verify = false;
};

// Reads the set a piece belongs to, as a join reads it: with the pieces
// its recovery data names, and the sizes it states.
zelko::SetWithRecovery readSet(const std::string& piece) {
    using namespace zelko;
    const std::string chosen = absolutePath(piece);
    return readWithRecovery(
        [&](const std::vector<std::string>& absent) {
            return formatFor(chosen).describeWith(chosen, absent);
        },
        &TerminalProgress::poll);
}

// A wait for another run on the set: its line on the terminal, and a
// signal ends it.
std::function<void()> waitingIn(const std::string& folder, zelko::TerminalProgress& progress) {
    return [folder, &progress] {
        zelko::ProgressStep step;
        step.caption =
            zelko::guard_texts::waiting(zelko::shownName(folder.empty() ? "./" : folder));
        progress.step(step);
    };
}

void printRefusal(const zelko::Refusal& refusal) {
    zelko::printMessage(refusal.what());
    if (!refusal.followUp().empty()) {
        zelko::printMessage(refusal.followUp());
    }
}

int runJuntar(const JoinCommand& command, const CommonOptions& common) {
    using namespace zelko;
    JoinParams params;
    params.chosenPiece = absolutePath(command.piece);
    if (!command.folder.empty()) {
        params.outputDir = withTrailingSeparator(absolutePath(command.folder));
    }
    if (!command.outputName.empty() && plainFileName(command.outputName).empty()) {
        zelko::printMessage(
            formatText(_("nombre de salida no válido: \"{1}\" (un nombre de fichero, sin "
                         "carpeta; use -d para la carpeta)"),
                       {command.outputName}));
        return kUsage;
    }
    params.outputName = command.outputName;
    params.deletePieces = command.deletePieces;
    params.skipChecksums = command.skipChecksums;
    // The flags answer every question: one not given refuses the join.
    FlagAnswers answers(command.acceptIncomplete, command.replaceOutput, command.acceptSizes);
    std::optional<JoinPlan> plan;
    {
        // Finishing a killed run may wait for another one to let go.
        zelko::TerminalProgress progress(common.drawProgress());
        params.waiting = waitingIn(directoryPart(params.chosenPiece), progress);
        params.poll = &TerminalProgress::poll;
        params.notice = [](const std::string& notice) { warn(notice); };
        plan = JoinPlan::make(params, answers);
    }
    // FlagAnswers says yes or refuses, naming the flag (it throws); it never
    // says no. Should a question still go unanswered, nothing is joined.
    if (!plan || !plan->settleOutput(answers)) {
        return kRefused;
    }
    JoinResult result;
    {
        zelko::TerminalProgress progress(common.drawProgress());
        result = JoinEngine().run(*plan, [&](const ProgressStep& step) { progress.step(step); });
    }
    printErrorLine(join_texts::done(result.pieces, shownName(result.output)));
    Verification verification = result.verification;
    verification.file = shownName(verification.file);
    for (std::string& list : verification.otherLists) {
        list = shownName(list);
    }
    printErrorLine(join_texts::verification(verification));
    for (const std::string& line :
         join_texts::repairLines(result.rebuilt, result.keptAfterRebuild)) {
        printErrorLine(line);
    }
    // Those of the plan were told as it was made.
    for (std::size_t i = plan->notices().size(); i < result.notices.size(); ++i) {
        warn(result.notices[i]);
    }
    if (result.deletionCancelled) {
        zelko::printMessage(_(join_texts::kDeletionCancelled));
        return zelko::TerminalProgress::cancelledExitCode();
    }
    // The output is complete, but --eliminar did not do all it was asked.
    for (const auto& piece : result.undeleted) {
        zelko::printMessage(
            join_texts::undeleted(shownName(piece.path), IoError::reason(piece.error)));
    }
    return result.undeleted.empty() ? kDone : kIoFailure;
}

// The checksum file beside a set, looked for once: the one a join checks
// with, or the one found that cannot be used.
struct FoundChecksums {
    std::optional<zelko::SetChecksums> sums;
    std::optional<zelko::BadChecksumFile> unusable;
    // Checksum lists beside the set that name none of its files.
    std::vector<std::string> otherLists;
};

FoundChecksums findChecksums(const zelko::SetDescription& set, const zelko::SetWithRecovery& read) {
    FoundChecksums found;
    try {
        std::string passedOver;
        zelko::ChecksumSearch search =
            zelko::searchChecksums(set, read.recovery.get(), read.unused, &passedOver,
                                   read.original ? &*read.original : nullptr);
        if (!passedOver.empty()) {
            warn(passedOver);
        }
        for (const std::string& note : search.notes) {
            warn(note);
        }
        found.sums = std::move(search.sums);
        found.otherLists = std::move(search.otherLists);
    } catch (const zelko::BadChecksumFile& bad) {
        found.unusable = bad;
    }
    return found;
}

// A line of info's table of pieces, `pattern` in the chosen language: {1}
// the piece's number, {2} its file, then what was found ({3}: a figure).
// TRANSLATORS: a line of the table of pieces: {1} the piece's number, {2}
// its file.
constexpr const char* kGoodPiece = N_("{1} {2}: correcta");
constexpr const char* kMissingPiece = N_("{1} {2}: falta");

std::string pieceLine(const std::string& pattern, const zelko::PieceState& piece,
                      const std::string& figure = {}) {
    return zelko::formatText(pattern,
                             {std::to_string(piece.number), zelko::shownName(piece.path), figure});
}

// The checksum file found beside a set and, with --comprobar, each piece
// checked against it. False when the file cannot be used or a check fails;
// the pieces found damaged then in `damaged`, when given.
bool printChecksums(const zelko::SetDescription& set, const FoundChecksums& found, bool verify,
                    bool complete, const CommonOptions& common,
                    std::vector<std::size_t>* damaged = nullptr) {
    using namespace zelko;
    if (const auto& bad = found.unusable) {
        printLine(formatText(_("Fichero de comprobación: {1} (no se puede usar)"),
                             {shownName(bad->path())}));
        zelko::printMessage(bad->what());
        return false;
    }
    const std::optional<SetChecksums>& sums = found.sums;
    const std::string ahead = join_texts::verification(
        verificationWith(sums, static_cast<std::int64_t>(set.pieces.size()), found.otherLists),
        true);
    if (!sums) {
        printLine(_("Fichero de comprobación: ninguno"));
        printLine(ahead);
        return true;
    }
    // TRANSLATORS: {2} the checksum (SHA-256), {3} what it is given for:
    // "las 3 partes", "la parte y el fichero juntado".
    printLine(
        formatText(_("Fichero de comprobación: {1} ({2} para {3})"),
                   {shownName(sums->path), Digest::displayName(sums->kind), sums->coverage()}));
    printLine(ahead);
    if (!verify || !complete) {
        return true;
    }
    std::vector<SetVerifier::Verdict> verdicts;
    bool wholeOk = true;
    {
        zelko::TerminalProgress progress(common.drawProgress());
        auto onStep = [&](const ProgressStep& step) { progress.step(step); };
        verdicts = SetVerifier::checkPieces(set, *sums, OpenMode::ReadOnly, false, onStep);
        if (!sums->wholeHex.empty()) {
            wholeOk = SetVerifier::checkWhole(set, *sums, OpenMode::ReadOnly, onStep);
        }
    }
    bool allOk = wholeOk;
    printLine(_("Comprobación:"));
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        std::string verdict;
        switch (verdicts[i]) {
            case SetVerifier::Verdict::Good:
                verdict = _(kGoodPiece);
                break;
            case SetVerifier::Verdict::Damaged:
                verdict = _("{1} {2}: DAÑADA (su suma de comprobación no coincide)");
                allOk = false;
                if (damaged != nullptr) {
                    damaged->push_back(i);
                }
                break;
            case SetVerifier::Verdict::NotListed:
                verdict = _("{1} {2}: sin suma en el fichero de comprobación");
                break;
        }
        printLine("  " + pieceLine(verdict, set.pieces[i]));
    }
    if (!sums->wholeHex.empty()) {
        printLine("  " + (wholeOk ? _("fichero juntado: coincide con su suma")
                                  : _("fichero juntado: NO coincide con su suma (alguna parte "
                                      "está dañada)")));
    }
    return allOk;
}

constexpr const char* kCheckRecovery =
    N_("Faltan partes o no tienen su tamaño: los datos de recuperación pueden bastar para "
       "reconstruirlas; compruébelo con zelko-cli info --comprobar");

// A piece's line as read against the recovery data: correcta, falta,
// DAÑADA or reconstruible, with how many of its blocks are bad.
std::string recoveryLine(const zelko::PieceState& piece, const zelko::par2::FileCheck& file,
                         bool rebuildable) {
    using zelko::par2::SliceState;
    const auto slices = static_cast<std::int64_t>(file.slices.size());
    const std::int64_t bad = slices - file.count(SliceState::Good);
    if (file.intact) {
        return pieceLine(zelko::_(kGoodPiece), piece);
    }
    if (file.path.empty()) {
        return pieceLine(
            rebuildable ? zelko::_("{1} {2}: reconstruible (falta)") : zelko::_(kMissingPiece),
            piece);
    }
    const auto count = static_cast<unsigned long>(slices);
    std::string pattern;
    if (file.size == 0) {
        // TRANSLATORS: {3} blocks of the {4} of the piece are bad; a join
        // rebuilds them from the recovery data.
        pattern = rebuildable
                      ? zelko::_n("{1} {2}: reconstruible (dañada: {3} de {4} bloque)",
                                  "{1} {2}: reconstruible (dañada: {3} de {4} bloques)", count)
                      : zelko::_n("{1} {2}: DAÑADA ({3} de {4} bloque)",
                                  "{1} {2}: DAÑADA ({3} de {4} bloques)", count);
    } else {
        // TRANSLATORS: as above, and {5} is the size the piece has.
        pattern =
            rebuildable
                ? zelko::_n("{1} {2}: reconstruible (dañada: {3} de {4} bloque; {5} bytes)",
                            "{1} {2}: reconstruible (dañada: {3} de {4} bloques; {5} bytes)", count)
                : zelko::_n("{1} {2}: DAÑADA ({3} de {4} bloque; {5} bytes)",
                            "{1} {2}: DAÑADA ({3} de {4} bloques; {5} bytes)", count);
    }
    return zelko::formatText(
        pattern, {std::to_string(piece.number), zelko::shownName(piece.path), std::to_string(bad),
                  std::to_string(slices), std::to_string(file.size)});
}

// "Datos de recuperación: FICHERO.par2 (PAR 2.0: 2 bloques de recuperación
// de 1024 bytes, para 5 bloques de datos)".
std::string recoveryHeading(const zelko::RecoveryData& recovery) {
    using namespace zelko;
    const par2::RecoverySet& par2 = recovery.par2;
    const auto recoveryBlocks = static_cast<unsigned long>(par2.recovery.size());
    const std::int64_t dataBlocks = par2.totalSlices();
    // TRANSLATORS: {1} the recovery file, {2} its blocks of {3} bytes, {4}
    // the blocks of the pieces they protect.
    const std::string pattern =
        dataBlocks == 1
            ? _n("Datos de recuperación: {1} (PAR 2.0: {2} bloque de recuperación de {3} bytes, "
                 "para {4} bloque de datos)",
                 "Datos de recuperación: {1} (PAR 2.0: {2} bloques de recuperación de {3} bytes, "
                 "para {4} bloque de datos)",
                 recoveryBlocks)
            : _n("Datos de recuperación: {1} (PAR 2.0: {2} bloque de recuperación de {3} bytes, "
                 "para {4} bloques de datos)",
                 "Datos de recuperación: {1} (PAR 2.0: {2} bloques de recuperación de {3} bytes, "
                 "para {4} bloques de datos)",
                 recoveryBlocks);
    return formatText(pattern, {shownName(recovery.index), std::to_string(recoveryBlocks),
                                std::to_string(par2.sliceSize), std::to_string(dataBlocks)});
}

// The recovery data beside a set and, with --comprobar, each piece read
// against it as a join reads it (correcta, DAÑADA, falta, reconstruible)
// and its slices counted. False when a join could not rebuild what is
// lacking.
bool printRecovery(const zelko::SetDescription& set,
                   const std::shared_ptr<const zelko::RecoveryData>& recovery, bool verify,
                   const CommonOptions& common, const std::optional<zelko::SetChecksums>& list,
                   std::vector<bool>& rebuilds) {
    using namespace zelko;
    const par2::RecoverySet& par2 = recovery->par2;
    printLine(recoveryHeading(*recovery));
    if (!verify) {
        try {
            checkRebuildable(set, *recovery);
        } catch (const Refusal& refusal) {
            printRefusal(refusal);
            return false;
        }
        return true;
    }
    std::optional<PieceRepair> repair;
    {
        TerminalProgress progress(common.drawProgress());
        // As a join decides: a piece the list vouches for is not rebuilt.
        const auto verdict = listVerdict(set, list, *recovery, OpenMode::ReadOnly);
        repair.emplace(
            set, recovery,
            [&] {
                ProgressStep step;
                step.caption = _(join_texts::kRebuilding);
                progress.step(step);
            },
            verdict);
    }
    for (const std::string& note : repair->notes()) {
        warn(note);
    }
    for (std::size_t i = 0; i < set.pieces.size(); ++i) {
        rebuilds.push_back(repair->rebuilds(i));
    }
    printLine(_("Comprobación con los datos de recuperación:"));
    for (std::size_t i = 0; i < set.pieces.size(); ++i) {
        printLine("  " + recoveryLine(set.pieces[i], repair->check().files[recovery->fileOf[i]],
                                      repair->rebuildable()));
    }
    const std::int64_t total = par2.totalSlices();
    const std::int64_t lacking = repair->check().slicesToRebuild();
    const std::int64_t rebuildable = std::min(lacking, repair->slicesRebuildable());
    printLine(formatText(
        _("Bloques de datos: {1}; disponibles {2}, reconstruibles {3}, sin "
          "recuperar {4} (bloques de recuperación: {5})"),
        {std::to_string(total), std::to_string(total - lacking), std::to_string(rebuildable),
         std::to_string(lacking - rebuildable), std::to_string(par2.recovery.size())}));
    if (!repair->rebuildable()) {
        try {
            repair->requireRebuildable();
        } catch (const Refusal& refusal) {
            printRefusal(refusal);
        }
        return false;
    }
    if (lacking > 0) {
        printLine(_("Al juntar se reconstruirán las partes que faltan o están dañadas"));
    }
    return true;
}

// info's exit code for a set with recovery data: done when a join could
// go ahead (what is lacking proved rebuildable, with --comprobar).
// What printChecksums found: whether every check passed, and the pieces
// found damaged.
struct ListCheck {
    bool ok = true;
    std::vector<std::size_t> damaged;
};

// A piece the list found damaged that the join rebuilds is no reason to
// refuse: the join's output will be whole.
int recoveryVerdict(const zelko::SetDescription& set,
                    const std::shared_ptr<const zelko::RecoveryData>& recovery, bool verify,
                    const ListCheck& checked, const std::optional<zelko::SetChecksums>& list,
                    const CommonOptions& common) {
    const std::vector<std::size_t>& damaged = checked.damaged;
    std::vector<bool> rebuilds;
    if (!printRecovery(set, recovery, verify, common, list, rebuilds)) {
        return kRefused;
    }
    if (!set.complete() && !verify) {
        zelko::printMessage(_(kCheckRecovery));
        return kRefused;
    }
    const bool repaired = verify && !damaged.empty() &&
                          std::all_of(damaged.begin(), damaged.end(), [&](std::size_t i) {
                              return i < rebuilds.size() && rebuilds[i];
                          });
    return checked.ok || repaired ? kDone : kRefused;
}

// "Partes: 3", "Partes: 3 de 5 (faltan 2)", "Partes: 4 (las encontradas …)".
std::string piecesLine(const zelko::SetDescription& set) {
    std::int64_t present = 0;
    for (const auto& piece : set.pieces) {
        present += piece.present ? 1 : 0;
    }
    const std::int64_t missing = set.pieceCount - present;
    if (missing > 0) {
        // TRANSLATORS: {1} pieces found of the {2} of the set; {3} missing.
        return formatText(
            zelko::_n("Partes: {1} de {2} (falta {3})", "Partes: {1} de {2} (faltan {3})",
                      static_cast<unsigned long>(missing)),
            {std::to_string(present), std::to_string(set.pieceCount), std::to_string(missing)});
    }
    const std::string count = std::to_string(set.pieceCount);
    return set.endKnown
               ? formatText(_("Partes: {1}"), {count})
               : formatText(_("Partes: {1} (las encontradas: nada indica dónde acaba el juego)"),
                            {count});
}

// The set's size, as far as it is known.
std::string totalSizeLine(const zelko::SetDescription& set) {
    const bool complete = set.complete();
    if (set.totalSize || (complete && set.endKnown)) {
        const std::int64_t size = set.totalSize ? *set.totalSize : set.dataSize();
        return zelko::formatText(_n("Tamaño total: {1} byte", "Tamaño total: {1} bytes",
                                    static_cast<unsigned long>(size)),
                                 {std::to_string(size)});
    }
    if (complete) {
        return zelko::formatText(
            _n("Tamaño total: desconocido (nada indica dónde acaba el juego; las partes "
               "encontradas suman {1} byte)",
               "Tamaño total: desconocido (nada indica dónde acaba el juego; las partes "
               "encontradas suman {1} bytes)",
               static_cast<unsigned long>(set.dataSize())),
            {std::to_string(set.dataSize())});
    }
    return zelko::_("Tamaño total: desconocido (el juego de partes no está completo)");
}

// A piece's line of info's table: present, missing or of a size it should
// not have ({3} its size, {4} and {5} the sizes it could have).
std::string pieceStateLine(const zelko::PieceState& piece) {
    if (!piece.present) {
        return pieceLine(zelko::_(kMissingPiece), piece);
    }
    const auto size = static_cast<unsigned long>(piece.size);
    const std::string bytes = std::to_string(piece.size);
    if (piece.sizeOk()) {
        return pieceLine(_n("{1} {2}: presente, {3} byte", "{1} {2}: presente, {3} bytes", size),
                         piece, bytes);
    }
    const std::string least = std::to_string(piece.expectedMin);
    if (piece.expectedMin == piece.expectedMax) {
        // TRANSLATORS: {3} the piece's size, {4} the size it should have.
        return zelko::formatText(
            _n("{1} {2}: tamaño inesperado ({3} byte; se esperaban {4})",
               "{1} {2}: tamaño inesperado ({3} bytes; se esperaban {4})", size),
            {std::to_string(piece.number), zelko::shownName(piece.path), bytes, least});
    }
    // TRANSLATORS: {3} the piece's size, {4} to {5} the sizes it may have.
    return zelko::formatText(
        _n("{1} {2}: tamaño inesperado ({3} byte; se esperaban de {4} a {5})",
           "{1} {2}: tamaño inesperado ({3} bytes; se esperaban de {4} a {5})", size),
        {std::to_string(piece.number), zelko::shownName(piece.path), bytes, least,
         std::to_string(piece.expectedMax)});
}

// The set doctor's table: the set as a whole, then each piece.
void printSet(const zelko::SetDescription& set) {
    using namespace zelko;
    printLine(formatText(_("Tipo: {1}"), {setKindName(set.kind)}));
    printLine(set.outputName.empty()
                  ? _("Fichero original: (sin nombre: indíquelo con juntar -o NOMBRE)")
                  : formatText(_("Fichero original: {1}"), {shownName(set.outputName)}));
    printLine(piecesLine(set));
    printLine(totalSizeLine(set));
    if (set.crcFile) {
        printLine(formatText(_("Fichero .crc: {1}"), {shownName(*set.crcFile)}));
    }
    if (set.infoFile) {
        printLine(formatText(_("Fichero de información (no es una parte): {1}"),
                             {shownName(*set.infoFile)}));
    }
    for (const auto& piece : set.pieces) {
        printLine("  " + pieceStateLine(piece));
    }
    if (set.unlisted > 0) {
        printLine("  " +
                  formatText(_n("({1} parte más sin comprobar)", "({1} partes más sin comprobar)",
                                static_cast<unsigned long>(set.unlisted)),
                             {std::to_string(set.unlisted)}));
    }
    for (const auto& stray : set.strays) {
        // TRANSLATORS: a file after the set's last piece, as the .crc file {2}
        // tells where the set ends.
        printLine("  " + formatText(_("sobra: {1} (pasado el final que da {2})"),
                                    {shownName(stray), shownName(set.endStatedBy())}));
    }
    for (const auto& stale : set.stale) {
        printLine("  " + formatText(_("de otra división: {1} (no es parte de este juego)"),
                                    {shownName(stale)}));
    }
}

// info: the table, the checksums and the recovery data; what a join of the
// set would decide as the exit code.
int runInfo(const JoinCommand& command, const CommonOptions& common) {
    using namespace zelko;
    // info only reads: what a killed run left is told, and left for the
    // next split or join to finish or undo.
    const std::string chosen = absolutePath(command.piece);
    auto tellRuns = [&](const std::string& stem) {
        for (const std::string& run : SetGuard::describeInterrupted(chosen, stem, isNameOfSet)) {
            warn(run);
        }
    };
    SetWithRecovery read;
    std::optional<SetLock> lock;
    try {
        const SetDescription first = formatFor(chosen).describe(chosen);
        // Read again, with its recovery data, while no split of the set can
        // give its names to other files.
        TerminalProgress progress(common.drawProgress());
        lock.emplace(first.folder, splitStemOf(first), SetLock::Mode::Shared,
                     waitingIn(first.folder, progress), SetLock::Use::OnlyReads);
        read = readSet(chosen);
    } catch (...) {
        // A set a killed run left hidden is not found: say why.
        tellRuns({});
        throw;
    }
    SetDescription& set = read.set;
    const RecoveryData* recovery = read.recovery.get();
    tellRuns(splitStemOf(set));
    for (const auto* notes : {&set.notes, &read.notes}) {
        for (const std::string& note : *notes) {
            warn(note);
        }
    }
    // Where the set ends is told as a join decides it: its own checksum
    // list may state it.
    FoundChecksums found = findChecksums(set, read);
    if (found.sums && !recovery) {
        // A list of pieces 1 .. N leaves the files past them out.
        for (const std::string& note : endAtTheListsEnd(set, *found.sums)) {
            warn(note);
        }
    }
    if (listSettlesTheSet(set, found.sums)) {
        set.endKnown = true;
    }
    const bool complete = set.complete();
    printSet(set);
    // The recovery data's own check covers what the list would.
    const bool listChecks = !recovery || !found.sums || found.sums->path != recovery->index;
    ListCheck checked;
    checked.ok = printChecksums(set, found, command.verify && listChecks, complete, common,
                                &checked.damaged);
    const bool checksumsOk = checked.ok;
    // Files past the end a .crc states are left out by a join: shown above,
    // no reason to refuse.
    if (recovery) {
        return recoveryVerdict(set, read.recovery, command.verify, checked, found.sums, common);
    }
    if (!complete) {
        zelko::printMessage(_(join_texts::kRestore));
        return kRefused;
    }
    if (set.endUncertain()) {
        zelko::printMessage(
            join_texts::uncertainEnd(set.pieces.back().number, shownName(set.pieces.back().path)));
        return kRefused;
    }
    return checksumsOk ? kDone : kRefused;
}

// A command of the tool, with its alias (if any), group and help flag.
CLI::App* addCommand(CLI::App& app, const std::string& name, const std::string& alias,
                     const std::string& description) {
    CLI::App* command = app.add_subcommand(name, description);
    if (!alias.empty()) {
        command->alias(alias);
    }
    // TRANSLATORS: the heading of the commands in the help (dividir,
    // juntar, info).
    command->group(zelko::_("Órdenes"));
    command->set_help_flag("-h,--help", zelko::_("Muestra esta ayuda y termina"));
    return command;
}

// The named sizes of -t with their figures and sources, below the options
// of dividir (and so in the manual page too).
std::string namedSizesHelp() {
    // The figures in the options' column, wrapped to 80 characters.
    constexpr std::size_t kColumn = 30;
    constexpr std::size_t kWidth = 80;
    std::string text = zelko::_("Tamaños con nombre para -t (también en mayúsculas)") + "\n";
    for (const zelko::NamedSize& named : zelko::namedSizes()) {
        std::string line = "  " + std::string(named.name);
        std::size_t shown = line.size();
        std::istringstream words(zelko::_(named.figure));
        for (std::string word; words >> word;) {
            std::size_t length = 0;
            for (const char c : word) {
                length += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U ? 1 : 0;
            }
            if (shown > kColumn && shown + 1 + length > kWidth) {
                text += line + "\n";
                line.clear();
                shown = 0;
            }
            if (shown < kColumn) {
                line.append(kColumn - shown, ' ');
                shown = kColumn;
            } else {
                line += ' ';
                ++shown;
            }
            line += word;
            shown += length;
        }
        text += line + "\n";
    }
    return text;
}

// What the command line gives: the options every command shares, each
// command's own, and the commands, which CLI11 marks as parsed.
struct CommandLine {
    CommonOptions common;
    SplitOptions split;
    JoinCommand join;
    CLI::App* dividir = nullptr;
    // dividir's -t, to tell it given from its default.
    CLI::Option* size = nullptr;
    CLI::App* juntar = nullptr;
    CLI::App* info = nullptr;
};

void addDividir(CLI::App& app, CommandLine& line) {
    SplitOptions& split = line.split;
    CLI::App* dividir =
        addCommand(app, "dividir", "split",
                   _("Divide un fichero en partes (fichero001-N, fichero002-N...; con --numeradas, "
                     "fichero.001, fichero.002...)"));
    // TRANSLATORS: the names of the help's values (FICHERO, TAMAÑO, CARPETA,
    // NOMBRE, PARTE) are in capitals, one word.
    dividir->add_option(_("FICHERO"), split.file, _("Fichero que se va a dividir"))
        ->required()
        ->type_name("");
    line.size =
        dividir
            ->add_option("-t,--tamano,--size", split.size,
                         _("Tamaño de cada parte: 1410K (disquete, por omisión), 100M, 2G, bytes o "
                           "un tamaño con nombre: fat32, cd, dvd, correo (abajo)"))
            ->type_name(_("TAMAÑO"));
    dividir
        ->add_option("--partes,--pieces", split.count,
                     _("Divide en N partes del mismo tamaño, salvo la última, que puede ser menor "
                       "(en lugar de -t)"))
        ->type_name("N");
    dividir
        ->add_option("-d,--carpeta,--directorio,--folder,--directory", split.folder,
                     _("Carpeta de las partes (por omisión, la del fichero)"))
        ->type_name(_("CARPETA"));
    dividir->add_flag("--suma,--sums", split.checksumFile,
                      _("Escribe también FICHERO.sha256 con la suma SHA-256 de cada parte (el "
                        "formato de sha256sum; al juntar se comprueban)"));
    dividir
        ->add_option("--recuperacion,--recovery", split.recovery,
                     _("Escribe también datos de recuperación PAR 2.0 (FICHERO.par2 y "
                       "FICHERO.volXX+YY.par2, junto a las partes) con los que par2 repair "
                       "FICHERO.par2, MultiPar o QuickPar reconstruyen hasta N partes perdidas o "
                       "dañadas"))
        ->type_name("N");
    dividir->add_flag(
        "--numeradas,--numbered", split.numbered,
        _("Nombra las partes FICHERO.001, FICHERO.002... (y .1000 tras .999), que "
          "7-Zip, Total Commander y cat juntan desde la primera; hasta 99999 partes"));
    dividir->footer(namedSizesHelp());
    line.dividir = dividir;
}

void addJuntar(CLI::App& app, CommandLine& line) {
    JoinCommand& join = line.join;
    CLI::App* juntar =
        addCommand(app, "juntar", "join",
                   _("Junta un juego de partes desde cualquiera de ellas: de Zelko, de Hacha (.0), "
                     "numeradas (.001) o de GNU split (xaa)"));
    juntar->add_option(_("PARTE"), join.piece, _("Una parte del juego, cualquiera de ellas"))
        ->required()
        ->type_name("");
    juntar
        ->add_option("-d,--carpeta,--directorio,--folder,--directory", join.folder,
                     _("Carpeta del fichero juntado (por omisión, la de las partes)"))
        ->type_name(_("CARPETA"));
    juntar
        ->add_option("-o,--salida,--output", join.outputName,
                     _("Nombre del fichero juntado (por omisión, el que dan las partes)"))
        ->type_name(_("NOMBRE"));
    juntar->add_flag("--eliminar,--delete", join.deletePieces,
                     _("Borra las partes cuando el fichero juntado ya está guardado en disco"));
    juntar->add_flag("--aceptar-incompleto,--accept-incomplete", join.acceptIncomplete,
                     _("Junta aunque nada diga dónde acaba el juego y la última parte esté llena"));
    juntar->add_flag("--aceptar-tamanos,--accept-sizes", join.acceptSizes,
                     _("Junta aunque las partes no tengan todas el mismo tamaño y nada diga cuál "
                       "debe tener cada una (split -n, split -l)"));
    juntar->add_flag("--reemplazar,--replace", join.replaceOutput,
                     _("Reemplaza un fichero que ya tenga el nombre del fichero juntado"));
    juntar->add_flag("--sin-comprobar,--no-check", join.skipChecksums,
                     _("Junta sin usar el fichero de comprobación (.sha256, .sfv, .crc...) que "
                       "acompaña a las partes"));
    line.juntar = juntar;
}

// info reads the piece into the same options as juntar.
void addInfo(CLI::App& app, CommandLine& line) {
    CLI::App* info = addCommand(app, "info", "",
                                _("Describe un juego de partes y el estado de cada una, sin "
                                  "escribir nada"));
    info->add_option(_("PARTE"), line.join.piece, _("Una parte del juego, cualquiera de ellas"))
        ->required()
        ->type_name("");
    info->add_flag("--comprobar,--check", line.join.verify,
                   _("Comprueba cada parte con el fichero de comprobación, sin juntar"));
    line.info = info;
}

// Runs the command parsed; what stops it ends with its exit code.
int runCommand(const CommandLine& line) {
    zelko::TerminalProgress::catchInterrupts();
    try {
        if (line.dividir->parsed()) {
            return runDividir(line.split, line.common);
        }
        if (line.juntar->parsed()) {
            return runJuntar(line.join, line.common);
        }
        if (line.info->parsed()) {
            return runInfo(line.join, line.common);
        }
    } catch (const zelko::Cancelled& cancelled) {
        zelko::printMessage(cancelled.what());
        return zelko::TerminalProgress::cancelledExitCode();
    } catch (const zelko::Refusal& refusal) {
        printRefusal(refusal);
        return kRefused;
    } catch (const zelko::IoError& error) {
        zelko::printMessage(error.what());
        return kIoFailure;
    }
    return kUsage;
}

// CLI11's own output (the help, the version, a refused command line),
// through the terminal's writer as every other line.
int exitWith(const CLI::App& app, const CLI::Error& error) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = app.exit(error, out, err);
    zelko::printBlock(out.str(), false);
    zelko::printBlock(err.str(), true);
    return code;
}

int run(int argc, char** argv) {
    CLI::App app{zelko::formatText(_("{1}: divide ficheros en partes numeradas y las vuelve a "
                                     "juntar."),
                                   {zelko::kApplicationTitle}),
                 "zelko-cli"};
    // Before the commands are added: they take its texts from it.
    zelko::useOwnTexts(app);
    app.set_version_flag("--version", std::string(zelko::kApplicationTitle),
                         _("Muestra la versión y termina"));
    app.require_subcommand(1);
    // Options of the whole tool (-q) may follow the command too.
    app.fallthrough();
    CommandLine line;
    app.add_flag("-q,--silencioso,--quiet", line.common.quiet, _("No muestra el progreso"));
    addDividir(app, line);
    addJuntar(app, line);
    addInfo(app, line);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and version end well; a refused command line is told in the
        // program's language (zelko::usageFailure).
        return exitWith(app, error) == 0 ? kDone : kUsage;
    }

    // Checked here rather than by CLI11, whose help would then carry the
    // rule on each option's line and out of the options' column.
    if (line.dividir->parsed() && line.size->count() > 0 && !line.split.count.empty()) {
        return exitWith(app, CLI::ExcludesError("--partes", "--tamano")) == 0 ? kDone : kUsage;
    }
    return runCommand(line);
}

}  // namespace

int main(int argc, char** argv) {
    // The language of the messages, chosen once from the environment, for
    // the help as for every message. Only the messages' category: numbers
    // and the rest keep the C locale's forms (1.5 MB/s) in any language.
    std::setlocale(LC_MESSAGES, "");
    zelko::useLanguage(zelko::chooseLanguage(zelko::LocaleSettings::fromEnvironment()));
    // Whatever the commands did not foresee still ends in the program's
    // language with the exit code of a failure, and the engines' cleanups
    // run on the way out.
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        zelko::printMessage(zelko::formatText(zelko::_("error inesperado: {1}"), {error.what()}));
    } catch (...) {
        zelko::printMessage(zelko::_("error inesperado"));
    }
    return kIoFailure;
}
