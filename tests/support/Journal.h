#pragma once
// What the fakes saw, as text lines in the order things happened. Several fakes may write into one
// journal, so a test can check the order in which calls reached the outside world.
#include <memory>
#include <string>
#include <vector>

namespace support {

using Journal = std::vector<std::wstring>;
using JournalPtr = std::shared_ptr<Journal>;

inline void Note(const JournalPtr& journal, const std::wstring& line) {
    if (journal) journal->push_back(line);
}

}  // namespace support
