/*
 * Works out the states in which a crash could leave a folder, given a recorded trace of disk
 * operations. The explorer replays the trace and stops after each operation. At each stop it makes
 * the state of a plain kill, the states built on what had been flushed, and those where one
 * unflushed change is missing. Model does the replaying, in whole operations or in the single
 * steps of a rename. All states pass through one method that drops repeats, keeps the counts by
 * rule and respects the upper bound.
 */
#include "support/CrashStates.h"

#include <set>
#include <unordered_map>

namespace zelko::test {
namespace {

using Kind = DiskOp::Kind;

// The unit in which a long write is cut, measured from the start of the file.
constexpr std::int64_t kSector = 512;

// A folder and its files as a sequence of changes leaves them.
struct Model {
    // Maps a name to a file number, or to kFolderEntry for a folder. Two names with the same
    // number are links to one file.
    std::map<std::string, int> names;
    // Keyed by number and not by name, so contents outlive an unlink and follow a rename without
    // being copied.
    std::map<int, CrashFile> files;

    static Model start(const Trace& trace) {
        Model model;
        model.names = trace.names;
        for (const auto& folder : trace.folders) {
            model.names[folder] = CrashState::kFolderEntry;
        }
        for (const auto& [file, traced] : trace.files) {
            model.files[file] = CrashFile{traced.bytes, traced.mode};
        }
        return model;
    }

    bool has(const std::string& name) const { return names.count(name) != 0; }

    // Whether the change could be made here (the names it needs are there,
    // those it makes are free).
    bool canApply(const DiskOp& op) const {
        switch (op.kind) {
            case Kind::Create:
                // A file created without a name clashes with nothing; a later Link can name it.
                return op.name.empty() || !has(op.name);
            case Kind::Link:
            case Kind::Mkdir:
                return !has(op.name);
            case Kind::Rename:
                // Without noReplace an existing target is no obstacle, as the rename takes its
                // place.
                return has(op.name) && !(op.noReplace && has(op.to));
            case Kind::Unlink:
                return has(op.name);
            default:
                return true;
        }
    }

    void applyData(const DiskOp& op) {
        CrashFile& file = files[op.file];
        if (op.kind == Kind::Write) {
            const auto end = static_cast<std::size_t>(op.offset) + op.bytes.size();
            // Must grow before replace(), which throws when the offset lies past the end. Writing
            // 3 bytes at offset 5 of a 2-byte file makes it 8 bytes long, with zeros at 2 to 4.
            if (file.bytes.size() < end) {
                file.bytes.resize(end, '\0');
            }
            file.bytes.replace(static_cast<std::size_t>(op.offset), op.bytes.size(), op.bytes);
        } else if (op.kind == Kind::Truncate) {
            // Here the offset is the new length; a longer one pads the file with zeros.
            file.bytes.resize(static_cast<std::size_t>(op.offset), '\0');
        } else if (op.kind == Kind::Chmod) {
            file.mode = op.mode;
        }
    }

    // One step of a change of names; a rename has three.
    static int steps(const DiskOp& op) { return op.kind == Kind::Rename ? 3 : 1; }
    // Renaming a (file 7) over b goes: step 0 removes b, step 1 removes a and parks 7 in moving_,
    // step 2 gives b the number 7. A stop after step 1 thus shows neither name. The other kinds do
    // all their work at once and ignore the step.
    void applyStep(const DiskOp& op, int step) {
        switch (op.kind) {
            case Kind::Create:
                // emplace leaves a file that is already known as it is. durable() needs this: it
                // replays a Create over data that may have been flushed since, and an assignment
                // would empty it.
                files.emplace(op.file, CrashFile{std::string(), op.mode});
                if (!op.name.empty()) {
                    names[op.name] = op.file;
                }
                break;
            case Kind::Link:
                names[op.name] = op.file;
                break;
            case Kind::Mkdir:
                names[op.name] = CrashState::kFolderEntry;
                break;
            case Kind::Unlink:
                names.erase(op.name);
                break;
            case Kind::Rename: {
                const auto from = names.find(op.name);
                // The fallback is never stored, because step 1 uses this number only when the
                // source was found.
                const int file = from == names.end() ? CrashState::kFolderEntry : from->second;
                if (step == 0) {
                    names.erase(op.to);
                } else if (step == 1 && from != names.end()) {
                    moving_[op.to] = file;
                    names.erase(op.name);
                } else {
                    // Step 1 also lands here when the source is missing. Nothing is parked then,
                    // so no name is made.
                    if (moving_.count(op.to) != 0) {
                        names[op.to] = moving_[op.to];
                    }
                    moving_.erase(op.to);
                }
                break;
            }
            default:
                break;
        }
    }
    void apply(const DiskOp& op) {
        if (op.changesData()) {
            applyData(op);
        } else if (op.kind == Kind::Create && op.name.empty()) {
            applyStep(op, 0);
        } else if (op.changesNames()) {
            for (int step = 0; step < steps(op); ++step) {
                applyStep(op, step);
            }
        }
    }

    // Copies just the files that have a name; contents without one cannot be seen after a crash. A
    // name whose file is unknown gets an empty file, so key() finds an entry for it.
    CrashState state(std::string how) const {
        CrashState made;
        made.names = names;
        for (const auto& [name, file] : names) {
            if (file != CrashState::kFolderEntry) {
                const auto found = files.find(file);
                made.files[file] = found == files.end() ? CrashFile{} : found->second;
            }
        }
        made.how = std::move(how);
        return made;
    }

private:
    // A file between the second and third steps of its rename: no name.
    std::map<std::string, int> moving_;
};

// The names a change touches, by which leaveOut() tells what depends on it. A rename touches both
// its names.
std::vector<std::string> namesOf(const DiskOp& op) {
    if (op.kind == Kind::Rename) {
        return {op.name, op.to};
    }
    return op.changesNames() ? std::vector<std::string>{op.name} : std::vector<std::string>{};
}

// Flushes are not dropped: they alter no content, they just move the line between durable and not.
bool droppable(const DiskOp& op) {
    return op.changesData() || op.changesNames();
}

// Equal keys mean equal states. The size stands before the bytes, so contents that hold a zero or
// a line break cannot be mistaken for the next entry. File numbers are part of the key, which
// keeps two links to one file apart from two equal files. The description in `how` is left out, as
// it differs between equal states.
std::string key(const CrashState& state) {
    std::string text;
    for (const auto& [name, file] : state.names) {
        text += name + '\0' + std::to_string(file) + '\0';
        if (file != CrashState::kFolderEntry) {
            const CrashFile& content = state.files.at(file);
            text += std::to_string(content.mode) + '\0' + std::to_string(content.bytes.size()) +
                    '\0' + content.bytes;
        }
        text += '\n';
    }
    return text;
}

// Good for one run, since run() moves the result out. It keeps a reference to the trace, which
// must outlive it.
class Explorer {
public:
    Explorer(const Trace& trace, std::size_t maxStates) : trace_(trace), max_(maxStates) {}

    // `made` counts all attempts, repeats and those past the bound included, while `distinct`
    // credits a state to the rule that made it first.
    void add(CrashRule rule, const CrashState& state) {
        ++result_.made[rule];
        const std::string made = key(state);
        // Looked up before the bound is checked, so a state already kept can still be marked as
        // possible at the end when the result is full.
        if (const auto seen = seen_.find(made); seen != seen_.end()) {
            // First made earlier: the run's end may leave it too.
            result_.states[seen->second].afterResult =
                result_.states[seen->second].afterResult || atEnd_;
            return;
        }
        // Set only when a new state is turned away: exactly max_ distinct states do not count as
        // capped.
        if (result_.states.size() >= max_) {
            result_.capped = true;
            return;
        }
        // The size before push_back is the index the new state is about to get.
        seen_.emplace(made, result_.states.size());
        ++result_.distinct[rule];
        result_.states.push_back(state);
        result_.states.back().afterResult = atEnd_;
    }

    CrashExploration run() {
        const std::vector<DiskOp>& ops = trace_.ops;
        Model full = Model::start(trace_);
        // What is durable: each file's data at its last flush, the names at
        // the folder's last flush (and where that was).
        std::map<int, CrashFile> durableData = full.files;
        std::map<std::string, int> durableNames = full.names;
        // Counts operations: those with an index below it are covered by the last folder flush.
        // Zero means none are.
        std::size_t folderSyncedAt = 0;
        std::map<int, std::size_t> fileSyncedAt;
        // Runs to ops.size() inclusive, so 3 operations give 4 points, the first before anything
        // was done.
        for (std::size_t point = 0; point <= ops.size(); ++point) {
            if (point > 0) {
                const DiskOp& op = ops[point - 1];
                full.apply(op);
                if (op.kind == Kind::Create) {
                    // Until its first flush a new file is durable only as an empty one, even if
                    // its name reaches the disk earlier.
                    durableData.emplace(op.file, CrashFile{std::string(), op.mode});
                } else if (op.kind == Kind::FileSync) {
                    // Copies from `full`, which has to be up to date by now; hence apply() comes
                    // first.
                    durableData[op.file] = full.files[op.file];
                    fileSyncedAt[op.file] = point;
                } else if (op.kind == Kind::FolderSync) {
                    // Takes the names alone. A file named here keeps the data of its own last
                    // flush.
                    durableNames = full.names;
                    folderSyncedAt = point;
                }
            }
            ++result_.points;
            // Set before the calls below, because add() stamps it on the states they make.
            atEnd_ = point == ops.size();
            const std::string at =
                point == 0 ? std::string("at the start")
                           : "after " + std::to_string(point) + " (" + ops[point - 1].text() + ")";
            // When only the process dies, the changes made so far all remain, flushed or not.
            add(CrashRule::Kill, full.state("kill " + at));
            durable(point, at, durableNames, durableData, folderSyncedAt);
            leftOut(point, at, folderSyncedAt, fileSyncedAt);
        }
        return std::move(result_);
    }

private:
    // Starts from the flushed names and data and lets the later name changes arrive in order, one
    // step at a time, without any unflushed data. A Create and a Rename since the last folder
    // flush give 1 + 3 steps, so five states with the one before any step.
    void durable(std::size_t point, const std::string& at,
                 const std::map<std::string, int>& durableNames,
                 const std::map<int, CrashFile>& durableData, std::size_t folderSyncedAt) {
        const std::vector<DiskOp>& ops = trace_.ops;
        Model model;
        model.names = durableNames;
        model.files = durableData;
        add(CrashRule::Durable, model.state("durable " + at));
        int steps = 0;
        for (std::size_t i = folderSyncedAt; i < point; ++i) {
            const DiskOp& op = ops[i];
            if (op.kind == Kind::Create && op.name.empty()) {
                // Makes the file known for a later Link; no name changes, so there is no state to
                // add.
                model.applyStep(op, 0);
                continue;
            }
            if (!op.changesNames()) {
                continue;
            }
            for (int step = 0; step < Model::steps(op); ++step) {
                model.applyStep(op, step);
                ++steps;
                add(CrashRule::Durable, model.state("durable " + at + ", then " +
                                                    std::to_string(steps) + " steps of names"));
            }
        }
    }

    // Tries each change before `point` in turn as the single one that never reached the disk.
    void leftOut(std::size_t point, const std::string& at, std::size_t folderSyncedAt,
                 const std::map<int, std::size_t>& fileSyncedAt) {
        const std::vector<DiskOp>& ops = trace_.ops;
        for (std::size_t out = 0; out < point; ++out) {
            const DiskOp& left = ops[out];
            if (!droppable(left)) {
                continue;
            }
            // Only what is not yet durable can be missing.
            if (left.changesNames() && out < folderSyncedAt) {
                continue;
            }
            if (left.changesData()) {
                const auto synced = fileSyncedAt.find(left.file);
                if (synced != fileSyncedAt.end() && out < synced->second) {
                    continue;
                }
            }
            leaveOut(point, at, out, 0);
            // A write reaches the disk a sector at a time: its first
            // sectors may be there without the rest.
            const auto sectorEnd = (left.offset / kSector + 1) * kSector;
            if (left.kind == Kind::Write &&
                left.offset + static_cast<std::int64_t>(left.bytes.size()) > sectorEnd) {
                leaveOut(point, at, out, static_cast<std::size_t>(sectorEnd - left.offset));
            }
        }
    }

    // The state at `point` without change `out` (but its first `kept`
    // bytes, for a write) and what depends on it.
    void leaveOut(std::size_t point, const std::string& at, std::size_t out, std::size_t kept) {
        const std::vector<DiskOp>& ops = trace_.ops;
        const DiskOp& left = ops[out];
        {
            // Replays from the very start, because taking one change out can alter what later ones
            // are able to do.
            Model model = Model::start(trace_);
            // Names that can no longer be relied on. It grows as dependent changes are skipped:
            // without the Create of a, the rename of a to b goes too, and b joins the set.
            std::set<std::string> names;
            for (const auto& name : namesOf(left)) {
                names.insert(name);
            }
            // When data is left out, later data changes to the same file go as well, but name
            // changes stay. Leaving out a write to a file that is then renamed therefore shows the
            // new name without the written bytes. For a name change, -1 stands for no file.
            const int file = left.changesData() ? left.file : -1;
            for (std::size_t i = 0; i < point; ++i) {
                const DiskOp& op = ops[i];
                bool skip = i == out;
                if (i < out) {
                    // Before the change left out: all there.
                } else if (!skip && op.changesData()) {
                    skip = op.file == file;
                } else if (!skip && op.changesNames()) {
                    for (const auto& name : namesOf(op)) {
                        skip = skip || names.count(name) != 0;
                    }
                    // Also catches a change whose names are not in the set but which the rebuilt
                    // folder cannot accept.
                    skip = skip || !model.canApply(op);
                    if (skip) {
                        for (const auto& name : namesOf(op)) {
                            names.insert(name);
                        }
                    }
                }
                if (!skip) {
                    model.apply(op);
                } else if (i == out && kept > 0) {
                    // The offset stays the same and just the tail is cut. `kept` is above zero
                    // only for writes, as leftOut() passes it for no other kind.
                    DiskOp part = op;
                    part.bytes.resize(kept);
                    model.apply(part);
                }
            }
            add(CrashRule::LeftOut,
                model.state("left out " + at + ": without " + std::to_string(out + 1) + " (" +
                            left.text() + ")" +
                            (kept > 0 ? ", but its first " + std::to_string(kept) + " bytes"
                                      : std::string())));
        }
    }

    const Trace& trace_;
    std::size_t max_;
    // Each state's key -> its place in the result.
    std::unordered_map<std::string, std::size_t> seen_;
    // States made now are left after the run's last operation.
    bool atEnd_ = false;
    CrashExploration result_;
};

}  // namespace

const char* crashRuleName(CrashRule rule) {
    switch (rule) {
        case CrashRule::Kill:
            return "kill";
        case CrashRule::Durable:
            return "durable";
        case CrashRule::LeftOut:
            return "left out";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

std::string CrashExploration::summary() const {
    std::string text = std::to_string(points) + " points";
    for (const CrashRule rule : kCrashRules) {
        // The local hides the member of the same name from here on, hence this->. find() is used
        // because a rule that made no state may have no entry, and it then counts as 0.
        const auto made = this->made.find(rule);
        const auto fresh = distinct.find(rule);
        text += std::string(", ") + crashRuleName(rule) + " " +
                std::to_string(made == this->made.end() ? 0 : made->second) + " (" +
                std::to_string(fresh == distinct.end() ? 0 : fresh->second) + " new)";
    }
    text += ": " + std::to_string(states.size()) + " distinct states" +
            (capped ? " (bound reached)" : "");
    return text;
}

// A fresh Explorer per call keeps counts and seen states from carrying over. With maxStates of 0
// no state is kept and the result is marked as capped.
CrashExploration exploreCrashStates(const Trace& trace, std::size_t maxStates) {
    return Explorer(trace, maxStates).run();
}

}  // namespace zelko::test
