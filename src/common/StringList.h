#pragma once
// An unsorted list of lines read as "name=value" pairs, as the alternate-key options are kept.
#include <cwctype>
#include <string>
#include <vector>

class TStringList {
public:
    wchar_t NameValueSeparator = L'=';

    int Count() const { return static_cast<int>(lines_.size()); }
    const std::wstring& Strings(int i) const { return lines_.at(static_cast<size_t>(i)); }
    void Add(const std::wstring& s) { lines_.push_back(s); }
    void Clear() { lines_.clear(); }

    // The text before the first separator; empty when the line has none.
    std::wstring Names(int i) const {
        const std::wstring& s = Strings(i);
        size_t p = s.find(NameValueSeparator);
        return p == std::wstring::npos ? std::wstring() : s.substr(0, p);
    }
    std::wstring ValueFromIndex(int i) const {
        const std::wstring& s = Strings(i);
        size_t p = s.find(NameValueSeparator);
        return p == std::wstring::npos ? std::wstring() : s.substr(p + 1);
    }
    // The value of the first line whose name matches without regard to case; empty when none.
    std::wstring Values(const std::wstring& name) const {
        for (int i = 0; i < Count(); ++i)
            if (SameText(Names(i), name) && Strings(i).find(NameValueSeparator) != std::wstring::npos)
                return ValueFromIndex(i);
        return {};
    }

private:
    static bool SameText(const std::wstring& a, const std::wstring& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::towupper(a[i]) != std::towupper(b[i])) return false;
        return true;
    }
    std::vector<std::wstring> lines_;
};
