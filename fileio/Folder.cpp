#include "fileio/Folder.h"

#include "fileio/PathParts.h"

namespace zelko {

Folder::Folder(std::string_view path) : path_(withTrailingSeparator(path)) {}

Folder Folder::of(std::string_view filePath) {
    // A directory part already ends in its separator: taken as it is.
    Folder folder;
    folder.path_ = directoryPart(filePath);
    return folder;
}

std::string Folder::file(std::string_view name) const {
    std::string path;
    path.reserve(path_.size() + name.size());
    path += path_;
    path += name;
    return path;
}

const char* Folder::systemPath() const {
    return path_.empty() ? "." : path_.c_str();
}

std::string Folder::shown() const {
    return path_.empty() ? std::string("./") : path_;
}

}  // namespace zelko
