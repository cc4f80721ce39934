#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zelko {

// Names as a disk that ignores letter case compares them: FAT and exFAT
// media, and the Windows tools that copy pieces, leave a set's names in
// mixed case (VIDEO.MP4.001, video.mp4.002), and on such a disk they are
// one name. Unicode simple case folding (ICU); a name that is no UTF-8 is
// folded in its ASCII letters only.
std::string foldCase(std::string_view name);

// The names of a folder grouped by their folded form, each group in name
// order: a name of a set and every spelling of it the folder holds.
class CaseFamily {
public:
    explicit CaseFamily(const std::vector<std::string>& names);

    // Every name of the folder that is `name` in any letter case.
    const std::vector<std::string>& spellings(const std::string& name) const;

private:
    std::map<std::string, std::vector<std::string>> byFold_;
    std::vector<std::string> none_;
};

}  // namespace zelko
