#pragma once
// The shared platform fake under the name the Windows telescope tests (tests/win/ascom) still use:
// installed for its lifetime, with the ShowMessage texts as `messages`. New tests include
// support/FakePlatform.h and support/FakeAutomation.h directly.
#include <string>
#include <vector>

#include "support/FakeAutomation.h"
#include "support/FakePlatform.h"

namespace fake {

class Platform : public support::FakePlatform {
public:
    std::vector<std::wstring>& messages = shownMessages;

private:
    support::ScopedPlatform install_{*this};
};

}  // namespace fake
