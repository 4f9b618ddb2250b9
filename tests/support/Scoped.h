#pragma once
// Installs a replacement for one of the program's swappable services for the lifetime of a scope
// and puts the previous one back, also when a test fails half-way.
#include <utility>

namespace support {

// For a service installed by pointer (an interface the test implements).
template <class Interface, Interface* (*Install)(Interface*)>
class ScopedInstall {
public:
    explicit ScopedInstall(Interface& replacement) : previous_(Install(&replacement)) {}
    ~ScopedInstall() { Install(previous_); }
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

private:
    Interface* previous_;
};

// For a service installed by value (a function); the replacement may be empty.
template <class T, T (*Install)(T)>
class ScopedValue {
public:
    explicit ScopedValue(T replacement) : previous_(Install(std::move(replacement))) {}
    ~ScopedValue() { Install(std::move(previous_)); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T previous_;
};

}  // namespace support
