/*
 * Implements the language value as a variant whose index is the Kind tag, with typed accessors
 * that answer a neutral value on a mismatch. The conversions parse texts by hand and read numbers
 * in the "C" notation. AssignConverted and SameValue are built on GetInt, GetDouble and GetString,
 * so changing how one kind converts changes both assignment and comparison.
 */
#include "core/record/variable.h"

#include "platform/codec.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a number in the "C" notation whatever the process locale.
double ReadCNumber(const std::string& text) {
    // Made once on the first call and kept for the process; strtod_l with it reads '.' as the
    // point even when the process locale uses a comma.
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    return ::strtod_l(text.c_str(), nullptr, c);
}

} // namespace

std::int32_t TruncateToInt32(double value) {
    // The negated test also catches NaN, since every comparison with NaN is false. The bounds lie
    // one past each end, so -2147483648.9 truncates to INT32_MIN, 2147483647.9 to INT32_MAX, and
    // 2147483648.0 gives INT32_MIN.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

std::int32_t LeadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::uint32_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    // Negating through unsigned keeps "-2147483648" exact: 0u - 2147483648u is 2147483648u, which
    // reads back as INT32_MIN.
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

double LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    const std::size_t start = i;
    // start stays before the sign, so strtod_l receives the sign together with the digits.
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && IsDigit(text[i]); ++i)
            ++digits;
    // A sign or point with no digit on either side, such as "-." or ".e5", gives 0.0.
    if (digits == 0)
        return 0.0;
    // An exponent counts only with digits after it.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        // Without an exponent digit only the mantissa is read: "2e+x" gives 2.0.
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    // Only the scanned prefix is passed, so strtod_l cannot take forms the scan rejected, such as
    // hex, "inf" or "nan".
    return ReadCNumber(std::string(text.substr(start, i - start)));
}

std::int32_t VARIABLE::Integer() const {
    const auto* v = std::get_if<std::int32_t>(&Value_);
    return v ? *v : 0;
}

double VARIABLE::Real() const {
    const auto* v = std::get_if<double>(&Value_);
    return v ? *v : 0.0;
}

const std::string& VARIABLE::String() const {
    // A static empty string lets a mismatch return a reference without pointing at a temporary.
    static const std::string empty;
    const auto* v = std::get_if<std::string>(&Value_);
    return v ? *v : empty;
}

void VARIABLE::Assign(const VARIABLE& source) {
    if (!source.IsNone())
        Value_ = source.Value_;
}

void VARIABLE::SetString(std::string_view text) {
    Value_ = std::string(text);
}

bool VARIABLE::GetString(std::string& text, std::string_view numberFormat) const {
    switch (Tag()) {
    case Kind::Integer:
        text = std::to_string(Integer());
        return true;
    case Kind::Real:
        text = FormatFloat(Real(), numberFormat);
        return true;
    case Kind::String:
        // The limit counts characters as Utf8Length measures them, not bytes.
        text = Utf8Length(String()) > TextChars ? Utf8Truncate(String(), TextChars) : String();
        return true;
    case Kind::None:
        break;
    }
    text.clear();
    return false;
}

bool VARIABLE::GetInt(std::int32_t& value) const {
    switch (Tag()) {
    case Kind::Integer:
        value = Integer();
        return true;
    case Kind::Real:
        value = TruncateToInt32(Real());
        return true;
    case Kind::String:
        value = LeadingInteger(String());
        return true;
    case Kind::None:
        break;
    }
    return false;
}

bool VARIABLE::GetDouble(double& value) const {
    switch (Tag()) {
    case Kind::Integer:
        value = Integer();
        return true;
    case Kind::Real:
        value = Real();
        return true;
    case Kind::String:
        value = LeadingNumber(String());
        return true;
    case Kind::None:
        break;
    }
    return false;
}

bool VARIABLE::AssignConverted(const VARIABLE& source, std::string_view numberFormat) {
    if (IsNone() || source.IsNone())
        return false;
    // Same kind copies directly, so a text source into a text value is not cut to 255 characters.
    if (Tag() == source.Tag()) {
        Assign(source);
        return true;
    }
    switch (Tag()) {
    case Kind::Integer: {
        std::int32_t value = 0;
        // The getter's result is ignored because the source is not none. Example: real 3.9 stores
        // 3, and text " 12abc" stores 12.
        source.GetInt(value);
        Value_ = value;
        return true;
    }
    case Kind::Real: {
        double value = 0;
        source.GetDouble(value);
        Value_ = value;
        return true;
    }
    case Kind::String: {
        std::string text;
        // An integer source becomes its decimal text; a real one is formatted by numberFormat.
        source.GetString(text, numberFormat);
        Value_ = std::move(text);
        return true;
    }
    case Kind::None:
        break;
    }
    return false;
}

bool VARIABLE::SameValue(const VARIABLE& a, const VARIABLE& b) {
    if (a.IsNone() || b.IsNone())
        return false;
    if (a.Tag() == Kind::Integer && b.Tag() == Kind::Integer)
        return a.Integer() == b.Integer();
    // A real on either side compares both as doubles, so integer 3 equals real 3.0 and text "3.0"
    // equals real 3.0, while text "3" against integer 3 falls through to false.
    if (a.Tag() == Kind::Real || b.Tag() == Kind::Real) {
        double x = 0, y = 0;
        a.GetDouble(x);
        b.GetDouble(y);
        return x == y;
    }
    if (a.Tag() == Kind::String && b.Tag() == Kind::String)
        return a.String() == b.String();
    return false;
}
