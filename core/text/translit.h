#pragma once
// Cyrillic to Latin letters for SMS texts and file names.
#include <string>
#include <string_view>

// Replaces each Cyrillic letter А..я of a UTF-8 text by its Latin form:
//   А A  Б B  В V  Г G  Д D  Е E  Ж ZH  З Z  И I  Й JJ  К K  Л L  М M  Н N  О O  П P
//   Р R  С S  Т T  У U  Ф F  Х KH  Ц C  Ч CH  Ш SH  Щ SHH  Ъ "  Ы Y  Ь '  Э EH  Ю JU  Я JA
// and the same in lower case. Every other character (Ё and ё included) is copied unchanged.
std::string TranslitToLatin(std::string_view text);
