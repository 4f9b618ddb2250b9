#pragma once
// The CUPS side of the print tests (header only): commands of the machine Wine runs on, the queue
// that with-cups.sh made, its jobs as the scheduler reports them, and what they printed, as PDF.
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
    // Wine starts a Linux program without a process of its own: it gives no process handle, and
    // its thread "handle" is no handle of this process (closing it would close another one, the
    // registry's root keys among them).
    if (pi.hProcess) {
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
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

// A queue (by default the tests' own) on the file device, and its removal.
inline bool AddQueue(const std::string& name = Queue()) {
    return Shell("lpadmin -p " + name + " " + Env("CORVANE_PRINT_QUEUE_OPTIONS")).status == 0;
}

inline bool RemoveQueue(const std::string& name = Queue()) {
    return Shell("lpadmin -x " + name).status == 0;
}

// A job as the scheduler tells it: its state ("completed", "processing", "aborted", ...), its name
// (the document's) and the scheduler's message for it.
struct Job {
    int id = 0;
    std::string state, name, message;
};

// Every job the scheduler was given in this run, finished or not, of any queue, oldest first.
inline std::vector<Job> Jobs() {
    // ipptool's CSV: a header, then one line a job; the message is last and may hold commas.
    std::istringstream lines(Shell(Env("CORVANE_PRINT_JOBS_QUERY")).output);
    std::vector<Job> jobs;
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        const size_t a = line.find(','), b = line.find(',', a + 1), c = line.find(',', b + 1);
        if (c == std::string::npos) continue;
        Job job;
        job.id = std::atoi(line.substr(0, a).c_str());
        job.state = line.substr(a + 1, b - a - 1);
        job.name = line.substr(b + 1, c - b - 1);
        job.message = line.substr(c + 1);
        if (job.message.size() >= 2 && job.message.front() == '"' && job.message.back() == '"')
            job.message = job.message.substr(1, job.message.size() - 2);
        if (job.id > 0) jobs.push_back(job);
    }
    return jobs;
}

// The newest job's id, 0 before the first: ids only grow, even when a queue and its jobs go.
inline int LastJobId() {
    const std::vector<Job> jobs = Jobs();
    int last = 0;
    for (const Job& job : jobs) last = std::max(last, job.id);
    return last;
}

// What one printed document came to: its pages as a PDF and the name the job had, or why there is
// nothing.
struct Printed {
    std::string pdf, title, failure;
};

// The first job after `afterJob`, once the scheduler is done with it. A job that ends without
// output fails at once with the scheduler's reason; no job fails after 10 s, one that never ends
// after 60 s.
inline Printed WaitForPrint(int afterJob) {
    Printed printed;
    for (int i = 0; i < 600; ++i) {
        const std::vector<Job> jobs = Jobs();
        const auto job = std::find_if(jobs.begin(), jobs.end(), [&](const Job& j) { return j.id > afterJob; });
        if (job != jobs.end() && job->state == "completed") {
            // The file device holds the newest job's PostScript alone.
            const std::string pdf = Env("CORVANE_PRINT_PDF_DIR") + "/job-" + std::to_string(job->id) + ".pdf";
            const ShellResult made = Shell("ps2pdf '" + Env("CORVANE_PRINT_OUTPUT") + "' '" + pdf + "'");
            if (made.status != 0) {
                printed.failure = "ghostscript could not read job " + std::to_string(job->id) + ": " + made.output;
                return printed;
            }
            printed.pdf = pdf;
            printed.title = job->name;
            return printed;
        }
        if (job != jobs.end() && (job->state == "aborted" || job->state == "canceled" ||
                                  job->state == "processing-stopped")) {
            std::string why = job->message;
            if (why.empty())
                why = Shell("grep -F '[Job " + std::to_string(job->id) + "]' '" + Env("CORVANE_PRINT_LOG") +
                            "' | grep '^E'")
                          .output;
            printed.failure = "job " + std::to_string(job->id) + " " + job->state + ": " + why;
            return printed;
        }
        // Wine hands the job over before the print call returns: one that has not come in 10 s
        // never will.
        if (job == jobs.end() && i == 99) {
            printed.failure = "no job reached the scheduler within 10 s";
            return printed;
        }
        if (i == 599)
            printed.failure = "job " + std::to_string(job->id) + " still " + job->state + " after 60 s";
        Sleep(100);
    }
    return printed;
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
