#pragma once

#include <cstdint>
#include <string>

#include "fileio/Catalog.h"

namespace zelko::set_texts {

// Texts of the set readers and the checks of a set, shared by the window and
// the terminal. A piece's file goes in parentheses after what the sentence
// says of it: "(fichero: PATH)".

inline constexpr const char* kNotOwn =
    N_("El fichero que ha elegido no es un fichero creado con Zelko");
inline constexpr const char* kNotHacha =
    N_("El fichero que ha elegido no es un fichero creado con Hacha");
// A file that is no piece of any kind of set Zelko joins.
inline constexpr const char* kNotASet =
    N_("El fichero que ha elegido no es una parte de ningún conjunto que Zelko sepa juntar "
       "(Zelko, Hacha, numeradas .001, GNU split)");

// A file named like the pieces of a split-style set that none of the set's
// numberings explains.
inline std::string unexplainedName(const std::string& path) {
    return formatText(_("Hay un fichero con nombre de parte que no sigue la numeración del "
                        "conjunto (fichero: {1}): no se puede saber qué partes forman el conjunto"),
                      {path});
}
// Names of one set in mixed letter case, as FAT and exFAT disks leave them.
inline std::string mixedCase(const std::string& names) {
    return formatText(_("Los nombres de las partes solo se distinguen por mayúsculas y minúsculas "
                        "({1}): se juntan como un solo juego, como los vería un disco FAT o "
                        "exFAT"),
                      {names});
}

inline std::string twoSpellings(std::int64_t number, const std::string& one,
                                const std::string& other) {
    return formatText(_("Hay dos ficheros para la parte número {1} ({2} y {3}), cuyos nombres "
                        "solo se distinguen por mayúsculas y minúsculas: no se puede saber cuál "
                        "es la parte"),
                      {std::to_string(number), one, other});
}

// The same number written with more digits (v.002 and v.0002).
inline std::string twoWidths(std::int64_t number, const std::string& one,
                             const std::string& other) {
    return formatText(_("Hay dos ficheros para la parte número {1} ({2} y {3}), con el número "
                        "escrito con otras cifras: no se puede saber cuál es la parte"),
                      {std::to_string(number), one, other});
}

inline std::string caseVariant(const std::string& path) {
    return formatText(_("Hay un fichero cuyo nombre solo se distingue de los de las partes por "
                        "mayúsculas y minúsculas (fichero: {1}): no se puede saber qué partes "
                        "forman el conjunto"),
                      {path});
}

inline constexpr const char* kMoveUnexplained =
    N_("Si ese fichero no es una parte, apártelo de la carpeta y vuelva a elegir la parte");

// Volumes of archives that are no plain slices of one file.
inline std::string rarVolume(const std::string& path) {
    return formatText(_("El fichero {1} es un volumen de un fichero RAR: ábralo con un programa "
                        "de ficheros comprimidos"),
                      {path});
}
inline std::string splitZipPart(const std::string& path) {
    return formatText(_("El fichero {1} es una parte de un fichero ZIP dividido: ábralo con un "
                        "programa de ficheros comprimidos"),
                      {path});
}

// A list or recovery data beside a set that anybody could have put there.
inline std::string companionNotOwned(const std::string& path) {
    return formatText(_("El fichero {1} es de otro usuario, en una carpeta en la que otros "
                        "pueden escribir: no se usa"),
                      {path});
}

inline constexpr const char* kRestore =
    N_("Por favor, restaure el fichero para poder unir las partes");
// The message has always ended in a space; it still does, outside the text.
inline std::string missingPiece(std::int64_t number, const std::string& path) {
    return formatText(_("No existe la parte número {1} (fichero: {2})"),
                      {std::to_string(number), path}) +
           " ";
}

inline std::string wrongSize(std::int64_t number, const std::string& path) {
    return formatText(_("La parte número {1} (fichero: {2}) no tiene el tamaño esperado"),
                      {std::to_string(number), path});
}

// A piece whose download has not ended: a browser's or a client's partial
// file is beside it.
inline std::string stillDownloading(std::int64_t number, const std::string& path,
                                    const std::string& partial) {
    return formatText(_("La parte número {1} (fichero: {2}) todavía se está descargando ({3} está "
                        "junto a ella)"),
                      {std::to_string(number), path, partial});
}
inline constexpr const char* kWaitForDownload =
    N_("Espere a que termine la descarga y vuelva a juntar las partes");

// Shorter than its place, with nothing to say it is on its way.
inline std::string incompletePiece(std::int64_t number, const std::string& path, std::int64_t size,
                                   std::int64_t expected) {
    return formatText(
        _("La parte número {1} (fichero: {2}) está incompleta: tiene {3} bytes y "
          "debería tener {4}"),
        {std::to_string(number), path, std::to_string(size), std::to_string(expected)});
}
inline constexpr const char* kCopyAgain =
    N_("Vuelva a copiar o a descargar esa parte entera para poder unir las partes");

// Full pieces past a short one, all older than the set: an earlier, longer
// split's that the newer one did not replace.
inline std::string olderPiecePastTheEnd(const std::string& path, std::int64_t lastNumber) {
    return formatText(_("La parte (fichero: {1}) parece de una división anterior: es más antigua "
                        "que las demás, y el juego acaba en la parte número {2}, más corta"),
                      {path, std::to_string(lastNumber)});
}
inline constexpr const char* kMoveOlderPieces =
    N_("Aparte de la carpeta las partes de la división anterior y vuelva a juntar");

inline std::string uncertainEnd(std::int64_t number, const std::string& path) {
    return formatText(_("La última parte encontrada (número {1}, fichero: {2}) tiene el tamaño "
                        "completo: puede que falten partes detrás de ella"),
                      {std::to_string(number), path});
}

inline std::string extraPiece(const std::string& path, const std::string& crcFile,
                              std::int64_t count) {
    return formatText(_("La parte (fichero: {1}) sobra: según {2} el juego acaba en la parte "
                        "número {3}"),
                      {path, crcFile, std::to_string(count)});
}

// A piece that lies past a set's stated end is not one to restore.
// A file past the end a companion states, left out of the join.
inline std::string strayLeftOut(const std::string& path, const std::string& statedBy,
                                std::int64_t count) {
    // TRANSLATORS: {2} the list, .crc, recovery file or archive piece that
    // states the end.
    return formatText(_("El fichero {1} no es parte del juego y se deja fuera: según {2}, el "
                        "juego acaba en la parte número {3}"),
                      {path, statedBy, std::to_string(count)});
}

inline constexpr const char* kMoveExtraPiece =
    N_("Aparte de la carpeta la parte que sobra y vuelva a juntar");

// HOZ's empty piece after a set of an exact multiple of the piece size.
inline std::string emptyTrailingPiece(const std::string& path) {
    return formatText(_("La parte {1} está vacía y queda fuera del juego: el tamaño del fichero "
                        "es un múltiplo exacto del de las partes"),
                      {path});
}

// A .crc file that shares the set's base name but not its original (whose
// name the file may not give).
inline std::string foreignCrcFile(const std::string& path, const std::string& name,
                                  std::int64_t size) {
    if (name.empty()) {
        return formatText(_("El fichero {1} describe otro fichero ({2} bytes) y no estas partes: "
                            "no se usa para juntarlas ni para comprobarlas"),
                          {path, std::to_string(size)});
    }
    return formatText(_("El fichero {1} describe otro fichero ({2}, {3} bytes) y no estas partes: "
                        "no se usa para juntarlas ni para comprobarlas"),
                      {path, name, std::to_string(size)});
}

inline constexpr const char* kUncertainEndQuestion = N_("¿Juntar de todas formas?");
inline constexpr const char* kUncertainEndFollowUp =
    N_("Si sabe que no falta ninguna, júntelas con --aceptar-incompleto");

inline constexpr const char* kNoOutputName =
    N_("Los nombres de las partes no dicen cómo se llamaba el fichero original: indique el nombre "
       "del fichero juntado (-o NOMBRE)");

inline constexpr const char* kAskOutputName =
    N_("Los nombres de las partes no dicen cómo se llamaba el fichero. Nombre del fichero "
       "juntado:");
inline constexpr const char* kNoOutputGiven =
    N_("No se ha indicado el nombre del fichero juntado: no se juntarán las partes");
inline constexpr const char* kBadOutputName =
    N_("El nombre del fichero juntado debe ser un nombre de fichero, sin carpeta");

}  // namespace zelko::set_texts
