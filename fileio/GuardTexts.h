#pragma once

#include <string>

#include "fileio/Catalog.h"

namespace zelko {

// Texts of the set guard and of the recovery of interrupted runs, shared by
// the split, the join, the window and the terminal.
namespace guard_texts {

inline std::string waiting(const std::string& folder) {
    return formatText(_("Esperando a que termine otra operación en la carpeta {1} ..."), {folder});
}

// What was done for an interrupted run.
inline std::string completed(const std::string& name, const std::string& folder) {
    return formatText(_("Se completó una división interrumpida de {1} en la carpeta {2}: las "
                        "partes nuevas tienen ya sus nombres"),
                      {name, folder});
}

inline std::string restored(const std::string& name, const std::string& folder) {
    return formatText(_("Se recuperó el juego anterior de {1} en la carpeta {2}, que una división "
                        "interrumpida había dejado apartado"),
                      {name, folder});
}

inline std::string temporariesRemoved(const std::string& name, const std::string& folder) {
    return formatText(_("Se borraron los ficheros temporales que dejó una operación interrumpida "
                        "con {1} en la carpeta {2}"),
                      {name, folder});
}

inline std::string olderCopiesRemoved(const std::string& name, const std::string& folder) {
    return formatText(
        _("Se borraron las copias anteriores que dejó una división de {1} en la carpeta {2}"),
        {name, folder});
}

inline std::string hiddenFileKept(const std::string& path, const std::string& reason) {
    return formatText(_("No se pudo borrar el fichero oculto {1} ({2}); se borrará en la próxima "
                        "operación con este juego en la carpeta"),
                      {path, reason});
}

// A file the interrupted run would have replaced or removed, that is no
// longer what the run left there.
inline std::string changedFileKept(const std::string& path) {
    return formatText(
        _("Se ha dejado {1} como está: no es el fichero que dejó ahí la operación interrumpida"),
        {path});
}

inline std::string olderStillAside(const std::string& final, const std::string& hidden) {
    return formatText(_("El contenido anterior de {1} sigue apartado en el fichero oculto {2}, "
                        "porque {1} tiene ahora otro fichero; se devolverá en la próxima "
                        "operación con este juego en la carpeta cuando el nombre esté libre"),
                      {final, hidden});
}

// What the next run will do, as a command that only reads tells it.
inline std::string willComplete(const std::string& name, const std::string& folder) {
    return formatText(_("Una división de {1} en la carpeta {2} se interrumpió con las partes "
                        "nuevas ya completas; al dividir o juntar de nuevo se completará"),
                      {name, folder});
}

inline std::string willUndo(const std::string& name, const std::string& folder) {
    return formatText(_("Una división de {1} en la carpeta {2} se interrumpió mientras cambiaba "
                        "las partes; al dividir o juntar de nuevo se deshará y volverá el juego "
                        "anterior"),
                      {name, folder});
}

inline std::string willRemoveOlder(const std::string& name, const std::string& folder) {
    return formatText(_("Una división de {1} en la carpeta {2} se interrumpió al final y dejó "
                        "copias ocultas del juego anterior; al dividir o juntar de nuevo se "
                        "borrarán"),
                      {name, folder});
}

inline std::string willRemoveTemporaries(const std::string& name, const std::string& folder) {
    return formatText(_("Una operación con {1} en la carpeta {2} se interrumpió y dejó ficheros "
                        "temporales; al dividir o juntar de nuevo se borrarán"),
                      {name, folder});
}

// A record of this user's in a folder that takes no change (a read-only
// mount): left, with the hidden files it names, while the set is read.
inline std::string recordLeftAsIs(const std::string& name, const std::string& folder,
                                  const std::string& reason, const std::string& path) {
    return formatText(_("Una operación con {1} en la carpeta {2} se interrumpió y dejó ficheros "
                        "ocultos que ahora no se pueden borrar, porque la carpeta no admite "
                        "cambios ({3}); su registro {4} se queda como está, y las partes se leen "
                        "igual"),
                      {name, folder, reason, path});
}

// A record that cannot be shown to be this user's, in this folder.
inline std::string recordNotTrusted(const std::string& path, const std::string& why) {
    return formatText(_("El fichero {1} parece el registro de una operación interrumpida, pero no "
                        "se puede comprobar que sea de una operación de Zelko de este usuario en "
                        "esta carpeta ({2}): no se ha tocado ningún fichero por él"),
                      {path, why});
}

}  // namespace guard_texts

}  // namespace zelko
