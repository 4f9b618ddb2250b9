/*
 * Turns any std::exception into the class name and message the log needs. Toolkit exceptions
 * report their own; bad_alloc and out_of_range get toolkit names; anything else is "Exception",
 * with what() read as UTF-8.
 */
#include "toolkit/Exceptions.h"

#include <typeinfo>

std::wstring ExceptionClassName(const std::exception& e) {
    if (auto p = dynamic_cast<const Exception*>(&e)) return p->ClassName();
    if (dynamic_cast<const std::bad_alloc*>(&e)) return L"EOutOfMemory";
    if (dynamic_cast<const std::out_of_range*>(&e)) return L"ERangeError";
    return L"Exception";
}

std::wstring ExceptionMessage(const std::exception& e) {
    if (auto p = dynamic_cast<const Exception*>(&e)) return p->Message();
    return Utf8ToWide(e.what());
}
