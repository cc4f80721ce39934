#pragma once

#include <cstdint>
#include <string>

namespace zelko::join_texts {

// Texts of the join side, shared by the window and the terminal.

inline constexpr const char* kNotOwn =
    "El fichero que ha elegido no es un fichero creado con Zelko";
inline constexpr const char* kNotHacha =
    "El fichero que ha elegido no es un fichero creado con Hacha";
inline constexpr const char* kRestore = "Por favor, restaure el fichero para poder unir las partes";
inline constexpr const char* kOpening = "Abriendo ficheros...";

inline std::string missingPiece(std::int64_t number, const std::string& path) {
    return "No existe la parte número " + std::to_string(number) + " (fichero: " + path + ") ";
}

inline std::string wrongSize(std::int64_t number, const std::string& path) {
    return "La parte número " + std::to_string(number) + " (fichero: " + path +
           ") no tiene el tamaño esperado";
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

inline std::string done(std::int64_t pieces, const std::string& output) {
    return std::to_string(pieces) + " ficheros juntados correctamente en " + output;
}

}  // namespace zelko::join_texts
