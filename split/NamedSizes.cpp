#include "split/NamedSizes.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "fileio/Catalog.h"

namespace zelko {

namespace {

constexpr std::int64_t kMebibyte = std::int64_t{1} << 20;

// Each figure with its source, as the help and the manual page give it.
constexpr NamedSize kNamedSizes[] = {
    // FAT32 keeps a file's size in a 32-bit field of its directory entry
    // (DIR_FileSize in Microsoft's "FAT: General Overview of On-Disk
    // Format"), so 2^32 - 1 bytes is the largest file it holds: a piece
    // this size still goes on a FAT32 USB stick, where a 4 GiB one does not.
    {"fat32", (std::int64_t{1} << 32) - 1,
     N_("4 GiB menos 1 byte (4294967295 bytes): el mayor fichero que admite FAT32, que guarda el "
        "tamaño de cada fichero en 32 bits (según la descripción de FAT de Microsoft)")},
    // An 80-minute CD-R holds 360 000 sectors of 2048 bytes (75 sectors a
    // second, ECMA-130 Mode 1): 737 280 000 bytes, about 703 MiB. The
    // 700 MiB always quoted leaves room for the disc's file system.
    {"cd", 700 * kMebibyte,
     N_("700 MiB (734003200 bytes): lo que se suele dar como capacidad de datos de un CD-R de 80 "
        "minutos (360000 sectores de 2048 bytes, unos 703 MiB)")},
    // A single-layer DVD+R holds 2 295 104 sectors of 2048 bytes, 4 700 372
    // 992 bytes ("4.7 GB", DVD+R's standard ECMA-349; a DVD-R a little
    // more): 4482 MiB is the whole MiB below that. A file past 4 GiB needs
    // a disc written in UDF (or ISO 9660 level 3), as every burning program
    // does for one.
    {"dvd", 4482 * kMebibyte,
     N_("4482 MiB (4699717632 bytes): un DVD+R o DVD-R de una capa, los 4,7 GB (4700372992 "
        "bytes) de su norma en MiB enteros")},
    // Gmail's attachment limit, the one people meet most, is 25 MB, which
    // it checks against the file's size on disk (beyond it Gmail puts a
    // Google Drive link in the message instead). 25 x 10^6 bytes is under
    // that limit whichever MB is meant, where 25 MiB (26 214 400 bytes)
    // would not be. Mail carries attachments in base64, a third larger plus
    // a line end every 76 characters (x 1.37 in all), so a server that
    // limits the whole message to 25 MB takes 17 MiB pieces (24.4 MB sent),
    // not 18 MiB ones (25.8 MB): the help says so.
    {"correo", 25'000'000,
     N_("25 MB (25000000 bytes): el límite de los adjuntos de Gmail, que lo mide sobre el "
        "tamaño del fichero. Un correo lleva los adjuntos en base64, un tercio más grandes: "
        "para un servidor que limita el mensaje entero a 25 MB, elija 17M o menos")},
};

bool sameName(const std::string& text, const char* name) {
    const std::string_view wanted(name);
    return text.size() == wanted.size() &&
           std::equal(text.begin(), text.end(), wanted.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

}  // namespace

std::int64_t wholeKilobytes(const NamedSize& size) {
    return size.bytes / 1024;
}

std::span<const NamedSize> namedSizes() {
    return kNamedSizes;
}

std::optional<NamedSize> findNamedSize(const std::string& name) {
    for (const NamedSize& named : kNamedSizes) {
        if (sameName(name, named.name)) {
            return named;
        }
    }
    return std::nullopt;
}

}  // namespace zelko
