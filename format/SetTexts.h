#pragma once

#include <cstdint>
#include <string>

namespace zelko::set_texts {

// Texts of the set readers and the checks of a set, shared by the window and
// the terminal.

inline constexpr const char* kNotOwn =
    "El fichero que ha elegido no es un fichero creado con Zelko";
inline constexpr const char* kNotHacha =
    "El fichero que ha elegido no es un fichero creado con Hacha";
inline constexpr const char* kRestore = "Por favor, restaure el fichero para poder unir las partes";
inline std::string missingPiece(std::int64_t number, const std::string& path) {
    return "No existe la parte número " + std::to_string(number) + " (fichero: " + path + ") ";
}

inline std::string wrongSize(std::int64_t number, const std::string& path) {
    return "La parte número " + std::to_string(number) + " (fichero: " + path +
           ") no tiene el tamaño esperado";
}

inline std::string uncertainEnd(std::int64_t number, const std::string& path) {
    return "La última parte encontrada (número " + std::to_string(number) + ", fichero: " + path +
           ") tiene el tamaño completo: puede que falten partes detrás de ella";
}

inline std::string extraPiece(const std::string& path, const std::string& crcFile,
                              std::int64_t count) {
    return "La parte (fichero: " + path + ") sobra: según " + crcFile +
           " el juego acaba en la parte número " + std::to_string(count);
}

inline constexpr const char* kUncertainEndQuestion = "¿Unir de todas formas?";
inline constexpr const char* kUncertainEndFollowUp =
    "Si sabe que no falta ninguna, únalas con --aceptar-incompleto";

inline constexpr const char* kNoOutputName =
    "Los nombres de las partes no dicen cómo se llamaba el fichero original: indique el nombre "
    "del fichero juntado (-o NOMBRE)";

inline constexpr const char* kAskOutputName =
    "Los nombres de las partes no dicen cómo se llamaba el fichero. Nombre del fichero juntado:";
inline constexpr const char* kNoOutputGiven =
    "No se ha indicado el nombre del fichero juntado: no se unirán las partes";
inline constexpr const char* kBadOutputName =
    "El nombre del fichero juntado debe ser un nombre de fichero, sin carpeta";

}  // namespace zelko::set_texts
