#pragma once
// File operations on Windows-style paths. On Windows they go to the file system as they are; in
// the native build a backslash is taken as the folder separator, so the same logic runs on a
// temporary folder of the test machine.
#include <functional>
#include <string>

namespace tk::fs {

// The path as the file system of the running build wants it.
std::wstring NativePath(const std::wstring& path);

bool FileExists(const std::wstring& path);
bool DirectoryExists(const std::wstring& path);
// Creates one folder level (its parent must exist); true when the folder exists afterwards.
bool CreateDir(const std::wstring& path);
// true when the file is gone afterwards.
bool RemoveFile(const std::wstring& path);
// Whole file as bytes; false when it cannot be read.
bool ReadFileBytes(const std::wstring& path, std::string& bytes);
// Writes the bytes to a temporary file in the same folder, then replaces the target with it, so
// that an interrupted write never leaves a truncated file. false when it could not be written;
// a read-only target is refused as Windows refuses to replace it.
bool WriteFileReplace(const std::wstring& path, const std::string& bytes);

// Text up to and including the last '\\', '/' or ':' (empty when none).
std::wstring ExtractFilePath(const std::wstring& path);
// Text after the last '\\', '/' or ':'.
std::wstring ExtractFileName(const std::wstring& path);
// Removes one trailing backslash.
std::wstring ExcludeTrailingBackslash(const std::wstring& path);
std::wstring IncludeTrailingBackslash(const std::wstring& path);
// The folder of a file name without a trailing backslash: the one form in which the program keeps
// a folder, so that joining a name to it never doubles the separator.
std::wstring ExtractFileDir(const std::wstring& path);
// folder + exactly one backslash + name, whether or not the folder ends with a backslash.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name);

// For tests of interrupted writes: called by WriteFileReplace once the new content is complete
// in the temporary file (passed as tempPath) and before it replaces the target. Returning false
// stops there as a crash would, except that the temporary file is removed and the write reports
// failure. An empty function removes the hook.
void SetBeforeReplaceHook(std::function<bool(const std::wstring& tempPath)> hook);
namespace detail {
bool RunBeforeReplaceHook(const std::wstring& tempPath);
}

}  // namespace tk::fs
