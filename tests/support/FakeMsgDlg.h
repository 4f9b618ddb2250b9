#pragma once
// The program's message dialog replaced by a script: every request is recorded and answered from
// the script, a fixed answer, or the request's own default, as a time-out would.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/MessageDialog.h"
#include "support/Journal.h"
#include "support/Scoped.h"

namespace support {

class FakeMsgDlg : public MsgDlgBackend {
public:
    FakeMsgDlg() = default;
    // Also writes "MSG <caption>" into the journal.
    explicit FakeMsgDlg(JournalPtr journal) : journal(std::move(journal)) {}

    std::vector<MsgDlgRequest> shown;
    // Answers used one per message; once used up, `answer` if set, else the request's default.
    std::deque<int> answers;
    std::optional<int> answer;
    // Runs while the message is open, as the nested message loop lets other events through; it
    // may throw, as a dialog that fails does.
    std::function<void(const MsgDlgRequest&)> whileOpen;
    JournalPtr journal;

    int Show(const MsgDlgRequest& r) override {
        shown.push_back(r);
        Note(journal, L"MSG " + r.caption);
        if (whileOpen) whileOpen(r);
        if (!answers.empty()) {
            const int a = answers.front();
            answers.pop_front();
            return a;
        }
        return answer ? *answer : r.defaultOption;
    }

    std::vector<std::wstring> Captions() const {
        std::vector<std::wstring> v;
        for (const MsgDlgRequest& r : shown) v.push_back(r.caption);
        return v;
    }
};

using ScopedMsgDlg = ScopedInstall<MsgDlgBackend, &SetMsgDlgBackend>;

}  // namespace support
