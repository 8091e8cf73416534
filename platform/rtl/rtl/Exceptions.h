// Exception classes of the run-time library. Failures are exceptions; EAbort
// is the silent abort that the application's exception handling never shows.
#pragma once
#include <stdexcept>
#include <string>

namespace korva {

class Exception : public std::exception {
public:
  explicit Exception(std::string message) : Message(std::move(message)) {}
  ~Exception() override = default;
  const char* what() const noexcept override { return Message.c_str(); }
  virtual const char* ClassName() const noexcept { return "Exception"; }
  std::string Message;
};

#define KORVA_EXCEPTION_CLASS(Name, Base)                                       \
  class Name : public Base {                                                    \
  public:                                                                       \
    using Base::Base;                                                           \
    const char* ClassName() const noexcept override { return #Name; }          \
  };

// The silent abort: raised after a field check has shown its own message.
class EAbort : public Exception {
public:
  EAbort() : Exception("Operation aborted") {}
  explicit EAbort(std::string message) : Exception(std::move(message)) {}
  const char* ClassName() const noexcept override { return "EAbort"; }
};

KORVA_EXCEPTION_CLASS(EDatabaseError, Exception)
KORVA_EXCEPTION_CLASS(EConvertError, Exception)
KORVA_EXCEPTION_CLASS(EListError, Exception)
KORVA_EXCEPTION_CLASS(EVariantError, Exception)
KORVA_EXCEPTION_CLASS(EInOutError, Exception)
KORVA_EXCEPTION_CLASS(EInvalidOperation, Exception)
KORVA_EXCEPTION_CLASS(EComponentError, Exception)
KORVA_EXCEPTION_CLASS(EReadError, Exception)

// Raises the silent abort.
[[noreturn]] inline void Abort() { throw EAbort(); }

}  // namespace korva
