// Path text helpers and the replace hook: the same in both builds.
#include "toolkit/FileSys.h"

#include <utility>

namespace tk::fs {
namespace {

bool IsPathDelimiter(wchar_t c) {
    // The colon counts too, so "C:file.txt" splits into "C:" and "file.txt".
    return c == L'\\' || c == L'/' || c == L':';
}

size_t LastDelimiter(const std::wstring& path) {
    for (size_t i = path.size(); i > 0; --i)
        if (IsPathDelimiter(path[i - 1])) return i - 1;
    return std::wstring::npos;
}

std::function<bool(const std::wstring&)>& BeforeReplaceHook() {
    // A function-local static exists on first use, whatever the order of static initialisation.
    static std::function<bool(const std::wstring&)> hook;
    return hook;
}

}  // namespace

std::wstring ExtractFilePath(const std::wstring& path) {
    size_t i = LastDelimiter(path);
    // The trailing delimiter is kept: "C:\a\b.txt" gives "C:\a\".
    return i == std::wstring::npos ? std::wstring() : path.substr(0, i + 1);
}

std::wstring ExtractFileName(const std::wstring& path) {
    size_t i = LastDelimiter(path);
    return i == std::wstring::npos ? path : path.substr(i + 1);
}

std::wstring ExcludeTrailingBackslash(const std::wstring& path) {
    // Only a backslash is trimmed; a trailing '/' stays.
    if (!path.empty() && path.back() == L'\\') return path.substr(0, path.size() - 1);
    return path;
}

std::wstring IncludeTrailingBackslash(const std::wstring& path) {
    if (!path.empty() && path.back() == L'\\') return path;
    return path + L'\\';
}

std::wstring ExtractFileDir(const std::wstring& path) {
    // "C:\a\b.txt" gives "C:\a"; a bare "b.txt" gives "".
    return ExcludeTrailingBackslash(ExtractFilePath(path));
}

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name) {
    // An empty folder yields "\", so JoinPath("", "x") is "\x".
    return IncludeTrailingBackslash(folder) + name;
}

void SetBeforeReplaceHook(std::function<bool(const std::wstring& tempPath)> hook) {
    BeforeReplaceHook() = std::move(hook);
}

namespace detail {
bool RunBeforeReplaceHook(const std::wstring& tempPath) {
    auto& hook = BeforeReplaceHook();
    // With no hook set the replace proceeds; otherwise the hook's answer decides.
    return !hook || hook(tempPath);
}
}  // namespace detail

}  // namespace tk::fs
