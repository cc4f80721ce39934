#pragma once

// Joins driven as the window drives them: a piece is selected into a
// program state, then a plan reads the set again from that piece, checks
// it against the selection and runs. The questions are answered as the
// test scripts them.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fileio/FileSystem.h"
#include "join/JoinEngine.h"
#include "join/JoinPlan.h"
#include "join/JoinSelection.h"
#include "state/ProgramState.h"

namespace zelko::test {

// Answers every question with `yes`, and remembers which were asked.
struct ScriptedAnswers : JoinQuestions {
    bool yes = true;
    std::optional<std::string> name;
    std::vector<JoinQuestion> asked;

    bool confirm(const JoinQuestion& question) override {
        asked.push_back(question);
        return yes;
    }
    std::optional<std::string> outputName() override { return name; }
};

struct JoinSetup {
    // Folder of the output, with its separator; empty: the pieces'.
    std::string outputDir;
    // The output's name (-o); empty: the set's.
    std::string outputName;
    bool deletePieces = false;
    bool skipChecksums = false;
    // The window's route (the selection shown) or the terminal's (none).
    bool shown = true;

    JoinSetup& into(std::string folder) {
        outputDir = std::move(folder);
        return *this;
    }
    JoinSetup& named(std::string name) {
        outputName = std::move(name);
        return *this;
    }
    JoinSetup& deleting() {
        deletePieces = true;
        return *this;
    }
    JoinSetup& unchecked(bool skip = true) {
        skipChecksums = skip;
        return *this;
    }
    JoinSetup& fromTerminal() {
        shown = false;
        return *this;
    }
};

// The plan for a piece, made as the window or the terminal makes it, with
// its output settled. Empty when a question was answered no.
inline std::optional<JoinPlan> planFor(const std::string& piece, const JoinSetup& setup,
                                       JoinQuestions& answers) {
    JoinParams params;
    params.chosenPiece = absolutePath(piece);
    params.deletePieces = setup.deletePieces;
    params.skipChecksums = setup.skipChecksums;
    params.outputName = setup.outputName;
    if (setup.shown) {
        ProgramState state;
        const SetKind kind = JoinSelection::read(params.chosenPiece, state);
        params.shown = JoinSelection::shown(state, kind);
        params.openMode = state.fileMode;
    }
    std::optional<JoinPlan> plan = JoinPlan::make(params, answers);
    if (plan && !setup.outputDir.empty()) {
        plan->setOutputFolder(setup.outputDir);
    }
    if (plan && !plan->settleOutput(answers)) {
        return std::nullopt;
    }
    return plan;
}

// Joins the set of a piece, saying yes to every question.
inline JoinResult join(const std::string& piece, const JoinSetup& setup = {},
                       const ProgressCallback& progress = {}) {
    ScriptedAnswers answers;
    std::optional<JoinPlan> plan = planFor(piece, setup, answers);
    if (!plan) {
        ADD_FAILURE() << "no plan for " << piece;
        return {};
    }
    return JoinEngine().run(*plan, progress);
}

}  // namespace zelko::test
