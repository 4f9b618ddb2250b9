// Two used commands on one port at start-up: Initialize's conflict check turns both off before
// any port is opened, without a message. The real program cannot be started with equal ports
// until it reads its settings file, so the start-up is played here on the headless window.
#include <algorithm>

#include "MainFormFixture.h"

namespace mainform_test {
namespace {

struct PortCase {
    const char* name;
    double slew, sync, cancel;
    bool slewUsed, syncUsed, cancelUsed;  // after Initialize
};

class StartupPortConflictTest : public MainFormTest, public ::testing::WithParamInterface<PortCase> {};

TEST_P(StartupPortConflictTest, ConflictingCommandsEndUnusedAndTheirPortsNeverOpen) {
    const PortCase& c = GetParam();
    TformMain& f = Make();
    // As the settings reader will set them, before the window's first Initialize.
    f.editPortSlew.SetValue(c.slew);
    f.editPortSync.SetValue(c.sync);
    f.editPortCancel.SetValue(c.cancel);
    sockets.opened.clear();

    f.Initialize();

    struct Row {
        tk::CheckBox& box;
        tk::ServerSocket& socket;
        tk::StatusLine& line;
        bool used;
        std::wstring openedEntry;
        const wchar_t* disabledText;
        const wchar_t* listeningText;
    };
    const Row rows[] = {
        {f.cbUseSlewPrimaryKey, f.ServerSocketSlew, f.esbarServerSlew, c.slewUsed,
         L"ServerSocketSlew:" + f.editPortSlew.Text(), L"Slew control disabled (NOT listening for slew)",
         L"Socket: Listening for slew..."},
        {f.cbUseSyncPrimaryKey, f.ServerSocketSync, f.esbarServerSync, c.syncUsed,
         L"ServerSocketSync:" + f.editPortSync.Text(), L"Sync control disabled (NOT listening for sync) ",
         L"Socket: Listening for sync..."},
        {f.cbUseCancelPrimaryKey, f.ServerSocketCancel, f.esbarServerCancel, c.cancelUsed,
         L"ServerSocketCancel:" + f.editPortCancel.Text(), L"Cancel control disabled (NOT listening for cancel)",
         L"Socket: Listening for cancel..."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.socket.Name());
        EXPECT_EQ(r.box.Checked(), r.used);
        EXPECT_EQ(r.box.Caption(), r.used ? L"Use" : L"Don't Use");
        EXPECT_EQ(r.socket.Active(), r.used);
        EXPECT_EQ(r.line.Text(), r.used ? r.listeningText : r.disabledText);
        const bool opened = std::count(sockets.opened.begin(), sockets.opened.end(), r.openedEntry) > 0;
        EXPECT_EQ(opened, r.used) << "a conflicting port is never opened, not even for a moment";
    }
    EXPECT_TRUE(messages.shown.empty()) << "the start-up check shows nothing";
}

INSTANTIATE_TEST_SUITE_P(
    EqualPorts, StartupPortConflictTest,
    ::testing::Values(PortCase{"SlewAndSync", 10000, 10000, 10003, false, false, true},
                      PortCase{"SlewAndCancel", 10005, 10002, 10005, false, true, false},
                      PortCase{"SyncAndCancel", 10000, 10004, 10004, true, false, false},
                      // The pairs are tested in turn against boxes already unchecked: cancel survives.
                      PortCase{"AllThree", 10001, 10001, 10001, false, false, true},
                      PortCase{"AllDifferent", 10000, 10002, 10003, true, true, true}),
    [](const ::testing::TestParamInfo<PortCase>& info) { return info.param.name; });

}  // namespace
}  // namespace mainform_test
