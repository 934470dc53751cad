#include "core/record/variable.h"

std::int32_t VARIABLE::Integer() const {
    const auto* v = std::get_if<std::int32_t>(&Value_);
    return v ? *v : 0;
}

double VARIABLE::Real() const {
    const auto* v = std::get_if<double>(&Value_);
    return v ? *v : 0.0;
}

const std::string& VARIABLE::String() const {
    static const std::string empty;
    const auto* v = std::get_if<std::string>(&Value_);
    return v ? *v : empty;
}
