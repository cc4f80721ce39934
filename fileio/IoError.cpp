#include "fileio/IoError.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace zelko {
namespace {

const char* leadText(IoError::Op op) {
    switch (op) {
        case IoError::Op::Open:
            return "No se puede abrir el fichero ";
        case IoError::Op::Create:
            return "No se puede crear el fichero ";
        case IoError::Op::CreateIn:
            return "No se puede crear un fichero en la carpeta ";
        case IoError::Op::Size:
            return "No se puede obtener el tamaño del fichero ";
        case IoError::Op::Position:
            return "No se puede obtener la posición en el fichero ";
        case IoError::Op::Seek:
            return "No se puede situar la posición en el fichero ";
        case IoError::Op::Read:
            return "No se puede leer el fichero ";
        case IoError::Op::Write:
            return "No se puede escribir en el fichero ";
        case IoError::Op::Close:
            return "No se puede cerrar el fichero ";
        case IoError::Op::Sync:
            return "No se puede guardar en disco el fichero ";
        case IoError::Op::Remove:
            return "No se puede borrar el fichero ";
        case IoError::Op::Rename:
            return "No se puede renombrar el fichero ";
        case IoError::Op::Replace:
            return "No se puede reemplazar el fichero ";
        case IoError::Op::Copy:
            return "No se puede copiar el fichero ";
        case IoError::Op::Lock:
            return "No se puede usar el fichero de bloqueo ";
    }
    return "Error con el fichero ";
}

std::string composeText(IoError::Op op, int code, const std::string& path,
                        const std::string& otherPath) {
    std::string text = leadText(op) + path;
    if (!otherPath.empty()) {
        text += " en " + otherPath;
    }
    text += ": " + IoError::reason(code);
    // The layer's own codes are no system error numbers: their text says it all.
    if (!IoError::isOwnCode(code)) {
        text += " (error " + std::to_string(code) + ")";
    }
    return text;
}

}  // namespace

IoError::IoError(Op op, int code, std::string path) : IoError(op, code, std::move(path), {}) {}

IoError::IoError(const IoError& cause, const std::string& aftermath)
    : std::runtime_error(std::string(cause.what()) + ". " + aftermath),
      op_(cause.op_),
      code_(cause.code_),
      path_(cause.path_),
      otherPath_(cause.otherPath_) {}

IoError::IoError(Op op, int code, std::string path, std::string otherPath)
    : std::runtime_error(composeText(op, code, path, otherPath)),
      op_(op),
      code_(code),
      path_(std::move(path)),
      otherPath_(std::move(otherPath)) {}

int IoError::notRegularCode(unsigned mode) {
    if (S_ISDIR(mode)) {
        return EISDIR;
    }
    if (S_ISFIFO(mode)) {
        return kNotRegularFifo;
    }
    if (S_ISSOCK(mode)) {
        return kNotRegularSocket;
    }
    return kNotRegularDevice;
}

bool IoError::isOwnCode(int code) {
    return code >= kShortRead && code <= kOtherOwner;
}

std::string IoError::reason(int code) {
    // The program speaks Spanish whatever the user's locale, so the common
    // reasons are ours; the rest fall back to the system's own text.
    switch (code) {
        case kShortRead:
            return "El fichero es más corto de lo esperado";
        case kShortWrite:
            return "No se pudieron escribir todos los datos";
        case kNotRegularFifo:
            return "No es un fichero regular, sino una tubería con nombre (FIFO)";
        case kNotRegularDevice:
            return "No es un fichero regular, sino un dispositivo";
        case kNotRegularSocket:
            return "No es un fichero regular, sino un socket";
        case kAppendOnlyFolder:
            return "La carpeta solo admite añadir ficheros, no reemplazarlos ni borrarlos";
        case kOtherOwner:
            return "Pertenece a otro usuario";
        case EPERM:
            return "Operación no permitida";
        case ENOENT:
            return "No existe el fichero o la carpeta";
        case EIO:
            return "Error de entrada/salida";
        case EBADF:
            return "Descriptor de fichero incorrecto";
        case ENOMEM:
            return "No hay memoria suficiente";
        case EACCES:
            return "Permiso denegado";
        case EBUSY:
            return "Dispositivo o recurso ocupado";
        case EEXIST:
            return "El fichero ya existe";
        case EXDEV:
            return "Enlace entre dispositivos no válido";
        case ENOTDIR:
            return "No es una carpeta";
        case EISDIR:
            return "Es una carpeta";
        case EINVAL:
            return "Argumento inválido";
        case EMFILE:
            return "Demasiados ficheros abiertos";
        case ETXTBSY:
            return "Fichero de texto ocupado";
        case EFBIG:
            return "Fichero demasiado grande";
        case ENOSPC:
            return "No queda espacio en el dispositivo";
        case ESPIPE:
            return "Búsqueda ilegal";
        case EROFS:
            return "Sistema de ficheros de sólo lectura";
        case ENAMETOOLONG:
            return "Nombre de fichero demasiado largo";
        case ELOOP:
            return "Demasiados niveles de enlaces simbólicos";
        case EDQUOT:
            return "Se ha excedido la cuota de disco";
        case EOVERFLOW:
            return "Valor demasiado grande para el tipo de datos definido";
        default:
            return std::strerror(code);
    }
}

}  // namespace zelko
