#include "fileio/IoError.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "fileio/Catalog.h"

namespace zelko {
namespace {

// What failed, with {1} for the file.
const char* leadText(IoError::Op op) {
    switch (op) {
        case IoError::Op::Open:
            return N_("No se puede abrir el fichero {1}");
        case IoError::Op::Create:
            return N_("No se puede crear el fichero {1}");
        case IoError::Op::CreateIn:
            return N_("No se puede crear un fichero en la carpeta {1}");
        case IoError::Op::Size:
            return N_("No se puede obtener el tamaño del fichero {1}");
        case IoError::Op::Position:
            return N_("No se puede obtener la posición en el fichero {1}");
        case IoError::Op::Seek:
            return N_("No se puede situar la posición en el fichero {1}");
        case IoError::Op::Read:
            return N_("No se puede leer el fichero {1}");
        case IoError::Op::Write:
            return N_("No se puede escribir en el fichero {1}");
        case IoError::Op::Close:
            return N_("No se puede cerrar el fichero {1}");
        case IoError::Op::Sync:
            return N_("No se puede guardar en disco el fichero {1}");
        case IoError::Op::Remove:
            return N_("No se puede borrar el fichero {1}");
        case IoError::Op::Rename:
            return N_("No se puede renombrar el fichero {1}");
        case IoError::Op::Replace:
            return N_("No se puede reemplazar el fichero {1}");
        case IoError::Op::Copy:
            return N_("No se puede copiar el fichero {1}");
        case IoError::Op::Lock:
            return N_("No se puede usar el fichero de bloqueo {1}");
    }
    return N_("Error con el fichero {1}");
}

std::string composeText(IoError::Op op, int code, const std::string& path,
                        const std::string& otherPath) {
    // A copy names the file it was copying to as well.
    const std::string what =
        op == IoError::Op::Copy && !otherPath.empty()
            ? formatText(_("No se puede copiar el fichero {1} en {2}"), {path, otherPath})
            : formatText(_(leadText(op)), {path});
    // The layer's own codes are no system error numbers: their text says it all.
    if (IoError::isOwnCode(code)) {
        return formatText(_("{1}: {2}"), {what, IoError::reason(code)});
    }
    return formatText(_("{1}: {2} (error {3})"),
                      {what, IoError::reason(code), std::to_string(code)});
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
    // The common reasons are ours, through the catalog: in Spanish they say
    // "carpeta" where the C library's own Spanish says "directorio", and
    // every one is in the catalog's language, whatever the system's
    // (LC_MESSAGES=C gives the C library's English).
    switch (code) {
        case kShortRead:
            return _("El fichero es más corto de lo esperado");
        case kShortWrite:
            return _("No se pudieron escribir todos los datos");
        case kNotRegularFifo:
            return _("No es un fichero regular, sino una tubería con nombre (FIFO)");
        case kNotRegularDevice:
            return _("No es un fichero regular, sino un dispositivo");
        case kNotRegularSocket:
            return _("No es un fichero regular, sino un socket");
        case kAppendOnlyFolder:
            return _("La carpeta solo admite añadir ficheros, no reemplazarlos ni borrarlos");
        case kOtherOwner:
            return _("Pertenece a otro usuario");
        case EPERM:
            return _("Operación no permitida");
        case ENOENT:
            return _("No existe el fichero o la carpeta");
        case EIO:
            return _("Error de entrada/salida");
        case EBADF:
            return _("Descriptor de fichero incorrecto");
        case ENOMEM:
            return _("No hay memoria suficiente");
        case EACCES:
            return _("Permiso denegado");
        case EBUSY:
            return _("Dispositivo o recurso ocupado");
        case EEXIST:
            return _("El fichero ya existe");
        case EXDEV:
            return _("Enlace entre dispositivos no válido");
        case ENOTDIR:
            return _("No es una carpeta");
        case EISDIR:
            return _("Es una carpeta");
        case EINVAL:
            return _("Argumento inválido");
        case EMFILE:
            return _("Demasiados ficheros abiertos");
        case ETXTBSY:
            return _("Fichero de texto ocupado");
        case EFBIG:
            return _("Fichero demasiado grande");
        case ENOSPC:
            return _("No queda espacio en el dispositivo");
        case ESPIPE:
            return _("Búsqueda ilegal");
        case EROFS:
            return _("Sistema de ficheros de sólo lectura");
        case ENAMETOOLONG:
            return _("Nombre de fichero demasiado largo");
        case ELOOP:
            return _("Demasiados niveles de enlaces simbólicos");
        case EDQUOT:
            return _("Se ha excedido la cuota de disco");
        case EOVERFLOW:
            return _("Valor demasiado grande para el tipo de datos definido");
        case ESRCH:
            return _("No existe ese proceso");
        case EINTR:
            return _("Llamada al sistema interrumpida");
        case ENXIO:
            return _("No existe el dispositivo o la dirección");
        case E2BIG:
            return _("La lista de argumentos es demasiado larga");
        case EAGAIN:
            return _("Recurso no disponible temporalmente");
        case EFAULT:
            return _("Dirección incorrecta");
        case ENODEV:
            return _("No existe tal dispositivo");
        case ENFILE:
            return _("Demasiados ficheros abiertos en el sistema");
        case ENOTTY:
            return _("Función ioctl no apropiada para el dispositivo");
        case EMLINK:
            return _("Demasiados enlaces");
        case EPIPE:
            return _("Tubería rota");
        case EDEADLK:
            return _("Se ha evitado un bloqueo mutuo de recursos");
        case ENOLCK:
            return _("No quedan bloqueos disponibles");
        case ENOSYS:
            return _("Función no implementada");
        case ENOTEMPTY:
            return _("La carpeta no está vacía");
        case ENOTSUP:
            return _("Operación no admitida");
        case ENOTSOCK:
            return _("No es un socket");
        case ECONNREFUSED:
            return _("Conexión rehusada");
        case ETIMEDOUT:
            return _("Se agotó el tiempo de espera");
        case ESTALE:
            return _("Manejador de fichero NFS caducado");
        case ECANCELED:
            return _("Operación cancelada");
        case EILSEQ:
            return _("Secuencia de bytes no válida o incompleta");
        case ENOMEDIUM:
            return _("No se encuentra el medio");
        case EREMOTEIO:
            return _("Error de entrada/salida remota");
        default:
            // Never the C library's text: in a language other than the
            // catalog's (the C locale's English when LC_MESSAGES is C), it
            // would be the one sentence of the message in another tongue.
            // The message gives the number ("(error N)").
            return _("Error del sistema");
    }
}

}  // namespace zelko
