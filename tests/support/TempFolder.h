#pragma once
// A fresh folder of the test's own under the system's temporary folder (natively, the build's
// tmp folder when the test runner names the build), removed with all it holds
// when the object goes. Path() is the folder as the program holds it (wide); Native() as this
// process's file calls take it.
#include <stdlib.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "toolkit/Exceptions.h"

namespace support {

class TempFolder {
public:
    // stem: the start of the folder's name, UTF-8 (letters beyond ASCII are kept on Windows, to
    // show that every call there is a wide one).
    explicit TempFolder(const std::string& stem = "corvane") {
#ifdef _WIN32
        static int counter = 0;
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        const std::wstring path = std::wstring(temp) + Utf8ToWide(stem) + L" " +
                                  std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
        RemoveTree(path);
        if (CreateDirectoryW(path.c_str(), nullptr)) root_ = path;
#else
        // Under the build when the test runner names it, so that a killed run leaves nothing
        // outside it.
        const char* build = std::getenv("CORVANE_BUILD_DIR");
        std::string base = build && *build ? std::string(build) + "/tmp" : "/tmp";
        std::error_code made;
        std::filesystem::create_directories(base, made);
        std::string templ = base + "/" + stem + "-XXXXXX";
        if (mkdtemp(&templ[0])) root_ = templ;
#endif
    }
    ~TempFolder() {
        if (root_.empty()) return;
#ifdef _WIN32
        RemoveTree(root_.wstring());
#else
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
#endif
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool Made() const { return !root_.empty(); }
    std::wstring Path() const {
#ifdef _WIN32
        return root_.wstring();
#else
        return Utf8ToWide(root_.string());
#endif
    }
    std::string Native() const { return root_.string(); }
    const std::filesystem::path& Root() const { return root_; }

    // Puts a file at a path relative to the folder ('/' between names), making the folders on the way.
    void Write(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path p = root_ / std::filesystem::u8path(relative);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // The names directly in the folder.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(root_)) names.push_back(e.path().filename().string());
        return names;
    }
    // Empties the folder, keeping it.
    void Clear() const {
        for (const auto& e : std::filesystem::directory_iterator(root_)) std::filesystem::remove_all(e.path());
    }

private:
#ifdef _WIN32
    // Read-only files too, as a test may leave them.
    static void RemoveTree(const std::wstring& path) {
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = fd.cFileName;
                if (name == L"." || name == L"..") continue;
                const std::wstring child = path + L"\\" + name;
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(child);
                else
                    DeleteFileW(child.c_str());
            } while (FindNextFileW(h, &fd));
            FindClose(h);
        }
        RemoveDirectoryW(path.c_str());
    }
#endif

    std::filesystem::path root_;
};

}  // namespace support
