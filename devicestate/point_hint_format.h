#pragma once
// Numbers put into captions through a template taken from the map or a settings file. The template is
// never given to printf: its first conversion (flags "-+ #0", width, precision, an ignored length
// modifier, and one of d i u x X o e E f F g G) prints the value, "%%" prints "%", and everything else,
// other conversions included, is printed as text.
#include <string>
#include <string_view>

// Integer conversions print the value cut toward zero to a 32-bit integer (u, x, X, o as its unsigned
// bits); floating conversions print it as a double. Width and precision are limited to 99.
std::string FormatTemplateNumber(std::string_view pattern, double value);

// The numeric conversions of the template as FormatTemplateNumber reads them: "%%" counts as none, and a
// '%' that starts no numeric conversion as none.
int CountTemplateConversions(std::string_view pattern);
