#pragma once

// Number texts as the user types and reads them in the tables. Texts are
// UTF-8; the decimal separator is passed in, or taken from DecimalSeparator().
// No locale-dependent C function ever sees the user's text.
//
// (Examples of every rule are documented with the implementation.)

#include <cstdint>
#include <string>

long double StrToFloat(const std::string &Text, char DecimalSeparator);
int32_t StrToInt(const std::string &Text);
std::string FloatToStr(double Value, char DecimalSeparator);

// The decimal separator of the regional setting in force.
char DecimalSeparator();
// Reads the regional setting again (at start-up and when the system reports
// changed settings).
void RefreshDecimalSeparator();

long double StrToFloat(const std::string &Text); // with DecimalSeparator()
std::string FloatToStr(double Value);            // with DecimalSeparator()
