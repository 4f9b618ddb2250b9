#pragma once
// The toolkit's one scope guard for putting shared state back: a window re-enabled, a hook
// removed, a dialog closed and freed, a modal flag lowered, the cursor reset.
//
// The Windows layer recovers from an access violation inside an event handler by jumping back to
// the guard of that handler: the frames in between are left without running their destructors.
// State that would outlive such a jump broken (a window left disabled by a modal loop, a dialog
// neither closed nor freed, a "message open" or "question open" flag left raised, the hourglass
// left on every window) is therefore put back by a FaultCleanup, never by a plain destructor: it
// runs when its scope ends, as a destructor does, and the recovery runs the clean-ups of the
// frames it skips, innermost first, before it jumps. Either way it runs once.
#include <functional>

namespace tk {

class FaultCleanup {
public:
    explicit FaultCleanup(std::function<void()> action);
    ~FaultCleanup();
    FaultCleanup(const FaultCleanup&) = delete;
    FaultCleanup& operator=(const FaultCleanup&) = delete;

private:
    friend void RunFaultCleanupsAbove(const FaultCleanup* mark) noexcept;
    void Run() noexcept;

    std::function<void()> action_;
    FaultCleanup* below_;
};

// The innermost clean-up of this thread still pending (nullptr: none); a guard keeps it as its mark.
const FaultCleanup* InnermostFaultCleanup() noexcept;
// Runs, innermost first, every clean-up of this thread registered after mark, and forgets them.
// An exception a clean-up raises is dropped: the recovery that calls this cannot pass it on.
void RunFaultCleanupsAbove(const FaultCleanup* mark) noexcept;

}  // namespace tk
