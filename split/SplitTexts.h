#pragma once

#include <cstdint>
#include <string>

namespace zelko::split_texts {

// Texts of the split command, shared by the window and the terminal.

// "1 parte", "2 partes": a count and its noun, which agree in number.
inline std::string counted(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

inline constexpr const char* kCreating = "Creando ficheros...";
inline constexpr const char* kReading = "Leyendo archivo...";

inline std::string writing(std::int64_t piece) {
    return "Escribiendo archivo " + std::to_string(piece) + " ...";
}

// A part as large as the file is allowed (one piece); only a larger one is not.
inline constexpr const char* kPartTooLarge =
    "El tamaño de las partes no puede ser mayor que el fichero original. Cambie el tamaño";

inline std::string done(const std::string& source, std::int64_t pieces) {
    return "Fichero " + source + " partido correctamente en " + counted(pieces, "parte", "partes");
}

// The second line of the window's report: where the pieces went.
inline std::string piecesFolder(const std::string& folder) {
    return "Las partes están en la carpeta " + folder;
}

inline std::string tooManyPieces(std::int64_t pieces, std::int64_t maximum) {
    return "Con ese tamaño el fichero se dividiría en " + std::to_string(pieces) +
           " partes y el máximo es " + std::to_string(maximum) + ". Elija un tamaño de parte mayor";
}

inline std::string sizeChanged(const std::string& source, std::int64_t before, std::int64_t now) {
    return "El fichero " + source + " ha cambiado de tamaño desde que lo eligió (" +
           counted(before, "byte", "bytes") + " entonces, " + counted(now, "byte", "bytes") +
           " ahora). Vuelva a elegirlo para dividirlo";
}

inline std::string nameTooLong(const std::string& piece, std::size_t length, std::size_t maximum) {
    return "El nombre de las partes (" + piece + ") tendría " + std::to_string(length) +
           " bytes y el sistema de ficheros admite " + std::to_string(maximum) +
           ". Cambie el nombre del fichero antes de dividirlo";
}

inline std::string listNameTooLong(const std::string& list, std::size_t length,
                                   std::size_t maximum) {
    return "El nombre de la lista de sumas (" + list + ") tendría " + std::to_string(length) +
           " bytes y el sistema de ficheros admite " + std::to_string(maximum) +
           ". Cambie el nombre del fichero antes de dividirlo";
}

// A STEM.sha256 beside the pieces that lists other files than this set's.
inline std::string foreignListInTheWay(const std::string& list, const std::string& stem) {
    return "Ya existe el fichero " + list + " y no es una lista de sumas de partes de " + stem +
           ": no se reemplaza. Muévalo o bórrelo, o divida sin la lista de sumas";
}

inline std::string foreignListKept(const std::string& list) {
    return "El fichero " + list +
           " no es una lista de sumas de estas partes y se ha dejado como estaba, pero al "
           "juntarlas se tomaría por la suya: muévalo a otra carpeta antes de juntarlas";
}

inline std::string wouldOverwriteSource(const std::string& source, const std::string& piece) {
    return "No se puede sobrescribir el fichero de origen " + source + ": la parte " + piece +
           " es ese mismo fichero";
}

inline constexpr const char* kNoPartSize = "El tamaño de las partes debe ser de al menos 1 byte";

inline std::string emptySource(const std::string& source) {
    return "El fichero " + source + " está vacío: no hay nada que dividir";
}

inline std::string countMismatch(std::int64_t given, std::int64_t needed) {
    return "El número de partes (" + std::to_string(given) + ") no corresponde al tamaño del " +
           "fichero, que necesita " + std::to_string(needed) + ". Vuelva a elegir el fichero";
}

}  // namespace zelko::split_texts
