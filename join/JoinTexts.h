#pragma once

#include <cstdint>
#include <string>

#include "format/SetTexts.h"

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

inline std::string wouldOverwritePiece(const std::string& output, const std::string& piece) {
    return "No se puede sobrescribir una de las partes con el fichero juntado: " + output +
           " es la parte " + piece;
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
    return "La parte número " + std::to_string(number) + " (fichero: " + path +
           ") está dañada: su suma de comprobación no coincide";
}

inline std::string joinedMismatch(const std::string& checksumFile) {
    return "El fichero unido no coincide con la suma de comprobación de " + checksumFile +
           ": alguna parte está dañada. No se ha guardado";
}

inline constexpr const char* kAskJoinUnchecked = "¿Unir las partes sin comprobarlas?";

inline std::string done(std::int64_t pieces, const std::string& output) {
    return std::to_string(pieces) + " ficheros juntados correctamente en " + output;
}

}  // namespace zelko::join_texts
