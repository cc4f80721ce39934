#include "fileio/PathParts.h"

#include <gtest/gtest.h>

namespace zelko {
namespace {

struct PathCase {
    const char* path;
    const char* directory;
    const char* name;
    const char* extension;
};

// Names each case after its path (the default would print its pointers,
// a different test name on every build).
std::ostream& operator<<(std::ostream& out, const PathCase& c) {
    return out << c.path;
}

class PathPartsTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathPartsTest, SplitsByTheHostsRules) {
    const PathCase& c = GetParam();
    EXPECT_EQ(directoryPart(c.path), c.directory);
    EXPECT_EQ(namePart(c.path), c.name);
    EXPECT_EQ(extensionPart(c.path), c.extension);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathPartsTest,
    ::testing::Values(PathCase{"/home/ana/datos.zip.0", "/home/ana/", "datos.zip.0", ".0"},
                      PathCase{"/home/ana/DATOS.ZIP.00", "/home/ana/", "DATOS.ZIP.00", ".00"},
                      PathCase{"win.exe001-2", "", "win.exe001-2", ".exe001-2"},
                      PathCase{"/", "/", "", ""},
                      PathCase{"/tmp/sin_extension", "/tmp/", "sin_extension", ""},
                      // A dot in a folder name is not the file's extension.
                      PathCase{"/tmp/v1.5/leeme", "/tmp/v1.5/", "leeme", ""},
                      // ":" and "\\" are ordinary characters in Linux names.
                      PathCase{"/tmp/a:b\\c.txt", "/tmp/", "a:b\\c.txt", ".txt"},
                      PathCase{"/tmp/.oculto", "/tmp/", ".oculto", ".oculto"}));

TEST(PathPartsTest, TrailingSeparatorIsAddedOnce) {
    EXPECT_EQ(withTrailingSeparator("/home/ana"), "/home/ana/");
    EXPECT_EQ(withTrailingSeparator("/home/ana/"), "/home/ana/");
    EXPECT_EQ(withTrailingSeparator("/"), "/");
    EXPECT_EQ(withTrailingSeparator(""), "");
}

}  // namespace
}  // namespace zelko
