#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace zelko {

// A folder, as the core names the files in it. It keeps the folder's bytes
// the way a directory part has them (fileio/PathParts.h): empty for the
// working folder (a path with no folder part), else ending in a separator.
// A file's path is then those bytes followed by the name's, with nothing
// added and nothing tidied: "a//" stays "a//", and bytes that are no UTF-8
// stay as the file system gave them, so a path made here names the file the
// user chose and shows as the messages have always shown it.
class Folder {
public:
    // The working folder.
    Folder() = default;
    // The folder `path` names; a separator is added when it ends in none.
    explicit Folder(std::string_view path);
    // The folder a file's path is in: everything up to its last separator.
    static Folder of(std::string_view filePath);

    // The path of the file `name` in this folder. The name is appended as
    // it is: the working folder's files are named by their names alone.
    std::string file(std::string_view name) const;
    friend std::string operator/(const Folder& folder, std::string_view name) {
        return folder.file(name);
    }

    // The bytes a name is appended to: empty for the working folder, else
    // ending in a separator, as a folder kept as a string
    // (SetDescription::folder) holds it.
    const std::string& path() const { return path_; }
    // The name a system call takes for the folder itself (stat, open,
    // opendir), which an empty path is not: "." for the working folder.
    const char* systemPath() const;
    // The folder as a message names it: "./" for the working folder, which
    // an empty name would leave out of the sentence.
    std::string shown() const;
    bool isWorking() const { return path_.empty(); }

    // By bytes, as the paths made from them compare: two spellings of one
    // folder ("a/" and "a//") differ, as their files' paths do.
    bool operator==(const Folder&) const = default;
    std::strong_ordering operator<=>(const Folder&) const = default;

private:
    std::string path_;
};

}  // namespace zelko
