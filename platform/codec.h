#pragma once
// Text codecs at the edge: UTF-8 inside, Windows-1251 or CP866 in files and on the wire.
#include <cstddef>
#include <string>
#include <string_view>

// Bytes in Windows-1251 to UTF-8. Every byte has a form (0x98 maps to U+0098).
std::string Cp1251ToUtf8(std::string_view bytes);
// UTF-8 to Windows-1251; a character with no 1251 form, or a broken UTF-8 sequence, becomes "?".
std::string Utf8ToCp1251(std::string_view text);

std::string Cp866ToUtf8(std::string_view bytes);
std::string Utf8ToCp866(std::string_view text);

// One Windows-1251 byte as UTF-8 and back ('?' for no form).
std::string Cp1251CharToUtf8(unsigned char byte);
unsigned char UnicodeToCp1251(char32_t code);

// Characters, not bytes, of a UTF-8 text.
std::size_t Utf8Length(std::string_view text);
// The first maxChars characters of a UTF-8 text.
std::string Utf8Truncate(std::string_view text, std::size_t maxChars);
// Decodes a UTF-8 text into code points; broken sequences give U+FFFD.
std::u32string Utf8ToUtf32(std::string_view text);
std::string Utf32ToUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t code);

// Letter case of Latin and Cyrillic letters (Windows-1251 repertoire) in UTF-8 texts.
std::string Utf8ToUpper(std::string_view text);
std::string Utf8ToLower(std::string_view text);
