#pragma once

#include <string>

namespace zelko {

// Texts of the set guard and of the recovery of interrupted runs, shared by
// the split, the join, the window and the terminal.
namespace guard_texts {

inline std::string waiting(const std::string& folder) {
    return "Esperando a que termine otra operación en la carpeta " + folder + " ...";
}

// What was done for an interrupted run.
inline std::string completed(const std::string& name, const std::string& folder) {
    return "Se completó una división interrumpida de " + name + " en la carpeta " + folder +
           ": las partes nuevas tienen ya sus nombres";
}

inline std::string restored(const std::string& name, const std::string& folder) {
    return "Se recuperó el juego anterior de " + name + " en la carpeta " + folder +
           ", que una división interrumpida había dejado apartado";
}

inline std::string temporariesRemoved(const std::string& name, const std::string& folder) {
    return "Se borraron los ficheros temporales que dejó una operación interrumpida con " + name +
           " en la carpeta " + folder;
}

inline std::string olderCopiesRemoved(const std::string& name, const std::string& folder) {
    return "Se borraron las copias anteriores que dejó una división de " + name +
           " en la carpeta " + folder;
}

inline std::string hiddenFileKept(const std::string& path, const std::string& reason) {
    return "No se pudo borrar el fichero oculto " + path + " (" + reason +
           "); se borrará en la próxima operación con este juego en la carpeta";
}

// A file the interrupted run would have replaced or removed, that is no
// longer what the run left there.
inline std::string changedFileKept(const std::string& path) {
    return "Se ha dejado " + path +
           " como está: no es el fichero que dejó ahí la operación interrumpida";
}

inline std::string olderStillAside(const std::string& final, const std::string& hidden) {
    return "El contenido anterior de " + final + " sigue apartado en el fichero oculto " + hidden +
           ", porque " + final +
           " tiene ahora otro fichero; se devolverá en la próxima operación con este juego en la "
           "carpeta cuando el nombre esté libre";
}

// What the next run will do, as a command that only reads tells it.
inline std::string willComplete(const std::string& name, const std::string& folder) {
    return "Una división de " + name + " en la carpeta " + folder +
           " se interrumpió con las partes nuevas ya completas; al dividir o juntar de nuevo se "
           "completará";
}

inline std::string willUndo(const std::string& name, const std::string& folder) {
    return "Una división de " + name + " en la carpeta " + folder +
           " se interrumpió mientras cambiaba las partes; al dividir o juntar de nuevo se "
           "deshará y volverá el juego anterior";
}

inline std::string willRemoveOlder(const std::string& name, const std::string& folder) {
    return "Una división de " + name + " en la carpeta " + folder +
           " se interrumpió al final y dejó copias ocultas del juego anterior; al dividir o "
           "juntar de nuevo se borrarán";
}

inline std::string willRemoveTemporaries(const std::string& name, const std::string& folder) {
    return "Una operación con " + name + " en la carpeta " + folder +
           " se interrumpió y dejó ficheros temporales; al dividir o juntar de nuevo se borrarán";
}

// A record that cannot be shown to be this user's, in this folder.
inline std::string recordNotTrusted(const std::string& path, const std::string& why) {
    return "El fichero " + path +
           " parece el registro de una operación interrumpida, pero no se puede comprobar que "
           "sea de una operación de Zelko de este usuario en esta carpeta (" +
           why + "): no se ha tocado ningún fichero por él";
}

}  // namespace guard_texts

}  // namespace zelko
