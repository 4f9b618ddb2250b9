#pragma once
// The CUPS side of the print tests (header only): commands of the machine Wine runs on, the queue
// that with-cups.sh made, and the PDF files its cups-pdf back end writes.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace printtest {

inline std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// A path of the machine as this Windows program opens it.
inline std::string Dos(const std::string& unixPath) {
    return "Z:" + unixPath;
}

inline std::string ReadAll(const std::string& unixPath) {
    std::ifstream in(Dos(unixPath), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ShellResult {
    int status = -1;
    std::string output;  // both streams
};

// Runs a command line of the machine's shell (no double quotes in it) and waits for it, 60 s at
// most. Wine neither waits for a Linux program nor passes on its exit status: the shell writes
// the status beside the output once the command is done.
inline ShellResult Shell(const std::string& command) {
    const std::string out = Env("CORVANE_BUILD_DIR") + "/cups/shell.out";
    const std::string done = out + ".status";
    const std::string line = "Z:\\bin\\sh -c \"(" + command + ") >'" + out + "' 2>&1; echo $? >'" + done +
                             ".part'; mv '" + done + ".part' '" + done + "'\"";
    std::wstring wide(line.begin(), line.end());
    DeleteFileA(Dos(done).c_str());
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(L"Z:\\bin\\sh", wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return {};
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    for (int i = 0; i < 6000 && GetFileAttributesA(Dos(done).c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(10);
    ShellResult r;
    const std::string status = ReadAll(done);
    if (status.empty()) return r;
    r.status = std::atoi(status.c_str());
    r.output = ReadAll(out);
    return r;
}

inline std::string Queue() {
    return Env("CORVANE_PRINT_QUEUE");
}

inline bool AddQueue() {
    return Shell("lpadmin -p " + Queue() + " -v " + Env("CORVANE_PRINT_QUEUE_URI") + " -E -m " +
                 Env("CORVANE_PRINT_PPD"))
               .status == 0;
}

inline bool RemoveQueue() {
    return Shell("lpadmin -x " + Queue()).status == 0;
}

// A queue of another name on the same cups-pdf back end (its PDF files land in the same folder),
// and its removal.
inline bool AddQueue(const std::string& name) {
    return Shell("lpadmin -p " + name + " -v " + Env("CORVANE_PRINT_QUEUE_URI") + " -E -m " + Env("CORVANE_PRINT_PPD"))
               .status == 0;
}

inline bool RemoveQueue(const std::string& name) {
    return Shell("lpadmin -x " + name).status == 0;
}

// Every job the queue was ever given, finished or not.
inline int JobCount() {
    const ShellResult r = Shell("lpstat -W all -o " + Queue());
    return static_cast<int>(std::count(r.output.begin(), r.output.end(), '\n'));
}

// The PDF files in cups-pdf's output folder.
inline std::vector<std::string> PdfFiles() {
    const ShellResult r = Shell("ls -1 " + Env("CORVANE_PRINT_PDF_DIR") + "/*.pdf 2>/dev/null");
    std::vector<std::string> files;
    std::istringstream lines(r.output);
    for (std::string f; std::getline(lines, f);)
        if (!f.empty()) files.push_back(f);
    return files;
}

// The PDF file that is not among `before`, once no job of the queue is left unfinished (cups-pdf
// writes the file while its job runs); "" when none comes within 60 s.
inline std::string WaitForNewPdf(const std::vector<std::string>& before, const std::string& queue = Queue()) {
    for (int i = 0; i < 600; ++i) {
        if (Shell("lpstat -o " + queue).output.empty()) {
            for (const std::string& f : PdfFiles())
                if (std::find(before.begin(), before.end(), f) == before.end()) return f;
        }
        Sleep(100);
    }
    return "";
}

// The PDF's text, each page ended by a form feed.
inline std::string PdfText(const std::string& pdf) {
    return Shell("pdftotext -layout '" + pdf + "' -").output;
}

// A field of pdfinfo's report ("Pages", "Title").
inline std::string PdfInfo(const std::string& pdf, const std::string& field) {
    std::istringstream lines(Shell("pdfinfo '" + pdf + "'").output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(field + ":", 0) != 0) continue;
        const size_t value = line.find_first_not_of(' ', field.size() + 1);
        return value == std::string::npos ? "" : line.substr(value);
    }
    return "";
}

// The share of a page's pixels darker than middle grey, rendered at 72 dpi; -1 when it cannot be
// rendered.
inline double DarkShare(const std::string& pdf, int page) {
    const std::string stem = Env("CORVANE_BUILD_DIR") + "/cups/page";
    const std::string n = std::to_string(page);
    if (Shell("pdftoppm -r 72 -gray -singlefile -f " + n + " -l " + n + " '" + pdf + "' '" + stem + "'").status != 0)
        return -1;
    // A binary PGM: "P5", width, height, the largest value, then one byte a pixel.
    std::istringstream pgm(ReadAll(stem + ".pgm"));
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    pgm >> magic >> width >> height >> maxValue;
    pgm.get();
    if (magic != "P5" || width <= 0 || height <= 0) return -1;
    const std::string pixels((std::istreambuf_iterator<char>(pgm)), std::istreambuf_iterator<char>());
    const size_t dark = static_cast<size_t>(std::count_if(pixels.begin(), pixels.end(), [&](char p) {
        return static_cast<unsigned char>(p) < maxValue / 2;
    }));
    return static_cast<double>(dark) / (static_cast<double>(width) * height);
}

}  // namespace printtest
