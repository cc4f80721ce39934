#pragma once

#include <cstdint>
#include <string>

#include "fileio/Catalog.h"
#include "fileio/ShownPaths.h"

namespace zelko::split_texts {

// Texts of the split command, shared by the window and the terminal.

inline constexpr const char* kCreating = N_("Creando ficheros...");
inline constexpr const char* kReading = N_("Leyendo archivo...");

inline std::string writing(std::int64_t piece) {
    return formatText(_("Escribiendo archivo {1} ..."), {std::to_string(piece)});
}

// The split's last step: every piece on disk before the set has its names.
// {1} the megabytes (MiB, rounded up) the disk has still to write; none
// left, the caption alone (the last syncs).
inline constexpr const char* kSaving = N_("Guardando en el disco...");
inline std::string saving(std::int64_t bytesLeft) {
    if (bytesLeft <= 0) {
        return _(kSaving);
    }
    const std::int64_t megabytes = (bytesLeft + (std::int64_t{1} << 20) - 1) >> 20;
    return formatText(_n("Guardando en el disco... (falta {1} MB por escribir)",
                         "Guardando en el disco... (faltan {1} MB por escribir)",
                         static_cast<unsigned long>(megabytes)),
                      {std::to_string(megabytes)});
}

// A part as large as the file is allowed (one piece); only a larger one is not.
inline constexpr const char* kPartTooLarge =
    N_("El tamaño de las partes no puede ser mayor que el fichero original. Cambie el tamaño");

inline std::string done(const std::string& source, std::int64_t pieces) {
    return formatText(
        _n("Fichero {1} partido correctamente en {2} parte",
           "Fichero {1} partido correctamente en {2} partes", static_cast<unsigned long>(pieces)),
        {source, std::to_string(pieces)});
}

// The second line of the window's report: where the pieces went.
inline std::string piecesFolder(const std::string& folder) {
    return formatText(_("Las partes están en la carpeta {1}"), {folder});
}

// More pieces than the names can number, and the smallest part that
// fits: in whole kilobytes, as the window's part size and the terminal's
// -t NK both take it.
inline std::string tooManyPieces(std::int64_t pieces, std::int64_t maximum,
                                 std::int64_t smallestKilobytes) {
    return formatText(
        _("Con ese tamaño el fichero se dividiría en {1} partes y el máximo es {2}. "
          "Elija partes de {3} KB o más"),
        {std::to_string(pieces), std::to_string(maximum), std::to_string(smallestKilobytes)});
}

// Numbered names have no count in them and take more pieces than own ones.
inline std::string tooManyNumberedPieces(std::int64_t pieces, std::int64_t maximum,
                                         std::int64_t smallestKilobytes) {
    return formatText(
        _("Con ese tamaño el fichero se dividiría en {1} partes y el máximo para "
          "partes numeradas (.001, .002...) es {2}. Elija partes de {3} KB o más"),
        {std::to_string(pieces), std::to_string(maximum), std::to_string(smallestKilobytes)});
}

// What else can be done, in the terminal and in the window.
inline std::string orNumbered(std::int64_t numberedMaximum) {
    return formatText(
        _("O divídalo en partes numeradas (.001, .002...), que admiten hasta {1} partes"),
        {std::to_string(numberedMaximum)});
}
inline std::string orNumberedBox(const std::string& box, std::int64_t numberedMaximum) {
    // TRANSLATORS: {1} the caption of the window's box for numbered pieces
    // (.001, .002...), which take up to {2} pieces.
    return formatText(_("O marque «{1}», que admiten hasta {2} partes"),
                      {box, std::to_string(numberedMaximum)});
}

// A split into a number of pieces, as asked (zelko-cli dividir --partes N).
inline constexpr const char* kNoPieces = N_("El número de partes debe ser al menos 1");

inline std::string tooManyPiecesAsked(std::int64_t count, std::int64_t maximum) {
    return formatText(_n("No se puede dividir en {1} parte: el máximo es {2}",
                         "No se puede dividir en {1} partes: el máximo es {2}",
                         static_cast<unsigned long>(count)),
                      {std::to_string(count), std::to_string(maximum)});
}

// What to do when own names cannot take that many pieces.
inline std::string numberedTakeMore(std::int64_t ownMaximum, std::int64_t numberedMaximum) {
    return formatText(_("Pida como mucho {1} partes, o divídalo en partes numeradas (.001, "
                        ".002...), que admiten hasta {2}"),
                      {std::to_string(ownMaximum), std::to_string(numberedMaximum)});
}

// Fewer bytes than pieces asked: {2} is the file's size, which is also the
// most pieces it can take.
inline std::string tooSmallForCount(const std::string& source, std::int64_t size,
                                    std::int64_t count) {
    return formatText(_n("El fichero {1} tiene {2} byte y no se puede dividir en {3} partes de al "
                         "menos 1 byte cada una. Pida como mucho {2} parte",
                         "El fichero {1} tiene {2} bytes y no se puede dividir en {3} partes de "
                         "al menos 1 byte cada una. Pida como mucho {2} partes",
                         static_cast<unsigned long>(size)),
                      {source, std::to_string(size), std::to_string(count)});
}

// No piece size gives exactly `count` pieces: `pieceSize` gives `fewer`, one
// byte less gives `more`. Only asked with 2 pieces or more of a file of at
// least as many bytes, so that the file and `pieceSize` are 2 bytes or more;
// one byte less may be 1.
inline std::string noSizeForCount(std::int64_t size, std::int64_t count, std::int64_t pieceSize,
                                  std::int64_t fewer, std::int64_t more) {
    return formatText(
        _n("Un fichero de {1} bytes no se puede dividir en exactamente {2} partes del mismo tamaño "
           "(salvo la última, que puede ser menor): con partes de {3} bytes salen {4} y con "
           "partes de {5} byte, {6}",
           "Un fichero de {1} bytes no se puede dividir en exactamente {2} partes del mismo tamaño "
           "(salvo la última, que puede ser menor): con partes de {3} bytes salen {4} y con "
           "partes de {5} bytes, {6}",
           static_cast<unsigned long>(pieceSize - 1)),
        {std::to_string(size), std::to_string(count), std::to_string(pieceSize),
         std::to_string(fewer), std::to_string(pieceSize - 1), std::to_string(more)});
}

// `more` is 0 when it is past what the naming takes.
inline std::string otherCounts(std::int64_t fewer, std::int64_t more) {
    if (more > 0) {
        return formatText(_("Pida {1} o {2} partes, o indique el tamaño de las partes"),
                          {std::to_string(fewer), std::to_string(more)});
    }
    return formatText(_("Pida {1} partes, o indique el tamaño de las partes"),
                      {std::to_string(fewer)});
}

// A source that has the name of one of the numbered pieces of its own set,
// which would be taken for one of them.
inline std::string sourceNamedAsPiece(const std::string& source) {
    return formatText(_("El fichero de origen {1} tiene el nombre de una de las partes numeradas "
                        "de este juego: cámbielo de nombre o elija otra carpeta para las partes"),
                      {source});
}

// The size when it was chosen, {2}, and now, {3}: two counts, each with its
// own noun.
inline std::string sizeChanged(const std::string& source, std::int64_t before, std::int64_t now) {
    const auto count = static_cast<unsigned long>(now);
    return formatText(
        before == 1 ? _n("El fichero {1} ha cambiado de tamaño desde que lo eligió ({2} byte "
                         "entonces, {3} byte ahora). Vuelva a elegirlo para dividirlo",
                         "El fichero {1} ha cambiado de tamaño desde que lo eligió ({2} byte "
                         "entonces, {3} bytes ahora). Vuelva a elegirlo para dividirlo",
                         count)
                    : _n("El fichero {1} ha cambiado de tamaño desde que lo eligió ({2} bytes "
                         "entonces, {3} byte ahora). Vuelva a elegirlo para dividirlo",
                         "El fichero {1} ha cambiado de tamaño desde que lo eligió ({2} bytes "
                         "entonces, {3} bytes ahora). Vuelva a elegirlo para dividirlo",
                         count),
        {source, std::to_string(before), std::to_string(now)});
}

inline std::string nameTooLong(const std::string& piece, std::size_t length, std::size_t maximum) {
    return formatText(_("El nombre de las partes ({1}) tendría {2} bytes y el sistema de ficheros "
                        "admite {3}. Cambie el nombre del fichero antes de dividirlo"),
                      {piece, std::to_string(length), std::to_string(maximum)});
}

inline std::string listNameTooLong(const std::string& list, std::size_t length,
                                   std::size_t maximum) {
    return formatText(_("El nombre de la lista de sumas ({1}) tendría {2} bytes y el sistema de "
                        "ficheros admite {3}. Cambie el nombre del fichero antes de dividirlo"),
                      {list, std::to_string(length), std::to_string(maximum)});
}

// A STEM.sha256 beside the pieces that lists other files than this set's.
inline std::string foreignListInTheWay(const std::string& list, const std::string& stem) {
    // TRANSLATORS: {1} the checksum list in the way, {2} the name of the
    // file being split.
    return formatText(_("Ya existe el fichero {1} y no es una lista de sumas de partes de {2}: no "
                        "se reemplaza. Muévalo o bórrelo, o divida sin la lista de sumas"),
                      {list, stem});
}

// A numbered name of the stem that no older set explains: the join would
// read it with the new pieces.
inline std::string strayNumberedName(const std::string& path) {
    return formatText(_("El fichero {1} tiene nombre de parte numerada de este juego pero no sigue "
                        "a las partes de un juego anterior: al juntarlas se leería con ellas. "
                        "Muévalo o bórrelo antes de dividir; no se ha escrito nada"),
                      {path});
}

// STEM.000 at least as large as the new first piece: the numbered reader
// takes it for the set's first piece.
inline std::string zeroPieceInTheWay(const std::string& path) {
    return formatText(_("El fichero {1} se leería como la primera parte (.000) de las partes "
                        "numeradas nuevas al juntarlas. Muévalo o bórrelo antes de dividir; no se "
                        "ha escrito nada"),
                      {path});
}

// The pieces of an older numbered set past the new count, removed with it:
// the first and, of two or more, the last.
inline std::string olderPiecesRemoved(std::int64_t count, const std::string& first,
                                      const std::string& last) {
    return formatText(_n("Se ha borrado {1} parte de un juego numerado anterior que seguía a las "
                         "nuevas: {2}",
                         "Se han borrado {1} partes de un juego numerado anterior que seguían a "
                         "las nuevas: {2} … {3}",
                         static_cast<unsigned long>(count)),
                      {std::to_string(count), first, last});
}

// A Total Commander STEM.crc beside the new numbered pieces: the join would
// take the size of the older set it describes for theirs.
inline std::string olderCrcRemoved(const std::string& crc) {
    return formatText(_("Se ha borrado el fichero .crc de Total Commander de un juego numerado "
                        "anterior, que al juntar las partes nuevas se habría tomado por el suyo: "
                        "{1}"),
                      {crc});
}

// A STEM.crc that is no Total Commander .crc file: no join reads it.
inline std::string otherCrcKept(const std::string& crc) {
    return formatText(
        _("El fichero {1} no es un fichero .crc de Total Commander y se ha dejado como estaba"),
        {crc});
}

inline std::string foreignListKept(const std::string& list) {
    return formatText(_("El fichero {1} no es una lista de sumas de estas partes y se ha dejado "
                        "como estaba, pero al juntarlas se tomaría por la suya: muévalo a otra "
                        "carpeta antes de juntarlas"),
                      {list});
}

// PAR 2.0 recovery data (dividir --recuperacion N, the split panel's box).
inline std::string recoveryRange(std::int64_t pieces) {
    if (pieces == 1) {
        return _("Con una sola parte, los datos de recuperación solo pueden reconstruir 1");
    }
    return formatText(_("Con {1} partes, los datos de recuperación pueden reconstruir de 1 a {1}"),
                      {std::to_string(pieces)});
}
inline std::string fewerPiecesForRecovery(std::int64_t most, std::int64_t smallestKilobytes) {
    return formatText(_("Con datos de recuperación se puede dividir en {1} partes como mucho: "
                        "elija partes de {2} KB o más"),
                      {std::to_string(most), std::to_string(smallestKilobytes)});
}
inline std::string recoveryNameTooLong(const std::string& name, std::size_t length,
                                       std::size_t maximum) {
    return formatText(_("El nombre de los datos de recuperación ({1}) tendría {2} bytes y el "
                        "sistema de ficheros admite {3}. Cambie el nombre del fichero antes de "
                        "dividirlo"),
                      {name, std::to_string(length), std::to_string(maximum)});
}
// A STEM.par2 or STEM.volF+C.par2 beside the pieces that protects other
// files than these pieces (the source, pieces under the other naming) or
// cannot be read: par2 would read it with the new set.
inline std::string foreignRecoveryInTheWay(const std::string& path, const std::string& stem) {
    // TRANSLATORS: {1} the recovery file in the way, {2} the name of the
    // file being split.
    return formatText(_("Ya existe el fichero {1} y no contiene datos de recuperación de estas "
                        "partes de {2}: no se reemplaza. Muévalo o bórrelo, o divida sin datos "
                        "de recuperación"),
                      {path, stem});
}
// The recovery files of an older set of these names, removed with it
// when the new split writes none: the first by name, the others counted.
inline std::string olderRecoveryRemoved(std::int64_t count, const std::string& first) {
    if (count == 1) {
        return formatText(_("Se han borrado los datos de recuperación del juego anterior, que ya "
                            "no correspondían a las partes: {1}"),
                          {first});
    }
    return formatText(_n("Se han borrado los datos de recuperación del juego anterior, que ya no "
                         "correspondían a las partes: {1} y {2} fichero .par2 más",
                         "Se han borrado los datos de recuperación del juego anterior, que ya no "
                         "correspondían a las partes: {1} y {2} ficheros .par2 más",
                         static_cast<unsigned long>(count - 1)),
                      {first, std::to_string(count - 1)});
}
inline constexpr const char* kWritingRecovery = N_("Escribiendo los datos de recuperación...");

// The result's second sentence: what protects the pieces. {1} the index
// file, {2} the count of volume files, {3} the pieces they rebuild: two
// counts, each with its own noun.
inline std::string recoveryWritten(const std::string& index, std::int64_t volumes,
                                   std::int64_t rebuild) {
    const auto count = static_cast<unsigned long>(rebuild);
    return formatText(
        volumes == 1 ? _n("Datos de recuperación: {1} y {2} fichero .vol, que reconstruyen hasta "
                          "{3} parte",
                          "Datos de recuperación: {1} y {2} fichero .vol, que reconstruyen hasta "
                          "{3} partes",
                          count)
                     : _n("Datos de recuperación: {1} y {2} ficheros .vol, que reconstruyen "
                          "hasta {3} parte",
                          "Datos de recuperación: {1} y {2} ficheros .vol, que reconstruyen "
                          "hasta {3} partes",
                          count),
        {index, std::to_string(volumes), std::to_string(rebuild)});
}

// A split over an older set of the same name in the folder: the window
// asks first, the terminal replaces it and says so.
inline std::string askReplaceOlderSet(const std::string& stem) {
    const std::string name = zelko::quoted(stem);
    return formatText(_("Ya hay un juego de partes de {1}. ¿Reemplazarlo?"), {name});
}
inline std::string olderSetReplaced(const std::string& stem, const std::string& folder) {
    const std::string name = zelko::quoted(stem);
    // TRANSLATORS: {1} the name of the file split, {2} the folder of its pieces.
    return formatText(_("Se ha reemplazado el juego de partes anterior de {1} en la carpeta {2}"),
                      {name, folder});
}

inline std::string wouldOverwriteSource(const std::string& source, const std::string& piece) {
    return formatText(
        _("No se puede sobrescribir el fichero de origen {1}: la parte {2} es ese mismo fichero"),
        {source, piece});
}

inline constexpr const char* kNoPartSize =
    N_("El tamaño de las partes debe ser de al menos 1 byte");

inline std::string emptySource(const std::string& source) {
    return formatText(_("El fichero {1} está vacío: no hay nada que dividir"), {source});
}

inline std::string countMismatch(std::int64_t given, std::int64_t needed) {
    return formatText(_("El número de partes ({1}) no corresponde al tamaño del fichero, que "
                        "necesita {2}. Vuelva a elegir el fichero"),
                      {std::to_string(given), std::to_string(needed)});
}

}  // namespace zelko::split_texts
