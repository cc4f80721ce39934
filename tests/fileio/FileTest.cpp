#include "fileio/File.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "fileio/FileSystem.h"
#include "fileio/IoError.h"
#include "support/Descriptors.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::TempDir;

// Runs an operation that must fail and returns its error.
template <typename Operation>
IoError failureOf(Operation operation) {
    try {
        operation();
    } catch (const IoError& error) {
        return error;
    }
    ADD_FAILURE() << "the operation did not fail";
    return IoError(IoError::Op::Open, 0, "");
}

TEST(FileTest, MissingFileGivesTheSystemsReasonAndThePath) {
    TempDir dir;
    const std::string path = dir.file("datos.zip.2");
    IoError error = failureOf([&] { File::openExisting(path, OpenMode::ReadOnly); });
    EXPECT_EQ(error.code(), ENOENT);
    EXPECT_EQ(error.path(), path);
    EXPECT_STREQ(error.what(), ("No se puede abrir el fichero " + path +
                                ": No existe el fichero o la carpeta (error 2)")
                                   .c_str());
}

TEST(FileTest, ADirectoryIsNotAFileToOpen) {
    TempDir dir;
    IoError error = failureOf([&] { File::openExisting(dir.path(), OpenMode::ReadOnly); });
    EXPECT_EQ(error.code(), EISDIR);
}

TEST(FileTest, ReadingPastTheEndIsAShortRead) {
    TempDir dir;
    test::writeBytes(dir.file("corto"), test::patternBytes(10));
    File file = File::openExisting(dir.file("corto"), OpenMode::ReadOnly);
    char buffer[20];
    file.readExact(buffer, 4);
    EXPECT_EQ(file.position(), 4);
    IoError error = failureOf([&] { file.readExact(buffer, 7); });
    EXPECT_EQ(error.code(), IoError::kShortRead);
    EXPECT_NE(std::string(error.what()).find(": El fichero es más corto de lo esperado"),
              std::string::npos)
        << error.what();
    EXPECT_EQ(std::string(error.what()).find("(error"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find(dir.file("corto")), std::string::npos);
    error = failureOf([&] { file.readExactAt(buffer, 11, 0); });
    EXPECT_EQ(error.code(), IoError::kShortRead);
}

TEST(FileTest, AFullDiskFailsTheWriteWithNoSpace) {
    File full = File::create("/dev/full");
    char data[4096] = {};
    IoError error = failureOf([&] { full.writeExact(data, sizeof data); });
    EXPECT_EQ(error.code(), ENOSPC);
    EXPECT_EQ(error.path(), "/dev/full");
    EXPECT_NE(std::string(error.what()).find("No queda espacio en el dispositivo"),
              std::string::npos);
}

TEST(FileTest, ReadOnlyModeRefusesWrites) {
    TempDir dir;
    test::writeBytes(dir.file("a"), test::patternBytes(8));
    File file = File::openExisting(dir.file("a"), OpenMode::ReadOnly);
    char data[4] = {};
    EXPECT_EQ(failureOf([&] { file.writeExact(data, 4); }).code(), EBADF);
}

TEST(FileTest, CreateTruncatesAndCreateExclusiveNeverGoesThroughALink) {
    TempDir dir;
    const std::string path = dir.file("pieza");
    test::writeBytes(path, test::patternBytes(100));
    {
        File file = File::create(path);
        EXPECT_EQ(file.size(), 0);
    }
    test::writeBytes(dir.file("original"), test::patternBytes(50));
    std::filesystem::create_symlink(dir.file("original"), dir.file("enlace"));
    std::filesystem::create_symlink(dir.file("nada"), dir.file("colgante"));
    for (const char* name : {"enlace", "colgante", "pieza"}) {
        EXPECT_EQ(failureOf([&] { File::createExclusive(dir.file(name)); }).code(), EEXIST) << name;
    }
    EXPECT_EQ(test::readBytes(dir.file("original")), test::patternBytes(50));
    EXPECT_FALSE(std::filesystem::exists(dir.file("nada")));
}

TEST(FileTest, CreatingWhereADirectoryStandsFails) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("carpeta"));
    EXPECT_EQ(failureOf([&] { File::create(dir.file("carpeta")); }).code(), EISDIR);
    EXPECT_EQ(failureOf([&] { File::createExclusive(dir.file("carpeta")); }).code(), EEXIST);
    EXPECT_TRUE(directoryExists(dir.file("carpeta")));
}

TEST(FileTest, ATemporaryThatCannotBeCreatedNamesItsFolder) {
    TempDir dir;
    const std::string folder = dir.file("no-existe/");
    IoError error = failureOf([&] { File::createTemporaryIn(Folder(folder)); });
    EXPECT_EQ(error.code(), ENOENT);
    EXPECT_EQ(error.path(), folder);
    EXPECT_EQ(std::string(error.what()).find(".zelko-"), std::string::npos) << error.what();
    EXPECT_NE(
        std::string(error.what()).find("No se puede crear un fichero en la carpeta " + folder),
        std::string::npos)
        << error.what();
}

struct NotRegularCase {
    const char* label;
    int code;
    const char* reasonPart;
};

std::ostream& operator<<(std::ostream& out, const NotRegularCase& c) {
    return out << c.label;
}

class FileNotRegular : public ::testing::TestWithParam<NotRegularCase> {};

// Nothing but a regular file opens, and nothing blocks on the way: a FIFO
// with no writer would hold a plain open forever.
TEST_P(FileNotRegular, IsRefusedWithoutWaiting) {
    const NotRegularCase& c = GetParam();
    TempDir dir;
    std::string path = dir.file(c.label);
    int listener = -1;
    if (c.code == IoError::kNotRegularFifo) {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else if (c.code == IoError::kNotRegularSocket) {
        listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    } else if (c.code == IoError::kNotRegularDevice) {
        path = "/dev/zero";
    } else {
        std::filesystem::create_directory(path);
    }
    for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::WriteOnly, OpenMode::ReadWrite}) {
        IoError error = failureOf([&] { File::openExisting(path, mode); });
        EXPECT_EQ(error.code(), c.code) << static_cast<int>(mode);
        EXPECT_EQ(error.path(), path);
        EXPECT_NE(std::string(error.what()).find(c.reasonPart), std::string::npos) << error.what();
    }
    if (listener >= 0) {
        ::close(listener);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FileNotRegular,
    ::testing::Values(NotRegularCase{"fifo", IoError::kNotRegularFifo, "tubería con nombre"},
                      NotRegularCase{"socket", IoError::kNotRegularSocket, "sino un socket"},
                      NotRegularCase{"device", IoError::kNotRegularDevice, "sino un dispositivo"},
                      NotRegularCase{"folder", EISDIR, "Es una carpeta"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(FileTest, MovingTheHandleKeepsOneOwner) {
    TempDir dir;
    const int before = test::openDescriptorCount();
    {
        File a = File::create(dir.file("x"));
        File b = std::move(a);
        EXPECT_FALSE(a.isOpen());
        EXPECT_TRUE(b.isOpen());
        a = std::move(b);
        EXPECT_TRUE(a.isOpen());
        EXPECT_EQ(test::openDescriptorCount(), before + 1);
    }
    EXPECT_EQ(test::openDescriptorCount(), before);
}

TEST(FileSystemTest, ExistsIsForFilesOnly) {
    TempDir dir;
    test::writeBytes(dir.file("f"), {});
    EXPECT_TRUE(fileExists(dir.file("f")));
    EXPECT_FALSE(fileExists(dir.path()));
    EXPECT_FALSE(fileExists(dir.file("nada")));
    EXPECT_TRUE(removeFile(dir.file("f")));
    EXPECT_FALSE(removeFile(dir.file("f")));
    EXPECT_EQ(createDirectory(dir.file("nueva")), 0);
    EXPECT_EQ(createDirectory(dir.file("nueva")), EEXIST);
}

}  // namespace
}  // namespace zelko
