#include "fileio/Folder.h"

#include <gtest/gtest.h>

#include <string>

#include "fileio/PathParts.h"
#include "support/Cases.h"

namespace zelko {
namespace {

// A folder made from a path (`named`) or from a file's path (`of`): the
// bytes names are appended to, and a file in it.
struct FolderCase : test::Labelled {
    const char* named;
    const char* of;
    const char* path;
    const char* name;
    const char* file;
};

class FolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FolderTest, KeepsTheBytesOfTheFoldersPath) {
    const FolderCase& c = GetParam();
    for (const Folder& folder : {Folder(c.named), Folder::of(c.of)}) {
        EXPECT_EQ(folder.path(), c.path);
        EXPECT_EQ(folder.file(c.name), c.file);
        EXPECT_EQ(folder / c.name, c.file);
        EXPECT_EQ(folder.isWorking(), std::string(c.path).empty());
    }
    // A file's path taken apart and joined again is the same path.
    EXPECT_EQ(Folder::of(c.of) / namePart(c.of), c.of);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FolderTest,
    ::testing::Values(
        FolderCase{{"Plain"}, "/home/ana", "/home/ana/a.0", "/home/ana/", "a.1", "/home/ana/a.1"},
        FolderCase{{"Root"}, "/", "/a.bin", "/", "b.bin", "/b.bin"},
        FolderCase{{"Relative"}, "sub/dir", "sub/dir/a.bin", "sub/dir/", "b.bin", "sub/dir/b.bin"},
        // A path with no folder: the working folder's files are named by
        // their names alone.
        FolderCase{{"NoFolder"}, "", "a.bin", "", "b.bin", "b.bin"},
        // "." names the working folder too, but its files' paths start with
        // "./": another spelling, kept as given.
        FolderCase{{"Dot"}, ".", "./a.bin", "./", "b.bin", "./b.bin"},
        FolderCase{{"TrailingSeparators"}, "/tmp//", "/tmp//a.bin", "/tmp//", "b", "/tmp//b"},
        // ":" and "\\" are ordinary characters in Linux names.
        FolderCase{{"ColonAndBackslash"},
                   "/t/a:b\\c",
                   "/t/a:b\\c/d",
                   "/t/a:b\\c/",
                   "e:f\\g",
                   "/t/a:b\\c/e:f\\g"},
        FolderCase{{"NotUtf8"},
                   "/t/caf\xe9",
                   "/t/caf\xe9/x\xff",
                   "/t/caf\xe9/",
                   "\xfe\xff.bin",
                   "/t/caf\xe9/\xfe\xff.bin"}),
    test::byLabel);

// The folder itself, where an empty path would name nothing: a system call
// takes ".", a message shows "./".
TEST(FolderTest, NamesTheWorkingFolderForSystemCallsAndMessages) {
    struct Row {
        Folder folder;
        const char* systemPath;
        const char* shown;
    };
    for (const Row& row :
         {Row{Folder(), ".", "./"}, Row{Folder("."), "./", "./"}, Row{Folder("/"), "/", "/"},
          Row{Folder("/t/caf\xe9"), "/t/caf\xe9/", "/t/caf\xe9/"}}) {
        EXPECT_STREQ(row.folder.systemPath(), row.systemPath) << row.folder.path();
        EXPECT_EQ(row.folder.shown(), row.shown) << row.folder.path();
    }
}

TEST(FolderTest, ComparesByBytes) {
    EXPECT_EQ(Folder(), Folder(""));
    EXPECT_EQ(Folder(), Folder::of("a.bin"));
    EXPECT_EQ(Folder("/tmp"), Folder::of("/tmp/a.bin"));
    EXPECT_NE(Folder(), Folder("."));
    EXPECT_NE(Folder("/tmp/"), Folder("/tmp//"));
    EXPECT_NE(Folder("/tmp/caf\xe9"), Folder("/tmp/caf\xc3\xa9"));
    // Ordered as their paths are, so that a folder can key a map.
    EXPECT_LT(Folder(), Folder("/"));
    EXPECT_LT(Folder("/a"), Folder("/b"));
    EXPECT_LT(Folder("/a"), Folder("/a/b"));
}

}  // namespace
}  // namespace zelko
