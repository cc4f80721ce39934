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

// More pieces than the names can number, and the smallest part that
// fits: in whole kilobytes, as the window's part size and the terminal's
// -t NK both take it.
inline std::string tooManyPieces(std::int64_t pieces, std::int64_t maximum,
                                 std::int64_t smallestKilobytes) {
    return "Con ese tamaño el fichero se dividiría en " + std::to_string(pieces) +
           " partes y el máximo es " + std::to_string(maximum) + ". Elija partes de " +
           std::to_string(smallestKilobytes) + " KB o más";
}

// Numbered names have no count in them and take more pieces than own ones.
inline std::string tooManyNumberedPieces(std::int64_t pieces, std::int64_t maximum,
                                         std::int64_t smallestKilobytes) {
    return "Con ese tamaño el fichero se dividiría en " + std::to_string(pieces) +
           " partes y el máximo para partes numeradas (.001, .002...) es " +
           std::to_string(maximum) + ". Elija partes de " + std::to_string(smallestKilobytes) +
           " KB o más";
}

// What else can be done, in the terminal and in the window.
inline std::string orNumbered(std::int64_t numberedMaximum) {
    return "O divídalo en partes numeradas (.001, .002...), que admiten hasta " +
           std::to_string(numberedMaximum) + " partes";
}
inline std::string orNumberedBox(const std::string& box, std::int64_t numberedMaximum) {
    return "O marque «" + box + "», que admiten hasta " + std::to_string(numberedMaximum) +
           " partes";
}

// A split into a number of pieces, as asked (zelko-cli dividir --partes N).
inline constexpr const char* kNoPieces = "El número de partes debe ser al menos 1";

inline std::string tooManyPiecesAsked(std::int64_t count, std::int64_t maximum) {
    return "No se puede dividir en " + counted(count, "parte", "partes") + ": el máximo es " +
           std::to_string(maximum);
}

// What to do when own names cannot take that many pieces.
inline std::string numberedTakeMore(std::int64_t ownMaximum, std::int64_t numberedMaximum) {
    return "Pida como mucho " + std::to_string(ownMaximum) +
           " partes, o divídalo en partes numeradas (.001, .002...), que admiten hasta " +
           std::to_string(numberedMaximum);
}

inline std::string tooSmallForCount(const std::string& source, std::int64_t size,
                                    std::int64_t count) {
    return "El fichero " + source + " tiene " + counted(size, "byte", "bytes") +
           " y no se puede dividir en " + std::to_string(count) +
           " partes de al menos 1 byte cada una. Pida como mucho " +
           counted(size, "parte", "partes");
}

// No piece size gives exactly `count` pieces: `pieceSize` gives `fewer`, one
// byte less gives `more`.
inline std::string noSizeForCount(std::int64_t size, std::int64_t count, std::int64_t pieceSize,
                                  std::int64_t fewer, std::int64_t more) {
    return "Un fichero de " + counted(size, "byte", "bytes") +
           " no se puede dividir en exactamente " + std::to_string(count) +
           " partes del mismo tamaño (salvo la última, que puede ser menor): con partes de " +
           counted(pieceSize, "byte", "bytes") + " salen " + std::to_string(fewer) +
           " y con partes de " + counted(pieceSize - 1, "byte", "bytes") + ", " +
           std::to_string(more);
}

// `more` is 0 when it is past what the naming takes.
inline std::string otherCounts(std::int64_t fewer, std::int64_t more) {
    return "Pida " + std::to_string(fewer) + (more > 0 ? " o " + std::to_string(more) : "") +
           " partes, o indique el tamaño de las partes";
}

// A source that has the name of one of the numbered pieces of its own set,
// which would be taken for one of them.
inline std::string sourceNamedAsPiece(const std::string& source) {
    return "El fichero de origen " + source +
           " tiene el nombre de una de las partes numeradas de este juego: cámbielo de nombre "
           "o elija otra carpeta para las partes";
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

// A numbered name of the stem that no older set explains: the join would
// read it with the new pieces.
inline std::string strayNumberedName(const std::string& path) {
    return "El fichero " + path +
           " tiene nombre de parte numerada de este juego pero no sigue a las partes de un "
           "juego anterior: al juntarlas se leería con ellas. Muévalo o bórrelo antes de "
           "dividir; no se ha escrito nada";
}

// STEM.000 at least as large as the new first piece: the numbered reader
// takes it for the set's first piece.
inline std::string zeroPieceInTheWay(const std::string& path) {
    return "El fichero " + path +
           " se leería como la primera parte (.000) de las partes numeradas nuevas al "
           "juntarlas. Muévalo o bórrelo antes de dividir; no se ha escrito nada";
}

// The pieces of an older numbered set past the new count, removed with it.
inline std::string olderPiecesRemoved(std::int64_t count, const std::string& first,
                                      const std::string& last) {
    return "Se han borrado " + counted(count, "parte", "partes") +
           " de un juego numerado anterior que seguían a las nuevas: " + first +
           (count > 1 ? " … " + last : std::string());
}

// A Total Commander STEM.crc beside the new numbered pieces: the join would
// take the size of the older set it describes for theirs.
inline std::string olderCrcRemoved(const std::string& crc) {
    return "Se ha borrado el fichero .crc de Total Commander de un juego numerado anterior, "
           "que al juntar las partes nuevas se habría tomado por el suyo: " +
           crc;
}

// A STEM.crc that is no Total Commander .crc file: no join reads it.
inline std::string otherCrcKept(const std::string& crc) {
    return "El fichero " + crc +
           " no es un fichero .crc de Total Commander y se ha dejado como estaba";
}

inline std::string foreignListKept(const std::string& list) {
    return "El fichero " + list +
           " no es una lista de sumas de estas partes y se ha dejado como estaba, pero al "
           "juntarlas se tomaría por la suya: muévalo a otra carpeta antes de juntarlas";
}

// PAR 2.0 recovery data (dividir --recuperacion N, the split panel's box).
inline std::string recoveryRange(std::int64_t pieces) {
    return pieces == 1 ? std::string(
                             "Con una sola parte, los datos de recuperación solo pueden "
                             "reconstruir 1")
                       : "Con " + std::to_string(pieces) +
                             " partes, los datos de recuperación pueden reconstruir de 1 a " +
                             std::to_string(pieces);
}
inline std::string fewerPiecesForRecovery(std::int64_t most, std::int64_t smallestKilobytes) {
    return "Con datos de recuperación se puede dividir en " + std::to_string(most) +
           " partes como mucho: elija partes de " + std::to_string(smallestKilobytes) + " KB o más";
}
inline std::string recoveryNameTooLong(const std::string& name, std::size_t length,
                                       std::size_t maximum) {
    return "El nombre de los datos de recuperación (" + name + ") tendría " +
           std::to_string(length) + " bytes y el sistema de ficheros admite " +
           std::to_string(maximum) + ". Cambie el nombre del fichero antes de dividirlo";
}
// A STEM.par2 or STEM.volF+C.par2 beside the pieces that protects other
// files than these pieces (the source, pieces under the other naming) or
// cannot be read: par2 would read it with the new set.
inline std::string foreignRecoveryInTheWay(const std::string& path, const std::string& stem) {
    return "Ya existe el fichero " + path +
           " y no contiene datos de recuperación de estas partes de " + stem +
           ": no se reemplaza. Muévalo o bórrelo, o divida sin datos de recuperación";
}
// The recovery files of an older set of these names, removed with it
// when the new split writes none.
inline std::string olderRecoveryRemoved(std::int64_t count, const std::string& first) {
    return "Se han borrado los datos de recuperación del juego anterior, que ya no "
           "correspondían a las partes: " +
           (count == 1 ? first
                       : first + " y " + counted(count - 1, "fichero", "ficheros") + " .par2 más");
}
inline constexpr const char* kWritingRecovery = "Escribiendo los datos de recuperación...";

// The result's second sentence: what protects the pieces.
inline std::string recoveryWritten(const std::string& index, std::int64_t volumes,
                                   std::int64_t rebuild) {
    return "Datos de recuperación: " + index + " y " +
           counted(volumes, "fichero .vol", "ficheros .vol") + ", que reconstruyen hasta " +
           counted(rebuild, "parte", "partes");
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
