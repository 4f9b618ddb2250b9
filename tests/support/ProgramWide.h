#pragma once
// The data module's program-wide variables, taken when a scope begins and put back when it ends,
// so that what one test reads or sets cannot decide the outcome of the next one.
#include "common/Datamodule.h"

namespace support {

class ScopedProgramWideVariables {
public:
    ScopedProgramWideVariables() : saved_(Globals) {}
    ~ScopedProgramWideVariables() { Globals = saved_; }
    ScopedProgramWideVariables(const ScopedProgramWideVariables&) = delete;
    ScopedProgramWideVariables& operator=(const ScopedProgramWideVariables&) = delete;

private:
    TProgramWide saved_;
};

}  // namespace support
