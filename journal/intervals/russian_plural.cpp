/*
 * Picks the Russian noun form from the last two digits of a number and puts the number before it.
 */
#include "journal/intervals/russian_plural.h"

std::string_view RussianPluralForm(long long n, std::string_view one, std::string_view few,
                                   std::string_view many) {
    // The remainder is negated rather than n itself, which avoids overflow at the lowest long
    // long; -21 gives 21 and so the form of one.
    const long long a = n < 0 ? -(n % 100) : n % 100;
    // 11 … 14 take many whatever their last digit, e.g. 112 gives a = 12.
    if (a >= 11 && a <= 14)
        return many;
    switch (a % 10) {
    case 1:
        return one;
    case 2:
    case 3:
    case 4:
        return few;
    default:
        return many;
    }
}

std::string CountWithNoun(long long n, std::string_view one, std::string_view few, std::string_view many) {
    return std::to_string(n) + " " + std::string(RussianPluralForm(n, one, few, many));
}
