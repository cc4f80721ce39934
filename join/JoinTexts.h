/*
 * Builds the sentences a join shows about its questions, progress, checks, repairs and failures. A
 * function picks a whole sentence from the catalog, by plural count where one is needed, and
 * formatText() then puts the arguments in its numbered places; the constants are only marked for
 * translation and are looked up where they are used. The larger functions turn results into words:
 * verification() reads a Verification and leaves the naming of foreign lists to otherListsNamed(),
 * cannotRebuild() words a Lacking, and repairLines() collects one rebuilt() sentence per piece.
 * The functions keep no state of their own, so they can be called in any order.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fileio/Catalog.h"
#include "fileio/Digest.h"
#include "fileio/ShownPaths.h"
#include "format/SetTexts.h"
#include "join/JoinPlan.h"
#include "join/RecoveryData.h"

namespace zelko::join_texts {

using namespace set_texts;

// Texts of the join side, shared by the window and the terminal.

inline constexpr const char* kOpening = N_("Abriendo ficheros...");

// N_ marks the literal for the catalog and leaves it in Spanish. Code that shows one of these
// constants must pass it through _() first, as repairLines() does with kKeptAfterRebuild.
inline constexpr const char* kWriteProtected = N_("Está protegido contra escritura");

// The reason is put in as it comes, between a colon and a full stop. It must therefore be
// translated already and carry no full stop of its own.
inline std::string outputKept(const std::string& output, const std::string& why) {
    return formatText(_("El fichero {1} ya existe y no se reemplaza: {2}. Bórrelo o elija otra "
                        "carpeta"),
                      {output, why});
}

// Ends in a colon, so the pieces that stayed must be listed after it. It also states that the join
// succeeded, which makes it fit only once the output is in place.
inline constexpr const char* kUndeletedLead =
    N_("El fichero se ha juntado, pero no se han podido borrar estas partes:");

inline std::string undeleted(const std::string& path, const std::string& reason) {
    return formatText(_("No se ha podido borrar {1}: {2}"), {path, reason});
}

inline std::string outputIsPartOfSet(const std::string& output, const std::string& file) {
    // The two paths are compared as text. A file of the set that is the output under another
    // spelling of its path takes the longer sentence, which names both so that the user can see
    // why they clash.
    if (file == output) {
        return formatText(_("El fichero de salida {1} es parte del conjunto: elija otro nombre u "
                            "otra carpeta para el fichero juntado"),
                          {output});
    }
    return formatText(_("El fichero de salida {1} es parte del conjunto (es {2}): elija otro "
                        "nombre u otra carpeta para el fichero juntado"),
                      {output, file});
}

// The pieces' sizes, said precisely: "Las partes no tienen todas el mismo
// tamaño: la 1 tiene 200 bytes, la 5 tiene 203 bytes".
inline std::string unequalSizes(const SetDescription& set) {
    std::string sizes;
    std::int64_t shown = 0;
    for (std::size_t i = 0; i < set.pieces.size(); ++i) {
        const PieceState& piece = set.pieces[i];
        // Each size once, where it starts.
        if (i > 0 && piece.size == set.pieces[i - 1].size) {
            // A size is compared with the piece just before it only, so what is listed is runs of
            // equal sizes: 200, 200, 200, 200, 203 names pieces 1 and 5, while 200, 203, 200 names
            // all three.
            continue;
        }
        // Keeps the sentence short when sizes vary a lot: six runs are named, and the start of a
        // seventh adds the ellipsis and ends the loop. The counter goes up only for runs, not for
        // the pieces skipped above.
        if (++shown > 6) {
            sizes += " …";
            break;
        }
        sizes += (shown > 1 ? ", " : "") +
                 formatText(_("la parte {1} tiene {2} bytes"),
                            {std::to_string(piece.number), std::to_string(piece.size)});
    }
    return formatText(_("Las partes no tienen todas el mismo tamaño y nada indica cuál debe tener "
                        "cada una: {1}"),
                      {sizes});
}
inline std::string uncertainStart(const std::string& path) {
    return formatText(_("La primera parte encontrada (fichero: {1}) no es la primera de su "
                        "numeración y nada indica dónde empieza el juego: puede que falten partes "
                        "delante de ella"),
                      {path});
}

inline std::string listedButMissing(const std::string& list, const std::string& path) {
    return formatText(_("El fichero de comprobación {1} nombra {2}, que no está junto a las "
                        "partes: puede ser una parte que falta"),
                      {list, path});
}

inline constexpr const char* kAskUnequalSizes = N_("¿Juntar de todas formas?");

inline std::string outputExists(const std::string& output) {
    return formatText(_("Ya existe el fichero {1}"), {output});
}
inline constexpr const char* kAskReplace = N_("¿Desea reemplazarlo?");

inline constexpr const char* kSetChanged =
    N_("Las partes han cambiado desde que se eligió el juego: vuelva a abrir una de ellas para "
       "juntarlas");

// Both figures are bytes, not letters, because size() counts bytes: in UTF-8 a precomposed "ñ"
// takes two. A name can thus be refused although it looks shorter than the maximum, which is why
// the sentence says bytes.
inline std::string outputNameTooLong(const std::string& name, std::size_t maximum) {
    return formatText(_("El nombre del fichero juntado ({1}) tiene {2} bytes y el sistema de "
                        "ficheros admite {3}: indique otro nombre"),
                      {name, std::to_string(name.size()), std::to_string(maximum)});
}

inline std::string reading(std::int64_t piece) {
    return formatText(_("Leyendo fichero {1} ..."), {std::to_string(piece)});
}

inline std::string writing(std::int64_t piece) {
    return formatText(_("Escribiendo fichero {1} ..."), {std::to_string(piece)});
}

inline std::string checking(std::int64_t piece) {
    return formatText(_("Comprobando parte {1} ..."), {std::to_string(piece)});
}

inline std::string damagedPiece(std::int64_t number, const std::string& path) {
    return formatText(_("La parte número {1} (fichero: {2}) está dañada: su suma de comprobación "
                        "no coincide"),
                      {std::to_string(number), path});
}

// Says that the joined file was not kept, so it holds only where the mismatch leads to the output
// being discarded. Unlike damagedPiece(), it can name no piece, since a hash of the whole file
// does not tell where the difference lies.
inline std::string joinedMismatch(const std::string& checksumFile) {
    return formatText(_("El fichero juntado no coincide con la suma de comprobación de {1}: "
                        "alguna parte está dañada. No se ha guardado"),
                      {checksumFile});
}

inline constexpr const char* kAskJoinUnchecked = N_("¿Juntar las partes sin comprobarlas?");

inline constexpr const char* kFlushing = N_("Guardando el fichero en el disco...");
inline constexpr const char* kDeleting = N_("Borrando las partes...");

// _n() uses the count only to choose between the singular and plural sentence; the figure itself
// goes in as {1}, which is why the count is passed twice.
inline std::string done(std::int64_t pieces, const std::string& output) {
    return formatText(
        _n("{1} fichero juntado correctamente en {2}", "{1} ficheros juntados correctamente en {2}",
           static_cast<unsigned long>(pieces)),
        {std::to_string(pieces), output});
}

// States that no piece has been deleted, so it is true only for a cancellation that arrives before
// the first deletion.
inline constexpr const char* kDeletionCancelled =
    N_("La operación se canceló cuando el fichero ya estaba juntado: no se ha borrado ninguna "
       "parte");

// Checksum lists of other files: "A", "A y B", "A, B y C", "A, B, C y 2
// ficheros más".
inline std::string otherListsNamed(const std::vector<std::string>& lists) {
    constexpr std::size_t kNamed = 3;
    if (lists.size() <= 1) {
        return lists.empty() ? std::string() : lists.front();
    }
    // Up to four lists are all named, with the last one kept for the "y": four give named = 3 and
    // "A, B, C y D". With five, named stays 3 and the other two are counted: "A, B, C y 2 ficheros
    // más". A count therefore never stands for a single list whose name would have fitted in its
    // place.
    const std::size_t named = lists.size() > kNamed + 1 ? kNamed : lists.size() - 1;
    std::string first;
    for (std::size_t i = 0; i < named; ++i) {
        first += (i == 0 ? "" : ", ") + lists[i];
    }
    // True when exactly one list is left after the named ones, so it is written out instead of
    // counted. Two lists come here with named = 1 and give "A y B".
    if (named + 1 == lists.size()) {
        // TRANSLATORS: the last two of a list of files: "A, B y C".
        return formatText(_("{1} y {2}"), {first, lists.back()});
    }
    const std::size_t more = lists.size() - named;
    return formatText(_n("{1} y {2} fichero más", "{1} y {2} ficheros más", more),
                      {first, std::to_string(more)});
}

// What a join checked, in one line: "Comprobado con FICHERO (SHA-256 de cada
// parte)", or why it checked nothing; ahead, what it is going to check.
inline std::string verification(const Verification& v, bool ahead = false) {
    // Only Checked goes on to the counts below; the other modes return from the switch. With no
    // default, a compiler that warns about unhandled enumerators points out a new Mode, which
    // would otherwise fall through and be worded as checked.
    switch (v.mode) {
        case Verification::Mode::NoFile:
            return _("Sin comprobar: no hay fichero de sumas junto a las partes");
        case Verification::Mode::Skipped:
            return _("Sin comprobar (--sin-comprobar)");
        case Verification::Mode::Unusable:
            return formatText(_("Sin comprobar: {1} no se puede usar"), {v.file});
        case Verification::Mode::OtherFiles: {
            // Two numbers shape this sentence, but a plural lookup takes one. The number of pieces
            // picks the pair of texts ("esta parte" or "estas partes") and the number of lists
            // picks the verb within it: two lists beside five pieces give "A y B no nombran estas
            // partes".
            const std::string named = otherListsNamed(v.otherLists);
            const std::size_t lists = v.otherLists.size();
            return formatText(v.pieces == 1
                                  ? _n("Sin comprobar: {1} no nombra esta parte",
                                       "Sin comprobar: {1} no nombran esta parte", lists)
                                  : _n("Sin comprobar: {1} no nombra estas partes",
                                       "Sin comprobar: {1} no nombran estas partes", lists),
                              {named});
        }
        case Verification::Mode::Checked:
            break;
    }
    // {1} the checksum file, {2} the hash's name (SHA-256); a usable file
    // lists some piece or the whole file.
    const std::string kind = Digest::displayName(v.kind);
    // Comes before the sentences on how much was listed, because output that differs from a piece
    // on disk matters more to the user than the coverage. It speaks of something that has
    // happened, so a text made ahead of the join skips it. The singular form writes the number as
    // a word and leaves {3} unused.
    if (v.followsRecovery > 0 && !ahead) {
        return formatText(
            _n("Según {1} ({2} de cada parte): una parte del tamaño correcto no coincidía con los "
               "datos de recuperación y el fichero juntado sigue los datos, no la parte",
               "Según {1} ({2} de cada parte): {3} partes del tamaño correcto no coincidían con "
               "los datos de recuperación y el fichero juntado sigue los datos, no las partes",
               static_cast<unsigned long>(v.followsRecovery)),
            {v.file, kind, std::to_string(v.followsRecovery)});
    }
    // Full coverage, in eight complete sentences for the three choices: one piece or several, with
    // or without the whole file's hash, ahead or afterwards. N_ marks each literal where the
    // catalog tools can find it, and the single _() below translates the one chosen; marking only
    // the variable would leave the catalog without them.
    if (v.piecesListed == v.pieces) {
        const char* text =
            v.pieces == 1
                ? (v.whole ? (ahead ? N_("Al juntar se comprobará con {1} ({2} de la parte y del "
                                         "fichero completo)")
                                    : N_("Comprobado con {1} ({2} de la parte y del fichero "
                                         "completo)"))
                           : (ahead ? N_("Al juntar se comprobará con {1} ({2} de la parte)")
                                    : N_("Comprobado con {1} ({2} de la parte)")))
                : (v.whole ? (ahead ? N_("Al juntar se comprobará con {1} ({2} de cada parte y "
                                         "del fichero completo)")
                                    : N_("Comprobado con {1} ({2} de cada parte y del fichero "
                                         "completo)"))
                           : (ahead ? N_("Al juntar se comprobará con {1} ({2} de cada parte)")
                                    : N_("Comprobado con {1} ({2} de cada parte)")));
        return formatText(_(text), {v.file, kind});
    }
    // Only the whole file's hash is given, so no piece figures are shown. This must stay ahead of
    // the next test on v.whole, which would otherwise say "0 de las 5 partes" for a set of five.
    if (v.piecesListed == 0 && v.whole) {
        return formatText(ahead ? _("Al juntar se comprobará con {1} ({2} del fichero completo)")
                                : _("Comprobado con {1} ({2} del fichero completo)"),
                          {v.file, kind});
    }
    const std::string listed = std::to_string(v.piecesListed);
    const std::string pieces = std::to_string(v.pieces);
    // The hash of the whole file covers the unlisted pieces as well, so this sentence, unlike the
    // last one, does not call them unchecked. Eight listed of ten reads "SHA-256 de 8 de las 10
    // partes y del fichero completo".
    if (v.whole) {
        return formatText(ahead ? _("Al juntar se comprobará con {1} ({2} de {3} de las {4} partes "
                                    "y del fichero completo)")
                                : _("Comprobado con {1} ({2} de {3} de las {4} partes y del "
                                    "fichero completo)"),
                          {v.file, kind, listed, pieces});
    }
    // Pieces that nothing checks, as there is no hash of the whole file here. Eight listed of ten
    // leave 2, which selects the plural sentence and fills {5}; nine of ten leave 1, and the
    // singular sentence says "una parte" without using {5}.
    const std::int64_t unchecked = v.pieces - v.piecesListed;
    const auto count = static_cast<unsigned long>(unchecked);
    return formatText(
        ahead ? _n("Al juntar se comprobará con {1} ({2} de {3} de las {4} partes); una parte no "
                   "está en la lista y no se comprobará",
                   "Al juntar se comprobará con {1} ({2} de {3} de las {4} partes); {5} partes no "
                   "están en la lista y no se comprobarán",
                   count)
              : _n("Comprobado con {1} ({2} de {3} de las {4} partes); una parte no está en la "
                   "lista y no se ha comprobado",
                   "Comprobado con {1} ({2} de {3} de las {4} partes); {5} partes no están en la "
                   "lista y no se han comprobado",
                   count),
        {v.file, kind, listed, pieces, std::to_string(unchecked)});
}

// Repairs with the recovery data (PAR 2.0).

inline std::string rebuilt(const RebuiltPiece& piece) {
    const std::string number = std::to_string(piece.number);
    switch (piece.was) {
        case RebuiltPiece::Was::Missing:
            return formatText(_("La parte número {1} (fichero: {2}) faltaba y se ha reconstruido "
                                "con los datos de recuperación"),
                              {number, piece.path});
        case RebuiltPiece::Was::Short:
            // The size is what the piece had on disk and the length what it should have had, in
            // that order: "tenía 150 de 200 bytes".
            return formatText(
                _("La parte número {1} (fichero: {2}) estaba incompleta (tenía {3} "
                  "de {4} bytes) y se ha reconstruido con los datos de recuperación"),
                {number, piece.path, std::to_string(piece.size), std::to_string(piece.length)});
        case RebuiltPiece::Was::Differs:
            // Worded apart from damage because a piece of the right size may be a newer version
            // and not a broken one. The user has to learn that the output departs from a file that
            // stays on disk as it was.
            return formatText(
                _("La parte número {1} (fichero: {2}) tiene el tamaño correcto pero no coincide "
                  "con los datos de recuperación: el fichero juntado lleva lo que dicen los datos, "
                  "no lo que tiene la parte, que sigue como estaba. Si la parte es de una versión "
                  "más nueva del fichero, los datos de recuperación son de otra versión"),
                {number, piece.path});
        // Leaves the switch so that the sentence for damage is also the function's final return,
        // and every path gives back a text.
        case RebuiltPiece::Was::Damaged:
            break;
    }
    return formatText(_("La parte número {1} (fichero: {2}) estaba dañada y se ha reconstruido con "
                        "los datos de recuperación"),
                      {number, piece.path});
}

inline constexpr const char* kRebuilding =
    N_("Comprobando las partes con los datos de recuperación...");

inline std::string rebuildingPiece(std::int64_t piece) {
    return formatText(_("Reconstruyendo la parte {1} ..."), {std::to_string(piece)});
}

inline constexpr const char* kKeptAfterRebuild =
    N_("No se ha borrado ninguna parte: se han reconstruido partes con los datos de recuperación, "
       "y las partes y los ficheros de recuperación siguen como estaban");

inline std::string recoveryDisagreesWithList(std::int64_t number, const std::string& path,
                                             const std::string& index) {
    // Places are filled by number, not by where they stand: the index file is {3} although the
    // sentence names it first. When the wording changes, the numbers must still match the order of
    // this argument list.
    return formatText(_("Los datos de recuperación de {3} no coinciden con la parte número {1} "
                        "(fichero: {2}), que sí coincide con su lista de sumas: no se usan "
                        "para ella"),
                      {std::to_string(number), path, index});
}

// The harder case of recoveryDisagreesWithList(): there the data is merely passed over for a piece
// that its own list confirms, while here another piece, {4}, cannot be rebuilt without that data.
// It therefore reports a failure, and its last sentence requires that nothing has been written.
inline std::string recoveryContradictsList(std::int64_t number, const std::string& path,
                                           const std::string& index, std::int64_t lacking) {
    return formatText(_("Los datos de recuperación de {3} no coinciden con la parte número {1} "
                        "(fichero: {2}), que sí coincide con su lista de sumas: no sirven para "
                        "reconstruir la parte número {4}. No se ha escrito nada"),
                      {std::to_string(number), path, index, std::to_string(lacking)});
}

inline std::string rebuiltListMismatch(std::int64_t number, const std::string& path,
                                       const std::string& list) {
    return formatText(_("La parte número {1} (fichero: {2}) reconstruida con los datos de "
                        "recuperación no coincide con su suma en {3}. No se ha guardado nada"),
                      {std::to_string(number), path, list});
}

// "faltan 2 partes y los datos de recuperación solo pueden reconstruir 1";
// in slices when a piece is more than one.
inline std::string cannotRebuild(const Lacking& l) {
    // A plural lookup takes one number, yet the sentence may need two. So the branches below
    // settle one count themselves and give the other to _n(): when both kinds are lacking,
    // missingPieces == 1 chooses "falta" or "faltan" and the bad count chooses "dañada" or
    // "dañadas". Two missing and one bad give "faltan 2 partes y hay 1 dañada".
    const auto missing = static_cast<unsigned long>(l.missingPieces);
    const auto bad = static_cast<unsigned long>(l.badPieces);
    // {1} and {2} the pieces missing and damaged (the one there is when
    // only one kind is lacking), then the slices, what can be rebuilt and
    // the recovery data's index file.
    std::string text;
    // Here what can be rebuilt is counted in whole pieces, so the slice figure {3} appears in none
    // of these four branches.
    if (l.inPieces) {
        if (l.badPieces == 0) {
            text =
                _n("No se puede juntar: falta {1} parte y los datos de recuperación solo "
                   "pueden reconstruir {4} ({5}). No se ha escrito nada",
                   "No se puede juntar: faltan {1} partes y los datos de recuperación solo "
                   "pueden reconstruir {4} ({5}). No se ha escrito nada",
                   missing);
        } else if (l.missingPieces == 0) {
            text =
                _n("No se puede juntar: hay {2} parte dañada y los datos de recuperación solo "
                   "pueden reconstruir {4} ({5}). No se ha escrito nada",
                   "No se puede juntar: hay {2} partes dañadas y los datos de recuperación "
                   "solo pueden reconstruir {4} ({5}). No se ha escrito nada",
                   bad);
        } else if (l.missingPieces == 1) {
            text =
                _n("No se puede juntar: falta {1} parte y hay {2} dañada; los datos de "
                   "recuperación solo pueden reconstruir {4} ({5}). No se ha escrito nada",
                   "No se puede juntar: falta {1} parte y hay {2} dañadas; los datos de "
                   "recuperación solo pueden reconstruir {4} ({5}). No se ha escrito nada",
                   bad);
        } else {
            text =
                _n("No se puede juntar: faltan {1} partes y hay {2} dañada; los datos de "
                   "recuperación solo pueden reconstruir {4} ({5}). No se ha escrito nada",
                   "No se puede juntar: faltan {1} partes y hay {2} dañadas; los datos de "
                   "recuperación solo pueden reconstruir {4} ({5}). No se ha escrito nada",
                   bad);
        }
    } else {
        // The same four cases counted in slices, since a number of pieces alone would not explain
        // the failure: with 2 pieces missing, 20 slices lacking and 8 rebuildable, it says "faltan
        // 2 partes; de sus 20 bloques de datos" and that only 8 can be rebuilt.
        if (l.badPieces == 0) {
            text =
                _n("No se puede juntar: falta {1} parte; de sus {3} bloques de datos, los datos "
                   "de recuperación solo pueden reconstruir {4} ({5}). No se ha escrito nada",
                   "No se puede juntar: faltan {1} partes; de sus {3} bloques de datos, los "
                   "datos de recuperación solo pueden reconstruir {4} ({5}). No se ha escrito "
                   "nada",
                   missing);
        } else if (l.missingPieces == 0) {
            text =
                _n("No se puede juntar: hay {2} parte dañada; de sus {3} bloques de datos, los "
                   "datos de recuperación solo pueden reconstruir {4} ({5}). No se ha escrito "
                   "nada",
                   "No se puede juntar: hay {2} partes dañadas; de sus {3} bloques de datos, "
                   "los datos de recuperación solo pueden reconstruir {4} ({5}). No se ha "
                   "escrito nada",
                   bad);
        } else if (l.missingPieces == 1) {
            text =
                _n("No se puede juntar: falta {1} parte y hay {2} dañada; de sus {3} bloques de "
                   "datos, los datos de recuperación solo pueden reconstruir {4} ({5}). No se "
                   "ha escrito nada",
                   "No se puede juntar: falta {1} parte y hay {2} dañadas; de sus {3} bloques "
                   "de datos, los datos de recuperación solo pueden reconstruir {4} ({5}). No "
                   "se ha escrito nada",
                   bad);
        } else {
            text =
                _n("No se puede juntar: faltan {1} partes y hay {2} dañada; de sus {3} bloques "
                   "de datos, los datos de recuperación solo pueden reconstruir {4} ({5}). No "
                   "se ha escrito nada",
                   "No se puede juntar: faltan {1} partes y hay {2} dañadas; de sus {3} "
                   "bloques de datos, los datos de recuperación solo pueden reconstruir {4} "
                   "({5}). No se ha escrito nada",
                   bad);
        }
    }
    // One argument list serves all the branches, so each place keeps its meaning even in texts
    // that leave some out. The text is already translated, because _n() looks it up at once, and
    // needs no further _().
    std::string said =
        formatText(text, {std::to_string(l.missingPieces), std::to_string(l.badPieces),
                          std::to_string(l.slices), std::to_string(l.rebuildable), l.index});
    // Explains a slice count higher than the set's own pieces account for: the recovery data also
    // protects other files, and their lost blocks use up the same capacity.
    if (!l.otherFiles.empty()) {
        std::string names;
        for (const std::string& name : l.otherFiles) {
            // The qualified name turns off argument-dependent lookup, which for a std::string
            // could also bring in std::quoted.
            names += (names.empty() ? "" : ", ") + zelko::quoted(name);
        }
        // TRANSLATORS: {1} the names, quoted and separated by commas.
        said += " " + formatText(_n("Los datos de recuperación protegen también {1}, que falta o "
                                    "está dañado: sus bloques cuentan entre los que hay que "
                                    "reconstruir",
                                    "Los datos de recuperación protegen también {1}, que faltan o "
                                    "están dañados: sus bloques cuentan entre los que hay que "
                                    "reconstruir",
                                    static_cast<unsigned long>(l.otherFiles.size())),
                                 {names});
    }
    return said;
}

inline constexpr const char* kMoreRecovery =
    N_("Consiga las partes que faltan o más ficheros de recuperación (.vol*.par2) y vuelva a "
       "intentarlo");

// What a join that rebuilt pieces says after its result, one line each.
inline std::vector<std::string> repairLines(const std::vector<RebuiltPiece>& pieces,
                                            bool keptAfterRebuild) {
    std::vector<std::string> lines;
    // Room for one sentence per piece and the closing one about the pieces kept. Two rebuilt
    // pieces with the flag set give three lines, in the order of the pieces; no pieces and no flag
    // give an empty list.
    lines.reserve(pieces.size() + 1);
    for (const RebuiltPiece& piece : pieces) {
        lines.push_back(rebuilt(piece));
    }
    if (keptAfterRebuild) {
        lines.push_back(_(kKeptAfterRebuild));
    }
    return lines;
}

// {1} why the set's own list is passed over, a sentence.
inline std::string listPassedOver(const std::string& why, const std::string& index) {
    // The reason stands before a colon, so it must come translated and without a final full stop.
    return formatText(_("{1}: se comprueba con {2}"), {why, index});
}

}  // namespace zelko::join_texts
