#pragma once
// A value of the control-program language: a tag and the value it names.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

class VARIABLE {
public:
    enum class Kind : std::uint8_t { None, Integer, Real, String };

    VARIABLE() = default;
    explicit VARIABLE(std::int32_t value) : Value_(value) {}
    explicit VARIABLE(double value) : Value_(value) {}
    explicit VARIABLE(std::string_view value) : Value_(std::string(value)) {}
    explicit VARIABLE(const char* value) : Value_(std::string(value)) {}

    Kind Tag() const { return static_cast<Kind>(Value_.index()); }
    // The value when the tag matches, else 0, 0.0 or an empty text.
    std::int32_t Integer() const;
    double Real() const;
    const std::string& String() const;

    void Clear() { Value_ = std::monostate{}; }
    bool operator==(const VARIABLE&) const = default;

private:
    std::variant<std::monostate, std::int32_t, double, std::string> Value_;
};
