// What the control objects tell a window binding, and a button's modal result.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/Menu.h"

namespace {

// The button sits inside a panel, yet its modal result is set on the form before onClick runs. A
// disabled button sets nothing and runs no handler.
TEST(Peers, AButtonWithAModalResultSetsItOnItsFormBeforeItsHandlerRuns) {
    tk::Form f(L"f");
    tk::Panel p(L"p", &f);
    tk::Button b(L"b", &p);
    b.modalResult = 6;
    int seen = -1;
    b.onClick = [&] { seen = f.ModalResult(); };
    b.Click();
    EXPECT_EQ(seen, 6);
    f.SetModalResult(0);
    b.SetEnabled(false);
    b.Click();
    EXPECT_EQ(f.ModalResult(), 0) << "a disabled button does nothing";
}

// Records each report a timer gives its peer, by the timer's name.
struct TimerLog : tk::Timer::Peer {
    std::vector<std::wstring> log;
    void TimerChanged(tk::Timer& t) override { log.push_back(L"changed " + t.Name()); }
    void TimerDestroyed(tk::Timer& t) override { log.push_back(L"gone " + t.Name()); }
};

TEST(Peers, TimersBindToTheDefaultPeerWhenMadeAndReportTheirEnd) {
    TimerLog peer;
    // A timer takes the default peer only when it is made, so a is bound and b, made after the
    // reset, has none.
    tk::Timer::SetDefaultPeer(&peer);
    auto a = std::make_unique<tk::Timer>(L"a");
    tk::Timer::SetDefaultPeer(nullptr);
    tk::Timer b(L"b");
    EXPECT_EQ(a->GetPeer(), &peer);
    EXPECT_EQ(b.GetPeer(), nullptr);
    a->SetInterval(500);
    a.reset();
    // Two change reports for a come before its destruction report.
    EXPECT_EQ(peer.log, (std::vector<std::wstring>{L"changed a", L"changed a", L"gone a"}));
}

struct MenuLog : tk::MenuItem::Peer {
    std::vector<std::wstring> log;
    void MenuChanged(tk::MenuItem& m) override { log.push_back(L"changed " + m.Name()); }
    void MenuDestroyed(tk::MenuItem& m) override { log.push_back(L"gone " + m.Name()); }
};

// Setting the same background colour twice gives two change reports. Destroying an item reports it
// and removes it from its parent's Items.
TEST(Peers, TheMenuBarsPeerHearsOfEveryItemAndOfItsBackground) {
    MenuLog peer;
    tk::MainMenu menu(L"menu");
    menu.SetPeer(&peer);
    EXPECT_EQ(menu.BackgroundColor(), clNone);
    auto options = std::make_unique<tk::MenuItem>(L"options", L"Options", &menu);
    auto item = std::make_unique<tk::MenuItem>(L"item", L"Item", options.get());
    item->SetChecked(true);
    menu.SetBackgroundColor(1);
    menu.SetBackgroundColor(1);
    EXPECT_EQ(menu.BackgroundColor(), 1);
    item.reset();
    EXPECT_EQ(peer.log, (std::vector<std::wstring>{L"changed item", L"changed menu", L"changed menu", L"gone item"}));
    EXPECT_TRUE(options->Items().empty());
}

}  // namespace
