// File operations of the Windows build, through the W functions.
#include <windows.h>

#include <algorithm>
#include <string>

#include "toolkit/FileSys.h"

namespace tk::fs {
namespace {

// An empty path gives INVALID_FILE_ATTRIBUTES without asking the system, so the callers treat ""
// as absent.
DWORD Attributes(const std::wstring& path) {
    return path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
}

// WriteFile takes a DWORD count, so the data goes in pieces of at most 1 MiB: 2.5 MiB goes as 1, 1
// and 0.5 MiB. A short write continues from where it stopped, and a write of 0 bytes ends with
// false instead of looping.
bool WriteAll(HANDLE h, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

}  // namespace

// Paths pass through unchanged on this build.
std::wstring NativePath(const std::wstring& path) {
    return path;
}

bool FileExists(const std::wstring& path) {
    DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::wstring& path) {
    DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateDir(const std::wstring& path) {
    if (path.empty()) return false;
    // An existing directory counts as success, so a second call also answers true; a file of that
    // name gives false.
    return CreateDirectoryW(path.c_str(), nullptr) || DirectoryExists(path);
}

bool RemoveFile(const std::wstring& path) {
    if (path.empty()) return false;
    if (DeleteFileW(path.c_str())) return true;
    DWORD e = GetLastError();
    // A file that is already gone counts as removed; only other errors give false.
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
}

bool ReadFileBytes(const std::wstring& path, std::string& bytes) {
    if (!FileExists(path)) return false;
    // The share flags let other processes keep writing to or deleting the file while it is read.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    std::string data;
    char buf[65536];
    bool ok = true;
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(h, buf, sizeof buf, &got, nullptr)) {
            ok = false;
            break;
        }
        if (got == 0) break;
        data.append(buf, got);
    }
    CloseHandle(h);
    // The caller's string is replaced only after a complete read; on failure it keeps its old
    // contents.
    if (ok) bytes.swap(data);
    return ok;
}

// The bytes go to a temporary file in the target's folder, which is flushed, closed and then moved
// over the target. A failure at any step leaves the target as it was.
bool WriteFileReplace(const std::wstring& path, const std::string& bytes) {
    if (path.empty()) return false;
    DWORD a = Attributes(path);
    if (a != INVALID_FILE_ATTRIBUTES && (a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) return false;

    std::wstring folder = ExtractFilePath(path);
    // With no folder part, the temporary file goes into the current directory.
    if (folder.empty()) folder = L".";
    wchar_t temp[MAX_PATH] = {};
    // GetTempFileNameW with 0 creates the empty file itself, so the failure branch below has to
    // delete it.
    if (!GetTempFileNameW(folder.c_str(), L"cvn", 0, temp)) return false;
    HANDLE h = CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DeleteFileW(temp);
        return false;
    }
    bool ok = WriteAll(h, bytes) && FlushFileBuffers(h);
    if (!CloseHandle(h)) ok = false;
    // A false answer from the hook abandons the write before the target is touched.
    if (ok) ok = detail::RunBeforeReplaceHook(temp);
    if (ok) ok = MoveFileExW(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    // Every failure after the temporary file exists removes it.
    if (!ok) DeleteFileW(temp);
    return ok;
}

}  // namespace tk::fs
