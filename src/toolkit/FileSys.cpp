// File operations of the native build: Windows-style paths on a POSIX file system.
#ifndef _WIN32

#include "toolkit/FileSys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "toolkit/Exceptions.h"

namespace tk::fs {
namespace {

// Every path goes through NativePath first, so backslashes become '/' before the wide text is
// turned into UTF-8 for the POSIX calls.
std::string Narrow(const std::wstring& path) {
    return WideToUtf8(NativePath(path));
}

// An empty path counts as missing without calling stat, and any stat failure (missing file, no
// permission) also reads as false.
bool StatPath(const std::wstring& path, struct stat& st) {
    return !path.empty() && ::stat(Narrow(path).c_str(), &st) == 0;
}

// write may take fewer bytes than asked, so the loop resumes after the part already written and
// retries a call interrupted by a signal. Any other error gives false.
bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::wstring NativePath(const std::wstring& path) {
    std::wstring out = path;
    for (auto& c : out)
        if (c == L'\\') c = L'/';
    return out;
}

bool FileExists(const std::wstring& path) {
    struct stat st;
    return StatPath(path, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::wstring& path) {
    struct stat st;
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool CreateDir(const std::wstring& path) {
    if (path.empty()) return false;
    // A failing mkdir still counts as success when a folder already stands at that path. A file of
    // that name gives false.
    return ::mkdir(Narrow(path).c_str(), 0777) == 0 || DirectoryExists(path);
}

bool RemoveFile(const std::wstring& path) {
    if (path.empty()) return false;
    if (::unlink(Narrow(path).c_str()) == 0) return true;
    // A file that was already missing counts as removed.
    return errno == ENOENT;
}

bool ReadFileBytes(const std::wstring& path, std::string& bytes) {
    if (!FileExists(path)) return false;
    int fd = ::open(Narrow(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string data;
    char buf[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    // The output is replaced only after the whole file was read without error, so a failed read
    // leaves bytes as it was.
    if (ok) bytes.swap(data);
    return ok;
}

bool WriteFileReplace(const std::wstring& path, const std::string& bytes) {
    if (path.empty()) return false;
    const std::string target = Narrow(path);
    struct stat st;
    bool exists = ::stat(target.c_str(), &st) == 0;
    // A folder, or an existing target with no write bit for anyone, is refused before any
    // temporary file is made.
    if (exists && (S_ISDIR(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)) return false;

    std::wstring folder = ExtractFilePath(path);
    // Example: "C:\\a\\b.txt" gives the template "C:\\a\\.b.txt.XXXXXX", in the same folder as the
    // target.
    std::wstring tempName = folder + L'.' + ExtractFileName(path) + L".XXXXXX";
    std::string temp = Narrow(tempName);
    // mkstemp rewrites the X's in place, so it needs a writable, NUL-terminated buffer rather than
    // the string's const data.
    std::vector<char> templ(temp.begin(), temp.end());
    templ.push_back('\0');
    int fd = ::mkstemp(templ.data());
    if (fd < 0) return false;
    temp = templ.data();
    // The fsync comes before the rename, which is what makes the new content visible under the
    // target name. The old permission bits are then copied onto the temporary file so the
    // replacement keeps them.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (ok && exists) ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = detail::RunBeforeReplaceHook(Utf8ToWide(temp));
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    // On any failure the temporary file is removed, and the target has not been renamed over.
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace tk::fs

#endif  // _WIN32
