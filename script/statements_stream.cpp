// PRINT, INPUT, OUTPUT, OPEN, CLOSE and RUN need the output streams and files, which are not built yet:
// such a statement ends the run with "misused statement".
#include "core/services/unavailable_service.h"
#include "script/basic_translator.h"
#include "script/error_texts.h"

#include <string>

bool BASICTRANSLATOR::StreamStatement(const char* what) {
    ReportServiceUnavailable(std::string("Оператор ") + what + " программы управления");
    SetError(ERR_MISUSED_STATEMENT);
    return false;
}
