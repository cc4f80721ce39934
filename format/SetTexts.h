#pragma once

#include <cstdint>
#include <string>

#include "fileio/ShownPaths.h"

namespace zelko::set_texts {

// Texts of the set readers and the checks of a set, shared by the window and
// the terminal.

inline constexpr const char* kNotOwn =
    "El fichero que ha elegido no es un fichero creado con Zelko";
inline constexpr const char* kNotHacha =
    "El fichero que ha elegido no es un fichero creado con Hacha";
// A file that is no piece of any kind of set Zelko joins.
inline constexpr const char* kNotASet =
    "El fichero que ha elegido no es una parte de ningún conjunto que Zelko sepa juntar (Zelko, "
    "Hacha, numeradas .001, GNU split)";

// A file named like the pieces of a split-style set that none of the set's
// numberings explains.
inline std::string unexplainedName(const std::string& path) {
    return "Hay un fichero con nombre de parte que no sigue la numeración del conjunto " +
           fileNote(path) + ": no se puede saber qué partes forman el conjunto";
}
// Names of one set in mixed letter case, as FAT and exFAT disks leave them.
inline std::string mixedCase(const std::string& names) {
    return "Los nombres de las partes solo se distinguen por mayúsculas y minúsculas (" + names +
           "): se juntan como un solo juego, como los vería un disco FAT o exFAT";
}

inline std::string twoSpellings(std::int64_t number, const std::string& one,
                                const std::string& other) {
    return "Hay dos ficheros para la parte número " + std::to_string(number) + " (" + one + " y " +
           other +
           "), cuyos nombres solo se distinguen por mayúsculas y minúsculas: no se puede saber "
           "cuál es la parte";
}

// The same number written with more digits (v.002 and v.0002).
inline std::string twoWidths(std::int64_t number, const std::string& one,
                             const std::string& other) {
    return "Hay dos ficheros para la parte número " + std::to_string(number) + " (" + one + " y " +
           other + "), con el número escrito con otras cifras: no se puede saber cuál es la parte";
}

inline std::string caseVariant(const std::string& path) {
    return "Hay un fichero cuyo nombre solo se distingue de los de las partes por mayúsculas y "
           "minúsculas " +
           fileNote(path) + ": no se puede saber qué partes forman el conjunto";
}

inline constexpr const char* kMoveUnexplained =
    "Si ese fichero no es una parte, apártelo de la carpeta y vuelva a elegir la parte";

// Volumes of archives that are no plain slices of one file.
inline std::string rarVolume(const std::string& path) {
    return "El fichero " + path +
           " es un volumen de un fichero RAR: ábralo con un programa de ficheros comprimidos";
}
inline std::string splitZipPart(const std::string& path) {
    return "El fichero " + path +
           " es una parte de un fichero ZIP dividido: ábralo con un programa de ficheros "
           "comprimidos";
}

inline constexpr const char* kRestore = "Por favor, restaure el fichero para poder unir las partes";
inline std::string missingPiece(std::int64_t number, const std::string& path) {
    return "No existe la parte número " + std::to_string(number) + " " + fileNote(path) + " ";
}

inline std::string wrongSize(std::int64_t number, const std::string& path) {
    return "La parte número " + std::to_string(number) + " " + fileNote(path) +
           " no tiene el tamaño esperado";
}

// A piece whose download has not ended: a browser's or a client's partial
// file is beside it.
inline std::string stillDownloading(std::int64_t number, const std::string& path,
                                    const std::string& partial) {
    return "La parte número " + std::to_string(number) + " " + fileNote(path) +
           " todavía se está descargando (" + partial + " está junto a ella)";
}
inline constexpr const char* kWaitForDownload =
    "Espere a que termine la descarga y vuelva a juntar las partes";

// Shorter than its place, with nothing to say it is on its way.
inline std::string incompletePiece(std::int64_t number, const std::string& path, std::int64_t size,
                                   std::int64_t expected) {
    return "La parte número " + std::to_string(number) + " " + fileNote(path) +
           " está incompleta: tiene " + std::to_string(size) + " bytes y debería tener " +
           std::to_string(expected);
}
inline constexpr const char* kCopyAgain =
    "Vuelva a copiar o a descargar esa parte entera para poder unir las partes";

// Full pieces past a short one, all older than the set: an earlier, longer
// split's that the newer one did not replace.
inline std::string olderPiecePastTheEnd(const std::string& path, std::int64_t lastNumber) {
    return "La parte " + fileNote(path) +
           " parece de una división anterior: es más antigua que las demás, y el juego acaba "
           "en la parte número " +
           std::to_string(lastNumber) + ", más corta";
}
inline constexpr const char* kMoveOlderPieces =
    "Aparte de la carpeta las partes de la división anterior y vuelva a juntar";

inline std::string uncertainEnd(std::int64_t number, const std::string& path) {
    return "La última parte encontrada (número " + std::to_string(number) + ", fichero: " + path +
           ") tiene el tamaño completo: puede que falten partes detrás de ella";
}

inline std::string extraPiece(const std::string& path, const std::string& crcFile,
                              std::int64_t count) {
    return "La parte " + fileNote(path) + " sobra: según " + crcFile +
           " el juego acaba en la parte número " + std::to_string(count);
}

// A piece that lies past a set's stated end is not one to restore.
inline constexpr const char* kMoveExtraPiece =
    "Aparte de la carpeta la parte que sobra y vuelva a juntar";

// HOZ's empty piece after a set of an exact multiple of the piece size.
inline std::string emptyTrailingPiece(const std::string& path) {
    return "La parte " + path +
           " está vacía y queda fuera del juego: el tamaño del fichero es un múltiplo exacto del "
           "de las partes";
}

// A .crc file that shares the set's base name but not its original.
inline std::string foreignCrcFile(const std::string& path, const std::string& name,
                                  std::int64_t size) {
    return "El fichero " + path + " describe otro fichero (" +
           (name.empty() ? std::string() : name + ", ") + std::to_string(size) +
           " bytes) y no estas partes: no se usa para juntarlas ni para comprobarlas";
}

inline constexpr const char* kUncertainEndQuestion = "¿Juntar de todas formas?";
inline constexpr const char* kUncertainEndFollowUp =
    "Si sabe que no falta ninguna, júntelas con --aceptar-incompleto";

inline constexpr const char* kNoOutputName =
    "Los nombres de las partes no dicen cómo se llamaba el fichero original: indique el nombre "
    "del fichero juntado (-o NOMBRE)";

inline constexpr const char* kAskOutputName =
    "Los nombres de las partes no dicen cómo se llamaba el fichero. Nombre del fichero juntado:";
inline constexpr const char* kNoOutputGiven =
    "No se ha indicado el nombre del fichero juntado: no se juntarán las partes";
inline constexpr const char* kBadOutputName =
    "El nombre del fichero juntado debe ser un nombre de fichero, sin carpeta";

}  // namespace zelko::set_texts
