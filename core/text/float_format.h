#pragma once
// Reals as text by a format picture: "0" a digit always shown, "#" a digit shown when significant, "." the
// decimal point, "," thousands grouping, "E+"/"E-" an exponent, ";" the pictures for positive, negative and
// zero values, quoted text copied as it stands. The number is rounded half away from zero to the digits the
// picture shows. The decimal point is always ".".
#include <cstddef>
#include <string>
#include <string_view>

// The picture control programs start with: one decimal always, up to eight when significant.
inline constexpr std::string_view InitialNumberFormat = "0.0#######";
// Longest picture a program may set, in characters.
inline constexpr std::size_t NumberFormatChars = 31;

std::string FormatFloat(double value, std::string_view picture);
