#pragma once
// Installs a replacement for one of the program's swappable services for the lifetime of a scope
// and puts the previous one back, also when a test fails half-way.

namespace support {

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

}  // namespace support
