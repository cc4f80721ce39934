#include "fileio/IoError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>

#include "support/Cases.h"

namespace zelko {
namespace {

struct CodeCase : test::Labelled {
    int code;
    const char* reason;
};

// Every operation a message can start with; a copy names both files.
constexpr IoError::Op kOps[] = {IoError::Op::Open,    IoError::Op::Create,   IoError::Op::CreateIn,
                                IoError::Op::Size,    IoError::Op::Position, IoError::Op::Seek,
                                IoError::Op::Read,    IoError::Op::Write,    IoError::Op::Close,
                                IoError::Op::Sync,    IoError::Op::Remove,   IoError::Op::Rename,
                                IoError::Op::Replace, IoError::Op::Copy};

IoError errorFor(IoError::Op op, int code) {
    return op == IoError::Op::Copy ? IoError(op, code, "/a/origen", "/b/destino")
                                   : IoError(op, code, "/a/origen");
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class OwnCodes : public ::testing::TestWithParam<CodeCase> {};

// The layer's own codes are no system error numbers (and on Linux the same
// numbers are network errors): the message gives their description only.
TEST_P(OwnCodes, AreDescribedWithoutANumber) {
    const CodeCase& c = GetParam();
    EXPECT_TRUE(IoError::isOwnCode(c.code));
    EXPECT_EQ(IoError::reason(c.code), c.reason);
    for (IoError::Op op : kOps) {
        const std::string text = errorFor(op, c.code).what();
        EXPECT_TRUE(endsWith(text, std::string(": ") + c.reason)) << text;
        EXPECT_EQ(text.find("(error"), std::string::npos) << text;
        EXPECT_EQ(text.find(std::to_string(c.code)), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, OwnCodes,
    ::testing::Values(
        CodeCase{"ShortRead", IoError::kShortRead, "El fichero es más corto de lo esperado"},
        CodeCase{"ShortWrite", IoError::kShortWrite, "No se pudieron escribir todos los datos"},
        CodeCase{"Fifo", IoError::kNotRegularFifo,
                 "No es un fichero regular, sino una tubería con nombre (FIFO)"},
        CodeCase{"Device", IoError::kNotRegularDevice,
                 "No es un fichero regular, sino un dispositivo"},
        CodeCase{"Socket", IoError::kNotRegularSocket, "No es un fichero regular, sino un socket"},
        CodeCase{"AppendOnlyFolder", IoError::kAppendOnlyFolder,
                 "La carpeta solo admite añadir ficheros, no reemplazarlos ni borrarlos"}),
    test::byLabel);

class SystemCodes : public ::testing::TestWithParam<CodeCase> {};

// The system's own numbers stay in the message, after their description.
TEST_P(SystemCodes, KeepTheirNumber) {
    const CodeCase& c = GetParam();
    EXPECT_FALSE(IoError::isOwnCode(c.code));
    for (IoError::Op op : kOps) {
        const std::string text = errorFor(op, c.code).what();
        EXPECT_TRUE(endsWith(
            text, std::string(": ") + c.reason + " (error " + std::to_string(c.code) + ")"))
            << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, SystemCodes,
    ::testing::Values(CodeCase{"NoSuchFile", ENOENT, "No existe el fichero o la carpeta"},
                      CodeCase{"Denied", EACCES, "Permiso denegado"},
                      CodeCase{"DiskFull", ENOSPC, "No queda espacio en el dispositivo"},
                      CodeCase{"Folder", EISDIR, "Es una carpeta"},
                      // What opening a lock that is a socket gives.
                      CodeCase{"SocketOpened", ENXIO, "No existe el dispositivo o la dirección"}),
    test::byLabel);

// No reason is the C library's own text, which comes in the system's
// language (English under LC_MESSAGES=C), not the catalog's.
TEST(SystemReasons, AreNeverTheCLibrarysText) {
    const std::string previous = std::setlocale(LC_MESSAGES, nullptr);
    std::setlocale(LC_MESSAGES, "C");
    for (int code = 1; code < 134; ++code) {
        if (IoError::isOwnCode(code)) {
            continue;
        }
        EXPECT_NE(IoError::reason(code), std::strerror(code)) << code;
    }
    std::setlocale(LC_MESSAGES, previous.c_str());
}

}  // namespace
}  // namespace zelko
