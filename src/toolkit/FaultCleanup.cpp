#include "toolkit/FaultCleanup.h"

#include <utility>

namespace tk {
namespace {

thread_local FaultCleanup* tInnermost = nullptr;

}  // namespace

FaultCleanup::FaultCleanup(std::function<void()> action) : action_(std::move(action)), below_(tInnermost) {
    tInnermost = this;
}

FaultCleanup::~FaultCleanup() {
    // Scopes end innermost first, so this is the innermost one; the search only keeps the list
    // whole should an object ever outlive its scope's order.
    FaultCleanup** link = &tInnermost;
    while (*link && *link != this) link = &(*link)->below_;
    if (*link) *link = below_;
    Run();
}

void FaultCleanup::Run() noexcept {
    std::function<void()> action = std::move(action_);
    action_ = nullptr;
    if (!action) return;
    try {
        action();
    } catch (...) {
    }
}

const FaultCleanup* InnermostFaultCleanup() noexcept {
    return tInnermost;
}

void RunFaultCleanupsAbove(const FaultCleanup* mark) noexcept {
    // Each is taken off the list before it runs, so one that raises a nested recovery is not run
    // twice.
    while (tInnermost && tInnermost != mark) {
        FaultCleanup* c = tInnermost;
        tInnermost = c->below_;
        c->Run();
    }
}

}  // namespace tk
