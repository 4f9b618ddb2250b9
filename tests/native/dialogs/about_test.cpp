/*
 * Runs the About box under a headless window layer whose runner calls a test action in place of a
 * modal loop. It checks that each DisplayAbout call shows the box modally, names it in frmAbout
 * while it runs and leaves frmAbout null on return. It also checks the box's captions, its client
 * size, the modal result that OK sets and its centring over the main form.
 */
#include <gtest/gtest.h>

#include "dialogs/AboutDlg.h"
#include "support/FakeFormRunner.h"

namespace {

struct Seen {
    std::wstring caption, title, version;
    int clientWidth = 0, clientHeight = 0;
    bool wasCurrent = false;
};

TEST(About, EachDisplayBuildsAFreshBoxAndClosesByOkOrCloseBox) {
    support::HeadlessWindowLayer layer;
    // The title label copies the application title; the Application instance outlives the test, so
    // the title is cleared again at the end.
    tk::Application::Instance().SetTitle(L"Corvane");
    std::vector<Seen> seen;
    std::vector<const tk::Form*> forms;
    const std::function<void(TfrmAbout&)> closes[] = {
        [](TfrmAbout& f) { f.BitBtn1.Click(); },
        [](TfrmAbout& f) { f.Close(); },
    };
    for (const auto& close : closes) {
        layer.runner.action = [&](tk::Form& f) {
            auto& about = static_cast<TfrmAbout&>(f);
            seen.push_back({about.Caption(), about.labelTitle.Caption(), about.labelVersion.Caption(),
                            about.ClientWidth(), about.ClientHeight(), &about == frmAbout});
            // Both an OK click and the close box must end the modal run; the snapshot is taken
            // before closing.
            close(about);
        };
        DisplayAbout();
        EXPECT_EQ(frmAbout, nullptr);
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(layer.runner.modalRuns, 2);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.caption, L"About");
        EXPECT_EQ(s.title, L"Corvane");
        EXPECT_EQ(s.version, L"Version: 2016.12.26.351");
        EXPECT_EQ(s.clientWidth, 339);
        EXPECT_EQ(s.clientHeight, 218);
        EXPECT_TRUE(s.wasCurrent);
    }
    tk::Application::Instance().SetTitle(L"");
}

TEST(About, OkButtonEndsTheModalLoop) {
    support::HeadlessWindowLayer layer;
    int result = -1;
    layer.runner.action = [&](tk::Form& f) {
        static_cast<TfrmAbout&>(f).BitBtn1.Click();
        result = f.ModalResult();
    };
    DisplayAbout();
    EXPECT_EQ(result, tk::mrOk);
}

TEST(About, CentredOverTheMainWindow) {
    support::HeadlessWindowLayer layer;
    tk::Form main(L"main");
    main.SetBounds(100, 100, 550, 670);
    tk::Application::Instance().SetMainForm(&main);
    int left = 0, top = 0, width = 0, height = 0;
    layer.runner.action = [&](tk::Form& f) {
        left = f.Left(), top = f.Top(), width = f.Width(), height = f.Height();
        f.Close();
    };
    DisplayAbout();
    EXPECT_GT(width, 339);
    EXPECT_GT(height, 218);
    // Width and Height include the frame, so they exceed the client size; an outer width of 355
    // would give 100 + 195 / 2 = 197, the fraction dropped.
    EXPECT_EQ(left, 100 + (550 - width) / 2);
    EXPECT_EQ(top, 100 + (670 - height) / 2);
}

}  // namespace
