// The help text of the two setup windows in each colour scheme: its font tag reads on the help
// pane's own background (the panel colour, black), whatever the window's background.
#include <map>
#include <string>

#include "ProcessFixture.h"
#include "app/Main.h"
#include "stellarium_process/DriverWindowDialog.h"
#include "stellarium_process/StellariumWindowDialog.h"
#include "support/ColourSchemes.h"
#include "support/FakeFormRunner.h"

namespace process_test {
namespace {

class HelpPaneTest : public ProcessTest {
protected:
    support::FakeFormRunner runner;

private:
    support::ScopedFormRunner installRunner_{runner};
};

TEST_F(HelpPaneTest, HelpTextReadsOnThePanesBlackInEveryScheme) {
    const std::map<std::string, std::wstring> tags = {
        {"default", L"<font color=white>"},
        {"black_and_red", L"<font color=red>"},
        {"yellow_on_white", L"<font color=#FFFF00>"},  // the messages show it black
        {"black_on_white", L"<font color=white>"},
    };
    for (const support::ColourScheme& scheme : support::ColourSchemes()) {
        SCOPED_TRACE(scheme.name);
        const std::wstring& tag = tags.at(scheme.name);
        TformMain form;
        scheme.apply(form);
        std::wstring driverWindowHelp, stellariumWindowHelp;
        runner.action = [&](tk::Form& f) {
            driverWindowHelp = static_cast<TfrmMinimizeDriverWindowSetup&>(f).HtmlViewer1.Html();
        };
        SetupMinimizeDriverWindowOptions();
        runner.action = [&](tk::Form& f) {
            stellariumWindowHelp = static_cast<TfrmSetupCustomStellariumWindow&>(f).HtmlViewer1.Html();
        };
        SetupStellariumSizeAndPosition();
        for (const std::wstring& help : {driverWindowHelp, stellariumWindowHelp}) {
            ASSERT_GT(help.size(), tag.size() + 7);
            EXPECT_EQ(help.substr(0, tag.size()), tag) << help;
            EXPECT_EQ(help.substr(help.size() - 7), L"</font>");
        }
    }
}

}  // namespace
}  // namespace process_test
