/*
 * Turns a double into text by a picture of digit places. FormatFloat handles NaN and infinity,
 * splits the picture into up to three sections and picks one by sign and zero; Section then scans
 * that picture for its places, grouping and exponent. ToDecimal takes 15 significant digits of the
 * magnitude. LayOut rounds them to the digits the picture shows and splits them into integer,
 * fraction and exponent, and Render walks the picture again, placing those digits and copying
 * every other character. Values that a picture without an exponent cannot hold fall back to
 * General.
 */
#include "core/text/float_format.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Significant digits taken from a double before rounding to the picture: enough for every double written
// in decimal, few enough to drop the noise of binary fractions (0.1 + 0.2 shows as 0.3).
constexpr int SignificantDigits = 15;
// Above this a picture without an exponent gives way to the general form.
constexpr double LargestFixed = 1e18;

// A non-negative decimal 0.d1d2d3... x 10^Exponent; no digits is zero. No trailing zero digits.
struct Decimal {
    // Digits run most significant first: 1234.5 is "12345" with Exponent 4.
    std::string Digits;
    int Exponent = 0;

    bool IsZero() const { return Digits.empty(); }

    void DropTrailingZeros() {
        while (!Digits.empty() && Digits.back() == '0')
            Digits.pop_back();
    }

    // Keeps the first `keep` digits, rounding half away from zero.
    void Round(int keep) {
        if (keep >= static_cast<int>(Digits.size()))
            return;
        // LayOut passes Exponent plus the shown decimals, so a keep below 0 means the first digit
        // lies at least two places past the last shown one and the value is zero; 0.0004 with one
        // decimal gives keep -2.
        if (keep < 0) {
            Digits.clear();
            return;
        }
        // Only the first dropped digit decides, and the magnitude carries no sign, so this rounds
        // half away from zero.
        const bool up = Digits[static_cast<std::size_t>(keep)] >= '5';
        Digits.resize(static_cast<std::size_t>(keep));
        // Carry example: 9.95 to one decimal has Digits "995" and keep 2; the nines become zeros,
        // a '1' goes in front and Exponent rises from 1 to 2, which reads as 10.
        if (up) {
            int i = keep - 1;
            while (i >= 0 && Digits[static_cast<std::size_t>(i)] == '9')
                Digits[static_cast<std::size_t>(i--)] = '0';
            if (i >= 0) {
                ++Digits[static_cast<std::size_t>(i)];
            } else {
                // With keep 0 the same path turns 0.06 at one decimal into "1" with Exponent 0,
                // that is 0.1.
                Digits.insert(Digits.begin(), '1');
                ++Exponent;
            }
        }
        // The carry leaves zeros at the end, and dropping them keeps the no-trailing-zero rule
        // that LayOut relies on.
        DropTrailingZeros();
    }
};

Decimal ToDecimal(double magnitude) {
    Decimal d;
    if (magnitude == 0)
        return d;
    char buffer[64];
    // Scientific form with 14 decimals gives 15 significant digits: 1234.5 becomes
    // "1.23450000000000e+03". The point is removed, and the exponent gets 1 added because Decimal
    // counts from 0.d, not d.d.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                       std::chars_format::scientific, SignificantDigits - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.')
            d.Digits += c;
    // std::from_chars does not accept a leading '+', so the sign is stripped and applied here by
    // hand.
    std::string_view exponent = text.substr(e + 1);
    const bool negative = !exponent.empty() && exponent.front() == '-';
    if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+'))
        exponent.remove_prefix(1);
    int value = 0;
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), value);
    d.Exponent = (negative ? -value : value) + 1;
    d.DropTrailingZeros();
    return d;
}

// Gives 15 significant digits with an upper-case exponent: 1e20 gives "1E+20".
std::string General(double value) {
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, SignificantDigits);
    std::string text(buffer, written.ptr);
    for (char& c : text)
        if (c == 'e')
            c = 'E';
    return text;
}

bool IsPlace(char c) {
    return c == '0' || c == '#';
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

// Where an exponent starts: "E+", "E-", "e+" or "e-".
bool IsExponentAt(std::string_view text, std::size_t i) {
    return i + 1 < text.size() && (text[i] == 'E' || text[i] == 'e') &&
           (text[i + 1] == '+' || text[i + 1] == '-');
}

// The pictures for positive, negative and zero values.
std::vector<std::string_view> SplitSections(std::string_view picture) {
    // A ';' inside quotes does not split. After two splits, any further ';' stays in the third
    // section, so "0;-0;z;w" gives "0", "-0" and "z;w".
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const char c = picture[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (IsQuote(c)) {
            quote = c;
        } else if (c == ';' && sections.size() < 2) {
            sections.push_back(picture.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(picture.substr(start));
    return sections;
}

// What one picture asks for.
struct Section {
    std::string_view Text;
    int IntegerPlaces = 0; // digit places before the point
    int IntegerZeros = 0;  // places from the first "0" before the point up to the point
    int MinDecimals = 0;   // up to the last "0" after the point
    int MaxDecimals = 0;   // every place after the point
    bool Thousands = false;
    bool Scientific = false;
    int ExponentDigits = 0;

    // "#,##0.00" gives 4 integer places, IntegerZeros 1, 2 minimum and 2 maximum decimals, and
    // grouping; "0.0#######" gives 1, 1, 1 and 8.
    explicit Section(std::string_view text) : Text(text) {
        bool afterPoint = false;
        int firstZero = -1;
        char quote = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (IsQuote(c)) {
                quote = c;
            } else if (IsExponentAt(text, i)) {
                Scientific = true;
                // The '0's after "E+" or "E-" set the minimum exponent width.
                for (i += 2; i < text.size() && text[i] == '0'; ++i)
                    ++ExponentDigits;
                // Whatever follows the exponent is plain text.
                Finish(firstZero);
                return;
            } else if (IsPlace(c) && !afterPoint) {
                if (c == '0' && firstZero < 0)
                    firstZero = IntegerPlaces;
                ++IntegerPlaces;
            } else if (IsPlace(c)) {
                ++MaxDecimals;
                if (c == '0')
                    MinDecimals = MaxDecimals;
            } else if (c == '.') {
                afterPoint = true;
            } else if (c == ',') {
                Thousands = true;
            }
        }
        Finish(firstZero);
    }

    // From the first '0' to the point every place always shows a digit; '#' places before it show
    // one only when the number reaches them.
    void Finish(int firstZero) { IntegerZeros = firstZero < 0 ? 0 : IntegerPlaces - firstZero; }
};

// The digits of a number laid out for one picture.
struct Layout {
    std::string Integer;  // integer digits, no leading zeros ("" for zero)
    std::string Fraction; // at least MinDecimals digits
    int Exponent = 0;     // for a scientific picture
    bool Zero = true;
};

// Scientific pictures round to the total place count and shift the exponent so the digits fill the
// integer places: 1234.5 with "0.00E+00" keeps "123", with Exponent 4 - 1 = 3, Integer "1" and
// Fraction "23".
Layout LayOut(const Section& section, double magnitude) {
    Layout out;
    Decimal d = ToDecimal(magnitude);
    if (section.Scientific) {
        const int places = section.IntegerPlaces;
        d.Round(places + section.MaxDecimals);
        out.Zero = d.IsZero();
        out.Exponent = out.Zero ? 0 : d.Exponent - places;
        std::string digits = d.Digits;
        // Padding gives Render a digit for every integer place: 1 with "00E+0" lays out as "10"
        // with exponent -1.
        if (digits.size() < static_cast<std::size_t>(places))
            digits.resize(static_cast<std::size_t>(places), '0');
        out.Integer = digits.substr(0, static_cast<std::size_t>(places));
        out.Fraction = digits.substr(static_cast<std::size_t>(places));
    } else {
        d.Round(d.Exponent + section.MaxDecimals);
        out.Zero = d.IsZero();
        if (!out.Zero && d.Exponent > 0) {
            // The first Exponent digits form the integer part, padded with zeros when needed: 1200
            // has Digits "12" and Exponent 4, giving Integer "1200".
            out.Integer = d.Digits.substr(0, static_cast<std::size_t>(d.Exponent));
            out.Integer.resize(static_cast<std::size_t>(d.Exponent), '0');
            if (d.Digits.size() > static_cast<std::size_t>(d.Exponent))
                out.Fraction = d.Digits.substr(static_cast<std::size_t>(d.Exponent));
        } else if (!out.Zero) {
            // Values below 1 get -Exponent zeros before their digits: 0.05 (Digits "5", Exponent
            // -1) gives Fraction "05".
            out.Fraction = std::string(static_cast<std::size_t>(-d.Exponent), '0') + d.Digits;
        }
    }
    // Zeros beyond MinDecimals fall on optional '#' places and are dropped; a short fraction is
    // filled out to MinDecimals, so "0.00" turns "5" into "50".
    while (out.Fraction.size() > static_cast<std::size_t>(section.MinDecimals) && out.Fraction.back() == '0')
        out.Fraction.pop_back();
    if (out.Fraction.size() < static_cast<std::size_t>(section.MinDecimals))
        out.Fraction.resize(static_cast<std::size_t>(section.MinDecimals), '0');
    return out;
}

std::string Render(const Section& section, const Layout& layout, bool minus) {
    std::string out;
    if (minus)
        out += '-';
    const std::string& integer = layout.Integer;
    const int length = static_cast<int>(integer.size());
    // A digit at position p counted from the point, with its group separator.
    auto digit = [&](char c, int p) {
        out += c;
        if (section.Thousands && !section.Scientific && p > 0 && p % 3 == 0)
            out += ',';
    };
    // Integer digits that have no place of their own go in front of the first place.
    auto excess = [&] {
        if (section.Scientific)
            return;
        for (int j = 0; j < length - section.IntegerPlaces; ++j)
            digit(integer[static_cast<std::size_t>(j)], length - 1 - j);
    };
    const std::string_view text = section.Text;
    int integerPlace = 0, fractionPlace = 0;
    bool afterPoint = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsQuote(c)) {
            // A quote without its closing partner copies the rest of the picture.
            const std::size_t end = text.find(c, i + 1);
            const std::size_t stop = end == std::string_view::npos ? text.size() : end;
            out.append(text.substr(i + 1, stop - i - 1));
            i = stop;
        } else if (IsExponentAt(text, i)) {
            // The sign follows the value: "E-" shows only a minus, while "E+" always shows a sign.
            // 123 with "0.0E-0" gives "1.2E2".
            out += c;
            if (layout.Exponent < 0)
                out += '-';
            else if (text[i + 1] == '+')
                out += '+';
            std::string digits = std::to_string(std::abs(layout.Exponent));
            if (digits.size() < static_cast<std::size_t>(section.ExponentDigits))
                digits.insert(0, static_cast<std::size_t>(section.ExponentDigits) - digits.size(), '0');
            out += digits;
            // Skips the '0' places already counted into ExponentDigits; the text after them is
            // copied as it stands, and the walk ends there.
            for (i += 2; i < text.size() && text[i] == '0'; ++i) {
            }
            out.append(text.substr(i));
            break;
        } else if (IsPlace(c) && !afterPoint) {
            if (integerPlace == 0)
                excess();
            const int p = section.IntegerPlaces - 1 - integerPlace++;
            if (section.Scientific)
                out += integer[static_cast<std::size_t>(section.IntegerPlaces - 1 - p)];
            else if (p < length)
                digit(integer[static_cast<std::size_t>(length - 1 - p)], p);
            else if (p < section.IntegerZeros)
                digit('0', p);
        } else if (IsPlace(c)) {
            // Fraction holds at least MinDecimals digits, so only '#' places can run past it, and
            // they print nothing.
            if (fractionPlace < static_cast<int>(layout.Fraction.size()))
                out += layout.Fraction[static_cast<std::size_t>(fractionPlace)];
            ++fractionPlace;
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
            if (section.IntegerPlaces == 0)
                excess();
            // The point is left out when no fraction digit follows it: 5 with "0.##" gives "5".
            if (!layout.Fraction.empty())
                out += '.';
        } else if (c != ',') {
            out += c;
        }
    }
    return out;
}

} // namespace

std::string FormatFloat(double value, std::string_view picture) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    const std::vector<std::string_view> sections = SplitSections(picture);
    const bool negative = value < 0;
    std::size_t index = 0;
    // A negative value in the second section gets no '-' from Render, so that section's own text
    // supplies any sign: -5 with "0;(0)" gives "(5)".
    if (negative && sections.size() > 1 && !sections[1].empty())
        index = 1;
    const bool hasZeroSection = sections.size() > 2 && !sections[2].empty();
    if (value == 0 && hasZeroSection)
        index = 2;
    // An empty chosen section, such as the whole of an empty picture, gives the general form.
    if (sections[index].empty())
        return General(value);
    const Section section(sections[index]);
    const double magnitude = std::fabs(value);
    if (!section.Scientific && magnitude >= LargestFixed)
        return General(value);
    const Layout layout = LayOut(section, magnitude);
    // A value that rounds to zero also uses the zero section: 0.004 with "0.00;;'nil'" prints
    // "nil".
    if (layout.Zero && hasZeroSection && index != 2) {
        const Section zero(sections[2]);
        return Render(zero, LayOut(zero, 0.0), false);
    }
    // A negative value that rounds to zero loses its minus: -0.004 with "0.00" gives "0.00".
    return Render(section, layout, negative && index == 0 && !layout.Zero);
}
