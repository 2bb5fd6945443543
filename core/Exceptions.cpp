/*
 * Builds the program's errors around one Message string, whose own buffer what() hands out, valid
 * until Message changes or dies.
 */
#include "core/Exceptions.h"

#include <utility>

Exception::Exception(std::string AMessage) : Message(std::move(AMessage)) {}
Exception::~Exception() = default;
const char *Exception::what() const noexcept { return Message.c_str(); }

EConvertError::~EConvertError() = default;

EOverflow::EOverflow() : Exception("Floating point overflow") {}
EOverflow::~EOverflow() = default;

void RaiseOverflow() { throw EOverflow(); }
