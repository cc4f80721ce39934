#pragma once

#include <cstdint>
#include <string>

#include "fileio/Catalog.h"

namespace zelko::par2_texts {

// Texts of the PAR 2.0 recovery data, shared by the split, the join and
// the terminal.

// `reason` is one of the lower-case reasons below (rebuildCount...).
inline std::string cannotProtect(std::int64_t pieces, const std::string& reason) {
    // TRANSLATORS: {2} one of the reasons that follow (starting in lower case).
    return formatText(_n("No se pueden crear datos de recuperación que reconstruyan {1} parte: {2}",
                         "No se pueden crear datos de recuperación que reconstruyan {1} partes: "
                         "{2}",
                         static_cast<unsigned long>(pieces)),
                      {std::to_string(pieces), reason});
}
inline std::string tooManySlices(std::int64_t slices, std::int64_t limit) {
    return formatText(_("PAR 2.0 admite como mucho {1} bloques de datos y cada parte necesita al "
                        "menos uno (harían falta {2})"),
                      {std::to_string(limit), std::to_string(slices)});
}
inline std::string rebuildCount(std::int64_t wanted, std::int64_t pieces) {
    return formatText(_("no se pueden reconstruir {1} partes de un conjunto de {2}"),
                      {std::to_string(wanted), std::to_string(pieces)});
}
inline std::string emptyPiece(const std::string& name) {
    return formatText(_("la parte {1} está vacía"), {name});
}
inline std::string badPieceName(const std::string& name) {
    return formatText(_("el nombre de parte \"{1}\" no puede figurar en un fichero PAR2"), {name});
}
inline std::string repeatedPieceName(const std::string& name) {
    return formatText(_("el nombre de parte {1} figura dos veces"), {name});
}
inline std::string changedWhileWriting(const std::string& name) {
    return formatText(
        _("Los primeros bytes de {1} no son los que se leyeron al empezar: el fichero "
          "ha cambiado mientras se dividía"),
        {name});
}

// Reading a set.
inline std::string noMainPacket(const std::string& path) {
    return formatText(_("El fichero {1} no contiene la descripción de ningún conjunto PAR2 "
                        "(paquete principal) que se pueda leer"),
                      {path});
}
inline std::string unusableSet(const std::string& path, const std::string& reason) {
    // TRANSLATORS: {2} what is wrong with the set, starting in lower case.
    return formatText(_("Los datos de recuperación de {1} no se pueden usar: {2}"), {path, reason});
}
inline std::string notEnough(std::int64_t missing, std::int64_t rebuildable) {
    return formatText(
        _n("Falta {1} bloque y los datos de recuperación solo pueden reconstruir {2}",
           "Faltan {1} bloques y los datos de recuperación solo pueden reconstruir {2}",
           static_cast<unsigned long>(missing)),
        {std::to_string(missing), std::to_string(rebuildable)});
}
inline std::string rebuiltMismatch(const std::string& name) {
    return formatText(_("Los datos reconstruidos de {1} no coinciden con sus sumas de "
                        "comprobación: los datos de recuperación no sirven"),
                      {name});
}

// Recovery files that are not read: what they state would cost more than
// any real set does.
inline std::string sparseFile(const std::string& path) {
    return formatText(_("El fichero {1} es un fichero disperso (la mayor parte de su tamaño no "
                        "está en el disco): no se lee como datos de recuperación"),
                      {path});
}
inline std::string overBudget(const std::string& path, std::int64_t mib) {
    return formatText(_("El fichero {1} tiene más paquetes PAR2 de los que se leen a la vez "
                        "(más de {2} MiB de descripciones): no se lee"),
                      {path, std::to_string(mib)});
}
inline std::string matrixTooLarge(std::int64_t slices, std::int64_t mib, std::int64_t limit) {
    return formatText(
        _n("Reconstruir {1} bloque necesita {2} MiB de memoria, más de los {3} MiB que se usan "
           "como mucho",
           "Reconstruir {1} bloques necesita {2} MiB de memoria, más de los {3} MiB que se usan "
           "como mucho",
           static_cast<unsigned long>(slices)),
        {std::to_string(slices), std::to_string(mib), std::to_string(limit)});
}
inline std::string slicesTooLarge(const std::string& path, std::int64_t sliceSize) {
    return formatText(_("Los datos de recuperación de {1} leerían más de lo que hay en el disco "
                        "(bloques de {2} bytes para estas partes): no se usan"),
                      {path, std::to_string(sliceSize)});
}
inline std::string notRegular(const std::string& path) {
    return formatText(_("El fichero {1} no es un fichero normal: no se usa"), {path});
}

// Files beside a set that are not its recovery data.
inline std::string notUsed(const std::string& why) {
    // TRANSLATORS: {1} why a file beside the pieces cannot be read as
    // their recovery data (a whole sentence).
    return formatText(_("{1}: no se usa"), {why});
}
inline std::string otherRecoverySet(const std::string& path) {
    return formatText(_("El fichero {1} es de otro conjunto de recuperación PAR2 (otro "
                        "identificador de conjunto): no se usa"),
                      {path});
}
inline std::string noPar2Data(const std::string& path) {
    return formatText(_("El fichero {1} no contiene datos PAR2 que se puedan leer: no se usa"),
                      {path});
}
inline std::string notForThesePieces(const std::string& path) {
    return formatText(_("El fichero {1} tiene datos de recuperación de otros ficheros, no de estas "
                        "partes: no se usa"),
                      {path});
}
inline std::string notEveryPiece(const std::string& path) {
    return formatText(_("El fichero {1} no describe todas las partes de este juego: sus datos de "
                        "recuperación no se usan"),
                      {path});
}

}  // namespace zelko::par2_texts
