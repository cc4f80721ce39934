#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fileio/ShownPaths.h"
#include "format/SetTexts.h"
#include "join/JoinPlan.h"
#include "join/RecoveryData.h"

namespace zelko::join_texts {

using namespace set_texts;

// Texts of the join side, shared by the window and the terminal.

inline constexpr const char* kOpening = "Abriendo ficheros...";

inline constexpr const char* kWriteProtected = "Está protegido contra escritura";

inline std::string outputKept(const std::string& output, const std::string& why) {
    return "El fichero " + output + " ya existe y no se reemplaza: " + why +
           ". Bórrelo o elija otra carpeta";
}

inline constexpr const char* kUndeletedLead =
    "El fichero se ha juntado, pero no se han podido borrar estas partes:";

inline std::string undeleted(const std::string& path, const std::string& reason) {
    return "No se ha podido borrar " + path + ": " + reason;
}

inline std::string outputIsPartOfSet(const std::string& output, const std::string& file) {
    return "El fichero de salida " + output + " es parte del conjunto" +
           (file == output ? std::string() : " (es " + file + ")") +
           ": elija otro nombre u otra carpeta para el fichero juntado";
}

// The pieces' sizes, said precisely: "Las partes no tienen todas el mismo
// tamaño: la 1 tiene 200 bytes, la 5 tiene 203 bytes".
inline std::string unequalSizes(const SetDescription& set) {
    std::string text =
        "Las partes no tienen todas el mismo tamaño y nada indica cuál debe tener "
        "cada una:";
    std::int64_t shown = 0;
    for (std::size_t i = 0; i < set.pieces.size(); ++i) {
        const PieceState& piece = set.pieces[i];
        // Each size once, where it starts.
        if (i > 0 && piece.size == set.pieces[i - 1].size) {
            continue;
        }
        if (++shown > 6) {
            text += " …";
            break;
        }
        text += (shown > 1 ? ", " : " ") + std::string("la parte ") + std::to_string(piece.number) +
                " tiene " + std::to_string(piece.size) + " bytes";
    }
    return text;
}
inline std::string uncertainStart(const std::string& path) {
    return "La primera parte encontrada " + fileNote(path) +
           " no es la primera de su numeración y nada indica dónde empieza el juego: puede que "
           "falten partes delante de ella";
}

inline std::string listedButMissing(const std::string& list, const std::string& path) {
    return "El fichero de comprobación " + list + " nombra " + path +
           ", que no está junto a las partes: puede ser una parte que falta";
}

inline constexpr const char* kAskUnequalSizes = "¿Juntar de todas formas?";

inline std::string outputExists(const std::string& output) {
    return "Ya existe el fichero " + output;
}
inline constexpr const char* kAskReplace = "¿Desea reemplazarlo?";

inline constexpr const char* kSetChanged =
    "Las partes han cambiado desde que se eligió el juego: vuelva a abrir una de ellas para "
    "juntarlas";

inline std::string outputNameTooLong(const std::string& name, std::size_t maximum) {
    return "El nombre del fichero juntado (" + name + ") tiene " + std::to_string(name.size()) +
           " bytes y el sistema de ficheros admite " + std::to_string(maximum) +
           ": indique otro nombre";
}

inline std::string reading(std::int64_t piece) {
    return "Leyendo fichero " + std::to_string(piece) + " ...";
}

inline std::string writing(std::int64_t piece) {
    return "Escribiendo fichero " + std::to_string(piece) + " ...";
}

inline std::string checking(std::int64_t piece) {
    return "Comprobando parte " + std::to_string(piece) + " ...";
}

inline std::string damagedPiece(std::int64_t number, const std::string& path) {
    return "La parte número " + std::to_string(number) + " " + fileNote(path) +
           " está dañada: su suma de comprobación no coincide";
}

inline std::string joinedMismatch(const std::string& checksumFile) {
    return "El fichero juntado no coincide con la suma de comprobación de " + checksumFile +
           ": alguna parte está dañada. No se ha guardado";
}

inline constexpr const char* kAskJoinUnchecked = "¿Juntar las partes sin comprobarlas?";

inline constexpr const char* kFlushing = "Guardando el fichero en el disco...";
inline constexpr const char* kDeleting = "Borrando las partes...";

inline std::string done(std::int64_t pieces, const std::string& output) {
    return std::to_string(pieces) +
           (pieces == 1 ? " fichero juntado correctamente en "
                        : " ficheros juntados correctamente en ") +
           output;
}

inline constexpr const char* kDeletionCancelled =
    "La operación se canceló cuando el fichero ya estaba juntado: no se ha borrado ninguna parte";

// Checksum lists of other files: "A", "A y B", "A, B y C", "A, B, C y 2
// ficheros más".
inline std::string otherListsNamed(const std::vector<std::string>& lists) {
    constexpr std::size_t kNamed = 3;
    const std::size_t named = lists.size() > kNamed + 1 ? kNamed : lists.size();
    std::string text;
    for (std::size_t i = 0; i < named; ++i) {
        text += (i == 0 ? "" : i + 1 == lists.size() ? " y " : ", ") + lists[i];
    }
    if (named < lists.size()) {
        text += " y " + std::to_string(lists.size() - named) + " ficheros más";
    }
    return text;
}

// What a join checked, in one line: "Comprobado con FICHERO (SHA-256 de cada
// parte)", or why it checked nothing; ahead, what it is going to check.
inline std::string verification(const Verification& v, bool ahead = false) {
    switch (v.mode) {
        case Verification::Mode::NoFile:
            return "Sin comprobar: no hay fichero de sumas junto a las partes";
        case Verification::Mode::Skipped:
            return "Sin comprobar (--sin-comprobar)";
        case Verification::Mode::Unusable:
            return "Sin comprobar: " + v.file + " no se puede usar";
        case Verification::Mode::OtherFiles:
            return "Sin comprobar: " + otherListsNamed(v.otherLists) +
                   (v.otherLists.size() == 1 ? " no nombra " : " no nombran ") +
                   (v.pieces == 1 ? "esta parte" : "estas partes");
        case Verification::Mode::Checked:
            break;
    }
    std::string what;
    if (v.piecesListed > 0) {
        what = v.piecesListed == v.pieces ? (v.pieces == 1 ? "de la parte" : "de cada parte")
                                          : "de " + std::to_string(v.piecesListed) + " de las " +
                                                std::to_string(v.pieces) + " partes";
    }
    if (v.whole) {
        what += (what.empty() ? "" : " y ") + std::string("del fichero completo");
    }
    std::string line = (ahead ? "Al juntar se comprobará con " : "Comprobado con ") + v.file +
                       " (" + Digest::displayName(v.kind) + " " + what + ")";
    if (!v.whole && v.piecesListed < v.pieces) {
        const std::int64_t unchecked = v.pieces - v.piecesListed;
        line += unchecked == 1
                    ? (ahead ? "; una parte no está en la lista y no se comprobará"
                             : "; una parte no está en la lista y no se ha comprobado")
                    : "; " + std::to_string(unchecked) +
                          (ahead ? " partes no están en la lista y no se comprobarán"
                                 : " partes no están en la lista y no se han comprobado");
    }
    return line;
}

// Repairs with the recovery data (PAR 2.0).

inline std::string rebuilt(const RebuiltPiece& piece) {
    std::string was;
    switch (piece.was) {
        case RebuiltPiece::Was::Missing:
            was = "faltaba";
            break;
        case RebuiltPiece::Was::Short:
            was = "estaba incompleta (tenía " + std::to_string(piece.size) + " de " +
                  std::to_string(piece.length) + " bytes)";
            break;
        case RebuiltPiece::Was::Damaged:
            was = "estaba dañada";
            break;
    }
    return "La parte número " + std::to_string(piece.number) + " " + fileNote(piece.path) + " " +
           was + " y se ha reconstruido con los datos de recuperación";
}

inline constexpr const char* kRebuilding =
    "Comprobando las partes con los datos de recuperación...";

inline std::string rebuildingPiece(std::int64_t piece) {
    return "Reconstruyendo la parte " + std::to_string(piece) + " ...";
}

inline constexpr const char* kKeptAfterRebuild =
    "No se ha borrado ninguna parte: se han reconstruido partes con los datos de recuperación, "
    "y las partes y los ficheros de recuperación siguen como estaban";

inline std::string rebuiltListMismatch(std::int64_t number, const std::string& path,
                                       const std::string& list) {
    return "La parte número " + std::to_string(number) + " " + fileNote(path) +
           " reconstruida con los datos de recuperación no coincide con su suma en " + list +
           ". No se ha guardado nada";
}

// "faltan 2 partes y los datos de recuperación solo pueden reconstruir 1";
// in slices when a piece is more than one.
inline std::string cannotRebuild(const Lacking& l) {
    auto pieces = [](std::int64_t n) {
        return std::to_string(n) + (n == 1 ? " parte" : " partes");
    };
    std::string lacking;
    if (l.badPieces == 0) {
        lacking = (l.missingPieces == 1 ? "falta " : "faltan ") + pieces(l.missingPieces);
    } else if (l.missingPieces == 0) {
        lacking =
            l.badPieces == 1 ? "hay 1 parte dañada" : "hay " + pieces(l.badPieces) + " dañadas";
    } else {
        lacking =
            (l.missingPieces == 1 ? "falta " : "faltan ") + pieces(l.missingPieces) + " y " +
            (l.badPieces == 1 ? "hay 1 dañada" : "hay " + std::to_string(l.badPieces) + " dañadas");
    }
    std::string text = "No se puede juntar: " + lacking;
    if (!l.inPieces) {
        text += "; de sus " + std::to_string(l.slices) +
                " bloques de datos, los datos de recuperación solo pueden reconstruir " +
                std::to_string(l.rebuildable);
    } else {
        text += (l.missingPieces > 0 && l.badPieces > 0 ? "; los" : " y los") +
                std::string(" datos de recuperación solo pueden reconstruir ") +
                std::to_string(l.rebuildable);
    }
    text += " (" + l.index + ")";
    return text + ". No se ha escrito nada";
}

inline constexpr const char* kMoreRecovery =
    "Consiga las partes que faltan o más ficheros de recuperación (.vol*.par2) y vuelva a "
    "intentarlo";

// What a join that rebuilt pieces says after its result, one line each.
inline std::vector<std::string> repairLines(const std::vector<RebuiltPiece>& pieces,
                                            bool keptAfterRebuild) {
    std::vector<std::string> lines;
    lines.reserve(pieces.size() + 1);
    for (const RebuiltPiece& piece : pieces) {
        lines.push_back(rebuilt(piece));
    }
    if (keptAfterRebuild) {
        lines.emplace_back(kKeptAfterRebuild);
    }
    return lines;
}

inline std::string listPassedOver(const std::string& why, const std::string& index) {
    return why + ": se comprueba con " + index;
}

}  // namespace zelko::join_texts
