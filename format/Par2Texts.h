#pragma once

#include <cstdint>
#include <string>

namespace zelko::par2_texts {

// Texts of the PAR 2.0 recovery data, shared by the split, the join and
// the terminal.

inline std::string cannotProtect(std::int64_t pieces, const std::string& reason) {
    return "No se pueden crear datos de recuperación que reconstruyan " + std::to_string(pieces) +
           (pieces == 1 ? " parte: " : " partes: ") + reason;
}
inline std::string tooManySlices(std::int64_t slices, std::int64_t limit) {
    return "PAR 2.0 admite como mucho " + std::to_string(limit) +
           " bloques de datos y cada parte necesita al menos uno (harían falta " +
           std::to_string(slices) + ")";
}
inline std::string rebuildCount(std::int64_t wanted, std::int64_t pieces) {
    return "no se pueden reconstruir " + std::to_string(wanted) + " partes de un conjunto de " +
           std::to_string(pieces);
}
inline std::string emptyPiece(const std::string& name) {
    return "la parte " + name + " está vacía";
}
inline std::string badPieceName(const std::string& name) {
    return "el nombre de parte \"" + name + "\" no puede figurar en un fichero PAR2";
}
inline std::string repeatedPieceName(const std::string& name) {
    return "el nombre de parte " + name + " figura dos veces";
}
inline std::string changedWhileWriting(const std::string& name) {
    return "Los primeros bytes de " + name +
           " no son los que se leyeron al empezar: el fichero ha cambiado mientras se dividía";
}

// Reading a set.
inline std::string noMainPacket(const std::string& path) {
    return "El fichero " + path +
           " no contiene la descripción de ningún conjunto PAR2 (paquete principal) que se pueda "
           "leer";
}
inline std::string unusableSet(const std::string& path, const std::string& reason) {
    return "Los datos de recuperación de " + path + " no se pueden usar: " + reason;
}
inline std::string notEnough(std::int64_t missing, std::int64_t rebuildable) {
    return "Faltan " + std::to_string(missing) +
           " bloques y los datos de recuperación solo pueden reconstruir " +
           std::to_string(rebuildable);
}
inline std::string rebuiltMismatch(const std::string& name) {
    return "Los datos reconstruidos de " + name +
           " no coinciden con sus sumas de comprobación: los datos de recuperación no sirven";
}

// Files beside a set that are not its recovery data.
inline std::string notUsed(const std::string& why) {
    return why + ": no se usa";
}
inline std::string otherRecoverySet(const std::string& path) {
    return "El fichero " + path +
           " es de otro conjunto de recuperación PAR2 (otro identificador de conjunto): no se usa";
}
inline std::string noPar2Data(const std::string& path) {
    return "El fichero " + path + " no contiene datos PAR2 que se puedan leer: no se usa";
}
inline std::string notForThesePieces(const std::string& path) {
    return "El fichero " + path +
           " tiene datos de recuperación de otros ficheros, no de estas partes: no se usa";
}
inline std::string notEveryPiece(const std::string& path) {
    return "El fichero " + path +
           " no describe todas las partes de este juego: sus datos de recuperación no se usan";
}

}  // namespace zelko::par2_texts
