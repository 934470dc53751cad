#pragma once
// Russian plural forms of a noun after a number: "1 день", "2 дня", "5 дней", "21 день".
#include <string>
#include <string_view>

// The form for n: one ("день") for 1, 21, 31 …; few ("дня") for 2–4, 22–24 …; many ("дней") for the
// rest, 11–14 included.
std::string_view RussianPluralForm(long long n, std::string_view one, std::string_view few,
                                   std::string_view many);
// The number, a blank and the noun in its form.
std::string CountWithNoun(long long n, std::string_view one, std::string_view few, std::string_view many);
