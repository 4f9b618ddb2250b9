#pragma once
// The program's exception classes. Every error carries a class name and a message, which is
// what the exception log writes on its first line ("ClassName: message").
#include <stdexcept>
#include <string>

#include "toolkit/Text.h"

class Exception : public std::exception {
public:
    explicit Exception(std::wstring message) : message_(std::move(message)), narrow_(WideToUtf8(message_)) {}
    const std::wstring& Message() const { return message_; }
    virtual const wchar_t* ClassName() const { return L"Exception"; }
    const char* what() const noexcept override { return narrow_.c_str(); }

private:
    std::wstring message_;
    std::string narrow_;
};

#define CORVANE_EXCEPTION_CLASS(Name, Base)                                  \
    class Name : public Base {                                               \
    public:                                                                  \
        using Base::Base;                                                    \
        const wchar_t* ClassName() const override { return L## #Name; }      \
    };

// A silent abort: ends the current handler without any message or log.
CORVANE_EXCEPTION_CLASS(EAbort, Exception)
CORVANE_EXCEPTION_CLASS(ERangeError, Exception)
CORVANE_EXCEPTION_CLASS(EIntOverflow, Exception)
CORVANE_EXCEPTION_CLASS(EConvertError, Exception)
CORVANE_EXCEPTION_CLASS(EInvalidOperation, Exception)
CORVANE_EXCEPTION_CLASS(EIniFileException, Exception)
CORVANE_EXCEPTION_CLASS(ESocketError, Exception)
// Automation errors: EOleException carries the automation server's own message (the driver's),
// EOleSysError a failure of the automation machinery itself (no such ProgID, no such member).
CORVANE_EXCEPTION_CLASS(EOleError, Exception)
CORVANE_EXCEPTION_CLASS(EOleSysError, EOleError)
CORVANE_EXCEPTION_CLASS(EOleException, EOleSysError)
CORVANE_EXCEPTION_CLASS(EVariantInvalidOpError, Exception)

// The class name and message of any exception, also of ones not derived from Exception.
std::wstring ExceptionClassName(const std::exception& e);
std::wstring ExceptionMessage(const std::exception& e);
