#pragma once

// The error types the program raises. Every failure is reported by an
// exception; the application object shows `Message` in the error box.

#include <exception>
#include <string>

class Exception : public std::exception {
public:
  explicit Exception(std::string AMessage = {});
  ~Exception() override;
  const char *what() const noexcept override;

  std::string Message;
};

// A text that is not a valid number.
class EConvertError : public Exception {
public:
  using Exception::Exception;
  ~EConvertError() override;
};

// A floating-point result beyond the range it has to be stored in.
// Its message is always "Floating point overflow".
class EOverflow : public Exception {
public:
  EOverflow();
  ~EOverflow() override;
};

// Throws EOverflow. Out of line, so that the arithmetic that checks for an
// overflow (StoreDouble in Float.h) stays small where it is inlined.
[[noreturn]] void RaiseOverflow();
