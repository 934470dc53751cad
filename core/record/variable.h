#pragma once
// A value of the control-program language: a tag and the value it names, with the conversions between the
// kinds. The language's operators on values are the interpreter's (script/value_operators.h).
#include "core/text/float_format.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

class VARIABLE {
public:
    // The numbers are the language's type numbers (function VarType).
    enum class Kind : std::uint8_t { None = 0, Integer = 1, Real = 2, String = 3 };
    // Longest text GetString gives, in characters.
    static constexpr std::size_t TextChars = 255;

    VARIABLE() = default;
    explicit VARIABLE(std::int32_t value) : Value_(value) {}
    explicit VARIABLE(double value) : Value_(value) {}
    explicit VARIABLE(std::string_view value) : Value_(std::string(value)) {}
    explicit VARIABLE(const char* value) : Value_(std::string(value)) {}
    explicit VARIABLE(std::string value) : Value_(std::move(value)) {}

    Kind Tag() const { return static_cast<Kind>(Value_.index()); }
    bool IsNone() const { return Tag() == Kind::None; }
    // The value when the tag matches, else 0, 0.0 or an empty text.
    std::int32_t Integer() const;
    double Real() const;
    const std::string& String() const;

    void Clear() { Value_ = std::monostate{}; }
    // Same kind and same value (not the language's "=").
    bool operator==(const VARIABLE&) const = default;

    // Becomes a copy of the source; a none source leaves the value as it is.
    void Assign(const VARIABLE& source);
    void SetString(std::string_view text);

    // An integer in decimal, a real by the number format, a text cut to 255 characters; false (and "")
    // for none.
    bool GetString(std::string& text, std::string_view numberFormat = InitialNumberFormat) const;
    // A real truncated toward zero; a text by its leading decimal integer (0 when there is none); false
    // for none.
    bool GetInt(std::int32_t& value) const;
    // A text by its leading decimal number (0.0 when there is none); false for none.
    bool GetDouble(double& value) const;
    // Converts the source into this value's own kind and stores it; false, nothing changed, when this
    // value or the source is none. The kind never changes.
    bool AssignConverted(const VARIABLE& source, std::string_view numberFormat = InitialNumberFormat);

    // Equal values: two integers, or reals when either is real, or two texts exactly; false for none and
    // for an integer with a text.
    static bool SameValue(const VARIABLE& a, const VARIABLE& b);

private:
    std::variant<std::monostate, std::int32_t, double, std::string> Value_;
};

// A real truncated toward zero into 32 bits; NaN and values out of range give the smallest integer, as
// the processor's own conversion does.
std::int32_t TruncateToInt32(double value);
// The leading decimal integer of a text: blanks, an optional sign, digits; 0 when it starts otherwise.
// Wraps at 32 bits.
std::int32_t LeadingInteger(std::string_view text);
// The leading decimal number of a text: blanks, an optional sign, digits with an optional point and
// exponent; 0.0 when it starts otherwise.
double LeadingNumber(std::string_view text);
