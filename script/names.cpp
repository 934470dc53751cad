// What a name in a control program stands for, and assignment to a name.
#include "core/program/prog_vars.h"
#include "script/basic_translator.h"
#include "script/error_texts.h"

#include <array>

namespace {

// A named integer that ValueOfName matches by exact text.
struct Constant {
    std::string_view Name;
    std::int32_t Value;
};

// Named integers: truth values, the largest integer and the object kinds.
constexpr std::array<Constant, 25> ConstantTable = {{
    {"false", 0},    {"true", 1},    {"maxint", 2147483647}, {"tplift", 0},        {"tptemperature", 1},
    {"tpohrana", 2}, {"tpparam", 3}, {"tpqeml", 4},          {"tpcly", 5},         {"tpwlv", 6},
    {"tpqem", 7},    {"tpfqt", 8},   {"tpind", 9},           {"tpaparam", 10},     {"tptumbler", 11},
    {"tpzxrl", 12},  {"tpjq1", 13},  {"tpqlnrc", 14},        {"tppicture", 15},    {"tpsmoke", 16},
    {"tpping", 17},  {"tpfqte", 18}, {"tpfqts", 19},         {"tptumblerqem", 20}, {"tptm", 21},
}};

constexpr double Pi = 3.141592653589793;

} // namespace

// One token of look-ahead tells a call from a name. Rewind puts that token back, so the Scan in
// Primary reads it next.
bool BASICTRANSLATOR::GetValue(VARIABLE& result) {
    const std::string name = Token;
    Scan();
    if (IsDelimiter('('))
        return CallFunction(name, result);
    Rewind();
    return ValueOfName(name, result);
}

bool BASICTRANSLATOR::ValueOfName(const std::string& name, VARIABLE& result) {
    // Lookup order is '@' system variables, then names with a point as object variables, then
    // constants, then pi, then program variables. So a program variable named true or pi is never
    // read here.
    if (!name.empty() && name[0] == '@')
        return ReadSystemVariable(name, result);
    if (name.find('.') != std::string::npos)
        return GetObjectVariable(name, result);
    for (const Constant& constant : ConstantTable)
        if (constant.Name == name) {
            result = VARIABLE(constant.Value);
            return true;
        }
    if (name == "pi") {
        result = VARIABLE(Pi);
        return true;
    }
    // A stored variable whose kind is none counts as unknown.
    if (!MyProgVars.Get(name, result) || result.IsNone()) {
        SetError(ERR_UNKNOWN_VARIABLE);
        return false;
    }
    return true;
}

bool BASICTRANSLATOR::AssignValue(const VARIABLE& value) {
    if (!NameBuffer.empty() && NameBuffer[0] == '@')
        return WriteSystemVariable(NameBuffer, value);
    // The object setter may set its own error; error 24 is only the fallback when it set none.
    if (NameBuffer.find('.') != std::string::npos) {
        if (SetObjectVariable(NameBuffer, value))
            return true;
        if (ErrorCode_ == ERR_NONE)
            SetError(ERR_OBJECT_VARIABLE);
        return false;
    }
    // A value without a kind cannot make a variable, new or old.
    if (value.IsNone() || !MyProgVars.Set(NameBuffer, value, NumberFormat)) {
        // Any refusal from Set, like a value with no kind, ends as error 38.
        SetError(ERR_TYPE_CHANGE);
        return false;
    }
    return true;
}
