#pragma once

#include <stdexcept>
#include <string>

namespace zelko {

// A failed file operation. Carries the system's error number (or one of the
// layer's own: kShortRead, kShortWrite), the path involved and a Spanish text
// that quotes both.
class IoError : public std::runtime_error {
public:
    enum class Op { Open, Create, Size, Position, Seek, Read, Write, Close, Sync, Remove, Rename };

    static constexpr int kShortRead = 100;
    static constexpr int kShortWrite = 101;

    IoError(Op op, int code, std::string path);

    Op op() const { return op_; }
    int code() const { return code_; }
    const std::string& path() const { return path_; }

    // Spanish description of an error number, as the system would give it.
    static std::string reason(int code);

private:
    Op op_;
    int code_;
    std::string path_;
};

}  // namespace zelko
