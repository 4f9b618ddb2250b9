// The exception log on the real system: the stack of a C++ throw, processor faults inside an event
// handler turned into exceptions, and procedures named from the program file's symbol table.
// This program links with the same throw wrapper as Corvane.exe, so tracking is on from the start.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ExceptionLog.h"
#include "app/win32/ExceptionTracking.h"
#include "common/Datamodule.h"
#include "support/TempFolder.h"
#include "toolkit/FileSys.h"
#include "toolkit/Form.h"

namespace {

// Volatile so that each load and store really happens and the faults below cannot be folded away;
// gSink takes a value after a call so that call is not the last thing its caller does and cannot
// become a tail call, which keeps the caller's frame on the stack.
volatile int* gNowhere = nullptr;
volatile int gZero = 0;
volatile int gSink = 0;

// ThrowAtDepthOne starts at 0, so depth is 0, 1 and then 2 in this third procedure, and only here
// does the throw happen.
__attribute__((noinline)) void ThrowAtDepthThree(int depth) {
    if (depth >= 2) throw ERangeError(L"three calls deep");
}
__attribute__((noinline)) void ThrowAtDepthTwo(int depth) {
    // The store after the call keeps this frame alive under the throw, so it appears as its own
    // line in the logged stack.
    ThrowAtDepthThree(depth + 1);
    gSink = depth;
}
__attribute__((noinline)) void ThrowAtDepthOne(int depth) {
    ThrowAtDepthTwo(depth + 1);
    gSink = depth;
}

// Holds a string across the fault: the guard must cope with frames that have cleanups pending.
__attribute__((noinline)) void WriteThroughNull(int v) {
    const std::wstring held(L"left behind by the fault");
    *gNowhere = v + static_cast<int>(held.size());
}
__attribute__((noinline)) void FaultAtDepthTwo(int v) {
    // As in ThrowAtDepthTwo, the store after the call keeps this frame on the stack so the log
    // shows it below WriteThroughNull.
    WriteThroughNull(v + 1);
    gSink = v;
}
// A read through null, against the write in WriteThroughNull, so the message must say "Read of
// address".
__attribute__((noinline)) void ReadThroughNull(int) {
    gSink = *gNowhere;
}
__attribute__((noinline)) void DivideByZero(int v) {
    // Integer division by zero is a processor fault, expected to come out as EDivByZero rather
    // than an access violation.
    gSink = v / gZero;
}

// Reads the head of this thread's structured exception handler chain from fs:0, which exists only
// on 32-bit x86; comparing it before and after a handler shows that the guard removed every record
// it registered.
EXCEPTION_REGISTRATION_RECORD* HandlerChain() {
    EXCEPTION_REGISTRATION_RECORD* r;
    asm volatile("movl %%fs:0, %0" : "=r"(r));
    return r;
}

class ExclogWin : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.Made());
        folder_ = temp_.Path();
        Globals.uPathStellariumConfig = folder_;
        // Every exception that reaches the application's handler is recorded by class name and
        // written to the log in the temporary folder, so a test can check both what was caught and
        // what was logged.
        tk::Application::Instance().onException = [this](tk::Control*, const std::exception& e) {
            caught.push_back(WideToUtf8(ExceptionClassName(e)));
            LogException(e, logName, true);
        };
    }
    void TearDown() override {
        // Without this, a later test could log through a handler that captures this fixture after
        // it has gone.
        tk::Application::Instance().onException = nullptr;
        Globals.uPathStellariumConfig.clear();
    }
    // Plain files only: "." and ".." and any subfolder carry the directory attribute and are
    // skipped.
    std::vector<std::wstring> Files() const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW((folder_ + L"\\*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) return names;
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(fd.cFileName);
        } while (FindNextFileW(h, &fd));
        FindClose(h);
        return names;
    }
    // The lines of the one log in the folder.
    std::vector<std::string> LogLines() const {
        const std::vector<std::wstring> files = Files();
        // Each logged exception is expected to leave exactly one file; a second log or none fails
        // here.
        EXPECT_EQ(files.size(), 1u);
        std::string bytes;
        if (files.empty() || !tk::fs::ReadFileBytes(folder_ + L"\\" + files[0], bytes)) return {};
        std::vector<std::string> lines;
        size_t start = 0;
        // Splits on CR LF; start reaches bytes.size() only if the last line also ends in CR LF,
        // e.g. "a\r\nb" leaves start at 3 against a size of 4.
        for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(bytes.substr(start, end - start));
        EXPECT_EQ(start, bytes.size()) << "every line ends in CR LF";
        return lines;
    }
    static bool Names(const std::string& line, const std::string& procedure) {
        return line.find(procedure) != std::string::npos;
    }

    std::vector<std::string> caught;
    std::wstring logName;

private:
    support::TempFolder temp_{"exclog"};
    std::wstring folder_;
};

TEST_F(ExclogWin, TrackingIsOnInAProgramLinkedWithTheWrap) {
    // The guard is a callable; turning it into bool tells whether one is installed.
    EXPECT_TRUE(static_cast<bool>(tk::Application::Instance().handlerGuard));
}

TEST_F(ExclogWin, AThrowThreeCallsDeepIsLoggedWithThoseProcedures) {
    tk::Application::Instance().RunHandler(nullptr, [] { ThrowAtDepthOne(0); });

    ASSERT_EQ(caught, std::vector<std::string>{"ERangeError"});
    const std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "ERangeError: three calls deep");
    // "[" plus eight hex digits is nine characters, so the closing "]" that starts the searched
    // text sits at index 9, followed by the module name and the demangled procedure.
    EXPECT_EQ(lines[1].find("] exclog_win_test.(anonymous namespace)::ThrowAtDepthThree(int)"), 9u) << lines[1];
    EXPECT_TRUE(Names(lines[1], " + $")) << lines[1];
    EXPECT_TRUE(Names(lines[2], "ThrowAtDepthTwo(int)")) << lines[2];
    EXPECT_TRUE(Names(lines[3], "ThrowAtDepthOne(int)")) << lines[3];
    EXPECT_EQ(lines[1].rfind("[", 0), 0u) << "an address of eight hex digits in brackets first";
}

TEST_F(ExclogWin, AFaultInAHandlerIsLoggedWithItsStackAndTheProgramGoesOn) {
    // Taken once before the rounds so each round can confirm the chain is back where it started.
    EXCEPTION_REGISTRATION_RECORD* const chain = HandlerChain();
    // Two rounds show that a fault leaves the guard able to catch the next one; the final
    // RunHandler shows an ordinary handler still runs afterwards.
    for (int round = 0; round < 2; ++round) {
        caught.clear();
        tk::Application::Instance().RunHandler(nullptr, [] { FaultAtDepthTwo(1); });

        ASSERT_EQ(caught, std::vector<std::string>{"EAccessViolation"});
        const std::vector<std::string> lines = LogLines();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0].rfind("EAccessViolation: Access violation at address ", 0), 0u) << lines[0];
        // The module is this test program, and the write went to address zero through gNowhere.
        EXPECT_TRUE(Names(lines[0], " in module 'win_app_exclog.exe'. Write of address 00000000")) << lines[0];
        EXPECT_TRUE(Names(lines[1], "WriteThroughNull(int)")) << lines[1];
        EXPECT_TRUE(Names(lines[2], "FaultAtDepthTwo(int)")) << lines[2];
        EXPECT_EQ(HandlerChain(), chain);
    }
    bool ran = false;
    tk::Application::Instance().RunHandler(nullptr, [&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(ExclogWin, FaultsBecomeExceptionsOfTheirKind) {
    struct Case {
        void (*fault)(int);
        std::string firstLine;
        std::string procedure;
    } cases[] = {
        {&ReadThroughNull, "Read of address 00000000", "ReadThroughNull(int)"},
        {&DivideByZero, "EDivByZero: Division by zero", "DivideByZero(int)"},
    };
    for (const Case& c : cases) {
        caught.clear();
        tk::Application::Instance().RunHandler(nullptr, [&] { c.fault(7); });
        const std::vector<std::string> lines = LogLines();
        ASSERT_GE(lines.size(), 2u) << c.procedure;
        EXPECT_TRUE(Names(lines[0], c.firstLine)) << lines[0];
        EXPECT_TRUE(Names(lines[1], c.procedure)) << lines[1];
    }
}

TEST_F(ExclogWin, SystemCodeStillHandlesItsOwnFaultsInsideAHandler) {
    BOOL bad = FALSE;
    // Address 16 is unreadable; IsBadReadPtr catches its own fault and returns nonzero, and the
    // guard must let that inner handler win, so nothing is caught or logged.
    tk::Application::Instance().RunHandler(nullptr, [&] { bad = IsBadReadPtr(reinterpret_cast<void*>(16), 4); });
    EXPECT_TRUE(bad);
    EXPECT_TRUE(caught.empty());
    EXPECT_TRUE(Files().empty());
}

TEST_F(ExclogWin, AFaultWithoutAnApplicationHandlerComesOutAsAnException) {
    // With no application handler, RunHandler lets both the converted fault and the C++ throw
    // reach the caller with their own types.
    tk::Application::Instance().onException = nullptr;
    EXPECT_THROW(tk::Application::Instance().RunHandler(nullptr, [] { FaultAtDepthTwo(2); }), EAccessViolation);
    EXPECT_THROW(tk::Application::Instance().RunHandler(nullptr, [] { ThrowAtDepthOne(0); }), ERangeError);
}

// A context as the system hands it over for a fault in this procedure.
__attribute__((noinline)) void LogAnUnhandledFaultHere() {
    CONTEXT context{};
    // One byte past the procedure's start falls inside it, so the fault is named as
    // LogAnUnhandledFaultHere; Ebp is this very frame, so walking the saved frame pointers leads
    // to the test body next.
    context.Eip = static_cast<DWORD>(reinterpret_cast<uintptr_t>(&LogAnUnhandledFaultHere) + 1);
    context.Ebp = static_cast<DWORD>(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)));
    EXCEPTION_RECORD record{};
    record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
    record.ExceptionAddress = reinterpret_cast<void*>(context.Eip);
    record.NumberParameters = 2;
    // For an access violation the first parameter 0 marks a read and the second is the address,
    // here 0x10, shown as "Read of address 00000010".
    record.ExceptionInformation[0] = 0;
    record.ExceptionInformation[1] = 0x10;
    EXCEPTION_POINTERS info{&record, &context};
    LogUnhandledException(info);
}

TEST_F(ExclogWin, AnUnhandledFaultIsLoggedAlongItsFrameChain) {
    LogAnUnhandledFaultHere();
    const std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("EAccessViolation: Access violation at address ", 0), 0u) << lines[0];
    EXPECT_TRUE(Names(lines[0], "Read of address 00000010")) << lines[0];
    EXPECT_TRUE(Names(lines[1], "LogAnUnhandledFaultHere()")) << lines[1];
    // The frame above is the body of the TEST_F, whose generated name contains the test's name.
    EXPECT_TRUE(Names(lines[2], "AnUnhandledFaultIsLoggedAlongItsFrameChain")) << lines[2];
}

}  // namespace
