#pragma once

#include <QString>
#include <cstdint>

namespace zelko {

// Desktop notifications: how a long command ended, told to a user who
// turned to another window meanwhile. The program uses DesktopNotifier;
// tests give one that records.
class Notifier {
public:
    virtual ~Notifier() = default;

    // Shows one notification; never blocks, never fails (with no desktop
    // to tell, nothing happens).
    virtual void notify(const QString& summary, const QString& body) = 0;

    // A command that ended sooner is not told: the user saw it end.
    virtual std::int64_t minimumMs() const { return 10000; }
};

}  // namespace zelko
