// libFuzzer target: the reader of run records, which the next run reads as
// input anybody could have written.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fileio/RunRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const auto record = zelko::parseRunRecord(text, problem);
    if (!record) {
        if (problem.empty()) {
            std::abort();
        }
        return 0;
    }
    // What the reader took, the writer writes, and it reads back the same.
    std::string again;
    const auto reread = zelko::parseRunRecord(record->text(), again);
    if (!reread || !(*reread == *record) || !zelko::RunRecord::isRunId(record->runId)) {
        std::abort();
    }
    for (const auto& file : record->newFiles) {
        if (file.final.empty() || file.final.find('/') != std::string::npos) {
            std::abort();
        }
    }
    return 0;
}
