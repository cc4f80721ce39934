#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "fileio/File.h"

namespace zelko {

// Texts of the guard, shared by the split, the join and the terminal.
namespace guard_texts {

inline std::string waiting(const std::string& folder) {
    return "Esperando a que termine otra operación en la carpeta " + folder + " ...";
}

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

}  // namespace guard_texts

// One run at a time for the files of one set in one folder, and a record of
// what the run is about to do there, so that the next run can finish or
// undo what a run that was killed left behind.
//
// The lock is a flock on a hidden file of the folder named after the set
// (`.zelko-lock-` and a hash of the set's name); the record is another one
// (`.zelko-run-` and the same hash). Every hidden file the run creates is
// named in the record before it exists; before the first older file is
// moved aside, the whole swap (which file goes where) is written there and
// flushed to disk. A run that takes the lock and finds a record knows that
// its owner is gone: it completes the swap when every new file is still
// there (they all were complete before it began), or puts the older files
// back, and removes every hidden file named there.
class SetGuard {
public:
    // Waits while another run holds the set, calling `waiting` about every
    // 100 ms (it may throw, as a progress callback does, to stop); then
    // finishes or undoes what an interrupted run left. `folder` ends with
    // its separator (empty: the working folder); `name` is the set's name
    // (a split's stem, a join's output name). Throws IoError when the
    // folder takes no new file.
    SetGuard(std::string folder, const std::string& name,
             const std::function<void()>& waiting = {});
    ~SetGuard();
    SetGuard(const SetGuard&) = delete;
    SetGuard& operator=(const SetGuard&) = delete;

    // What was found and done for an interrupted run: one Spanish sentence,
    // empty when there was nothing.
    const std::string& recovered() const { return recovered_; }

    // A new hidden file in the folder, named in the record before it exists
    // (as File::createTemporaryIn). Removed when the guard goes unless it
    // has taken another name by then.
    File createTemporary(const std::string& shownAs = {});

    // The swap of a staged set: the older files with the final names go to
    // hidden names reserved for them (empty files of this run's own), the
    // new files take the final names. Written and flushed before anything
    // moves. Paths are inside the folder.
    struct NewFile {
        std::string temporary;
        std::string final;
    };
    struct OlderFile {
        std::string final;
        std::string aside;
    };
    void beginSwap(const std::vector<NewFile>& newFiles, const std::vector<OlderFile>& older);
    // Every new file has its name: what is left is removing the older ones.
    void swapDone();
    // The swap failed and every name is back as it was.
    void swapUndone();

    // Removes every hidden file of the record that is still there, then the
    // record; returns a sentence for each hidden file that could not be
    // removed (the record then stays, for the next run to finish). While a
    // swap is under way nothing is removed. Called by the destructor.
    std::vector<std::string> finish();

    // What a reader of the set does before it looks (zelko-cli info, the
    // join panel's selection): when a run killed in the folder left its
    // record (or its lock file), a guard is taken at once to finish or undo
    // it, and its sentence returned; with neither, nothing is written and it
    // returns empty.
    static std::string recoverInterrupted(const std::string& folder, const std::string& name);

    // The hidden names, for tests and for the readers that skip them.
    static std::string lockName(const std::string& name);
    static std::string recordName(const std::string& name);

private:
    enum class Stage { Staging, Swapping, Done, Undone };
    void announce(const std::string& path);
    void append(const std::string& text);

    std::string folder_;
    std::string name_;
    int lockFd_ = -1;
    std::string lockPath_;
    std::string recordPath_;
    File record_;
    std::mutex mutex_;
    std::vector<std::string> announced_;
    Stage stage_ = Stage::Staging;
    bool finished_ = false;
    std::string recovered_;
};

}  // namespace zelko
