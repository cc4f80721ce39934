// The record of a run, read back as the next run reads it: input that
// anybody could have written.

#include "fileio/RunRecord.h"

#include <gtest/gtest.h>

#include "support/Cases.h"

namespace zelko {
namespace {

RunRecord sample() {
    RunRecord record;
    record.runId = "k3j9x0a2m1qz";
    record.owner = 1000;
    record.folderDevice = 2049;
    record.folderInode = 131;
    record.setName = "vídeo 1.mkv";
    record.temporaries = {
        {1, FileIdentity{2049, 77}}, {2, std::nullopt}, {3, FileIdentity{2049, 79}}};
    record.newFiles = {{1, "vídeo 1.mkv.001", {2049, 77, 1000, 1000, 5, 6}}};
    record.older = {{"vídeo 1.mkv.002", {2049, 50, 1000, 900, 3, 4}, 3, {2049, 79, 1000, 0, 7, 8}}};
    record.swapping = true;
    record.done = true;
    return record;
}

TEST(RunRecordTest, WhatTheWriterWritesReadsBackTheSame) {
    const RunRecord record = sample();
    std::string problem;
    const auto read = parseRunRecord(record.text(), problem);
    ASSERT_TRUE(read) << problem;
    EXPECT_EQ(*read, record);
    EXPECT_EQ(read->hiddenName(3), ".zelko-k3j9x0a2m1qz-3");
    // Killed before the swap: the lines written so far are a record too.
    RunRecord staging = record;
    staging.newFiles.clear();
    staging.older.clear();
    staging.swapping = staging.done = false;
    EXPECT_TRUE(parseRunRecord(staging.text(), problem)) << problem;
}

// A line of the sample (the first that starts so) written otherwise.
struct Corruption : test::Labelled {
    std::string line;
    std::string becomes;
};

class RunRecordCorrupted : public ::testing::TestWithParam<Corruption> {};

// Anything but what the writer makes, in its order, is no record: a name
// with "/" or NUL, "." or "..", an unknown line, a line out of place, a
// number that is no number, a hidden name that is no number of the run's.
TEST_P(RunRecordCorrupted, IsRefusedWithAReason) {
    const Corruption& c = GetParam();
    std::string text = "\n" + sample().text();
    const std::size_t at = text.find("\n" + c.line);
    ASSERT_NE(at, std::string::npos) << c.line;
    const std::size_t end = text.find('\n', at + 1);
    text.replace(at + 1, end - at - 1, c.becomes);
    text.erase(0, 1);
    std::string problem;
    EXPECT_FALSE(parseRunRecord(text, problem)) << text;
    EXPECT_FALSE(problem.empty());
}

constexpr const char* kStamp = " 2049 77 1000 1000 5 6";

INSTANTIATE_TEST_SUITE_P(
    Lines, RunRecordCorrupted,
    ::testing::Values(
        Corruption{"OldVersion", "zelko-run", "zelko-run 1 7a"},
        Corruption{"ShortRunId", "zelko-run", "zelko-run 2 k3j9 1000 2049 131 7a"},
        Corruption{"RunIdWithDots", "zelko-run", "zelko-run 2 k3j9x0a2m1.. 1000 2049 131 7a"},
        Corruption{"SetNameWithASlash", "zelko-run", "zelko-run 2 k3j9x0a2m1qz 1000 2049 131 2f"},
        Corruption{"NameWithASlash", "n ", std::string("n 1 612f62") + kStamp},
        Corruption{"NameWithANul", "n ", std::string("n 1 6100") + kStamp},
        Corruption{"DotDot", "n ", std::string("n 1 2e2e") + kStamp},
        Corruption{"Dot", "n ", std::string("n 1 2e") + kStamp},
        Corruption{"UpperCaseHex", "n ", std::string("n 1 4A") + kStamp},
        Corruption{"HiddenNameNotANumber", "n ", std::string("n .zelko-x 61") + kStamp},
        Corruption{"NegativeNumber", "t 2", "t -2"}, Corruption{"LeadingZero", "t 2", "t 02"},
        Corruption{"UnknownLine", "t 2", "x 696d706f7274616e742e747874"},
        Corruption{"ExtraField", "t 2", "t 2 3"},
        Corruption{"CreatedNeverAnnounced", "c 1", "c 9 2049 77"},
        Corruption{"StampTooShort", "n ", "n 1 61 2049 77 1000"},
        Corruption{"DoneBeforeSwap", "s", "d"}, Corruption{"LineAfterDone", "d", "d\nt 4"},
        Corruption{"NoEndOfLine", "d", "d\nd"}),
    test::byLabel);

}  // namespace
}  // namespace zelko
