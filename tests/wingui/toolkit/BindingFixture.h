/*
 * Every binding test starts from Binding, whose SetUp calls InitBinding and clears the
 * application's exception handler; TearDown clears it again, so a handler set by one test never
 * reaches the next. AllKinds builds its tree of controls as members, each naming its parent, and
 * its constructor then sets captions, values and bounds; a test creates the windows from that tree
 * and shows the form. PumpFor lets posted messages and timers run for a span of time.
 */
#pragma once
// What the tests of the Windows binding share: the fixture every one of them starts from, a form
// with one control of each kind, and a pump that runs the message loop for a while.
#include <windows.h>

#include <gtest/gtest.h>

#include "toolkit/Form.h"
#include "toolkit/Platform.h"
#include "toolkit/win32/WinBinding.h"

namespace bindingtest {

// Pumps messages for about ms milliseconds.
inline void PumpFor(int ms) {
    // The signed difference keeps the loop right when GetTickCount wraps: with end 5 just after
    // the wrap and the tick at 0xFFFFFFF0, end minus tick is 21, so the loop goes on. For ms of
    // zero or less, the loop body never runs.
    DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    while (static_cast<int>(end - GetTickCount()) > 0) {
        tk::win::ProcessMessages();
        Sleep(5);
    }
}

// One control of each kind.
struct AllKinds : tk::Form {
    // The body runs after every member control is constructed, so each setter works on an existing
    // control; child bounds are relative to the parent control.
    AllKinds() : tk::Form(L"AllKinds") {
        SetCaption(L"All kinds");
        SetBounds(100, 100, 500, 400);
        toolbar.SetBounds(0, 0, 500, 10);
        panel.SetBounds(0, 10, 480, 300);
        group.SetCaption(L"Group ");
        group.SetBounds(5, 5, 400, 250);
        label.SetCaption(L"Host: ");
        label.alignRight = true;
        label.SetBounds(10, 20, 60, 13);
        edit.SetText(L"localhost");
        edit.SetBounds(80, 16, 100, 21);
        readOnly.SetText(L"id");
        readOnly.SetReadOnly(true);
        readOnly.SetTabStop(false);
        readOnly.SetBounds(190, 16, 100, 21);
        // 10002 lies inside 10000 to 10100, so the starting value is not clamped.
        spin.SetRange(10000, 10100);
        spin.SetValue(10002);
        spin.SetBounds(80, 45, 62, 21);
        combo.SetItems({L"1", L"2", L"3"});
        combo.SetText(L"2");
        // The drop-down list is set wider than the 60-pixel box.
        combo.dropDownWidth = 125;
        combo.SetBounds(150, 45, 60, 21);
        check.SetCaption(L"Use");
        check.SetBounds(220, 45, 75, 17);
        radioA.SetCaption(L"Use J2000");
        radioA.SetBounds(10, 75, 96, 17);
        radioB.SetCaption(L"Use JNOW");
        radioB.SetBounds(120, 75, 96, 17);
        scroll.SetBounds(370, 20, 17, 200);
        scroll.SetMax(1000);
        // One arrow step moves the position by 10 out of a maximum of 1000.
        scroll.smallChange = 10;
        button.SetCaption(L"Select mount");
        button.SetBounds(10, 100, 99, 24);
        gradient.SetCaption(L"OK");
        gradient.SetBounds(120, 100, 75, 25);
        html.LoadFromString(L"<b>Hello</b><br>world");
        html.SetBounds(10, 130, 300, 60);
        status.SetText(L"esbarScope");
        status.SetBounds(0, 320, 480, 22);
    }
    // Each control is declared after the control it names as parent, so the parent is constructed
    // first.
    tk::ToolBar toolbar{L"toolbar", this};
    tk::Panel panel{L"panel", this};
    tk::GroupBox group{L"group", &panel};
    tk::Label label{L"label", &group};
    tk::Edit edit{L"edit", &group};
    tk::Edit readOnly{L"readOnly", &group};
    tk::SpinEdit spin{L"spin", &group};
    tk::ComboBox combo{L"combo", &group};
    tk::CheckBox check{L"check", &group};
    tk::RadioButton radioA{L"radioA", &group};
    tk::RadioButton radioB{L"radioB", &group};
    tk::ScrollBar scroll{L"scroll", &group};
    tk::Button button{L"button", &group};
    tk::GradientButton gradient{L"gradient", &group};
    tk::HtmlView html{L"html", &group};
    tk::StatusLine status{L"status", this};
};

class Binding : public ::testing::Test {
protected:
    void SetUp() override {
        tk::win::InitBinding();
        // Tests may set a handler of their own; clearing it here keeps the default reporting for
        // the rest.
        tk::Application::Instance().onException = nullptr;
    }
    void TearDown() override { tk::Application::Instance().onException = nullptr; }
};

}  // namespace bindingtest
