#pragma once

namespace zelko {

// Access asked for when an existing file is opened (the classic file-mode
// values: 0 read-only, 1 write-only, 2 read/write).
enum class OpenMode { ReadOnly = 0, WriteOnly = 1, ReadWrite = 2 };

}  // namespace zelko
