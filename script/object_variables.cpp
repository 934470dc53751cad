// Object variables of control programs ("object.property"). None is built yet: every name is unknown.
#include "script/basic_translator.h"
#include "script/error_texts.h"

bool BASICTRANSLATOR::GetObjectVariable(const std::string& /*name*/, VARIABLE& result) {
    result.Clear();
    SetError(ERR_OBJECT_VARIABLE);
    return false;
}

bool BASICTRANSLATOR::SetObjectVariable(const std::string& /*name*/, const VARIABLE& /*value*/) {
    return false;
}
