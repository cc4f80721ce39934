// The crash model on the smallest trace that shows it: a new file written
// and renamed over an older one, as every program that replaces a file
// does, with and without the flush of its data before the rename.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "support/Cases.h"
#include "support/CrashStates.h"

namespace zelko::test {
namespace {

using Names = std::map<std::string, std::string>;

Names namesOf(const CrashState& state) {
    Names names;
    for (const auto& [name, file] : state.names) {
        names[name] = state.files.at(file).bytes;
    }
    return names;
}

DiskOp change(DiskOp::Kind kind, std::string name = {}, std::string to = {}) {
    DiskOp op;
    op.kind = kind;
    op.call = "test";
    op.name = std::move(name);
    op.to = std::move(to);
    op.file = 1;
    return op;
}

const std::string kNew(1000, 'n');

struct ModelCase : Labelled {
    bool flushed;
    std::vector<Names> found;
    std::vector<Names> neverFound;
    // The states a cut after the last operation leaves (after the result).
    std::vector<Names> afterResult;
};

class CrashModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P(CrashModel, MakesTheStatesAFileSystemMayLeave) {
    const ModelCase& c = GetParam();
    Trace trace;
    trace.names["old"] = 0;
    trace.files[0] = TracedFile{"OLD", 0644};
    trace.ops.push_back(change(DiskOp::Kind::Create, "a"));
    DiskOp write = change(DiskOp::Kind::Write);
    write.bytes = kNew;
    trace.ops.push_back(write);
    if (c.flushed) {
        trace.ops.push_back(change(DiskOp::Kind::FileSync));
    }
    trace.ops.push_back(change(DiskOp::Kind::Rename, "a", "old"));
    trace.ops.push_back(change(DiskOp::Kind::FolderSync));

    const CrashExploration states = exploreCrashStates(trace, 100);
    std::vector<Names> made;
    for (const auto& state : states.states) {
        made.push_back(namesOf(state));
    }
    auto has = [&](const Names& names) {
        return std::find(made.begin(), made.end(), names) != made.end();
    };
    for (const auto& names : c.found) {
        EXPECT_TRUE(has(names)) << names.size() << " names; " << states.summary();
    }
    for (const auto& names : c.neverFound) {
        EXPECT_FALSE(has(names)) << names.size() << " names; " << states.summary();
    }
    // Marked even when an earlier point made the same state first.
    std::vector<Names> atEnd;
    for (const auto& state : states.states) {
        if (state.afterResult) {
            atEnd.push_back(namesOf(state));
        }
    }
    std::vector<Names> expected = c.afterResult;
    std::sort(atEnd.begin(), atEnd.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(atEnd, expected) << states.summary();
}

INSTANTIATE_TEST_SUITE_P(
    Renames, CrashModel,
    ::testing::Values(
        // Each step of the rename on its own (the older entry gone, then
        // the file with no name at all), the older file whole until then,
        // and never the older name without the new bytes.
        ModelCase{
            "Flushed",
            true,
            {{{"old", "OLD"}}, {{"old", "OLD"}, {"a", kNew}}, {{"a", kNew}}, {}, {{"old", kNew}}},
            {{{"old", ""}}, {{"old", kNew.substr(0, 512)}}},
            {{{"old", kNew}}}},
        // The rename on disk before the data: the older file's name with
        // nothing, or with the first sector only.
        ModelCase{"NotFlushed",
                  false,
                  {{{"old", ""}}, {{"old", kNew.substr(0, 512)}}, {{"old", kNew}}},
                  {},
                  // The names are on disk, the data need not be.
                  {{{"old", ""}}, {{"old", kNew.substr(0, 512)}}, {{"old", kNew}}}}),
    byLabel);

}  // namespace
}  // namespace zelko::test
