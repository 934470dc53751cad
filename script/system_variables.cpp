// System variables of control programs (names beginning with "@"). None is built yet: reading or setting
// one reports an unknown system variable.
#include "script/basic_translator.h"
#include "script/error_texts.h"

bool BASICTRANSLATOR::ReadSystemVariable(const std::string& /*name*/, VARIABLE& result) {
    result.Clear();
    SetError(ERR_SYSTEM_VARIABLE);
    return false;
}

bool BASICTRANSLATOR::WriteSystemVariable(const std::string& /*name*/, const VARIABLE& /*value*/) {
    SetError(ERR_SYSTEM_VARIABLE);
    return false;
}
