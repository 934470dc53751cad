// Built-in functions of control programs. None is built yet: every call reports an unknown function.
#include "script/basic_translator.h"
#include "script/error_texts.h"

bool BASICTRANSLATOR::CallFunction(const std::string& /*name*/, VARIABLE& result) {
    result.Clear();
    SetError(ERR_NO_FUNCTION);
    return false;
}
