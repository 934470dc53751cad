// PRINT, INPUT, OUTPUT, OPEN, CLOSE and RUN need the output streams and files, which are not built yet:
// such a statement ends the run with "misused statement".
#include "script/basic_translator.h"
#include "script/error_texts.h"
#include "script/not_available.h"

#include <string>

bool BASICTRANSLATOR::StreamStatement(const char* what) {
    ReportNotAvailable(std::string("Оператор ") + what + " программы управления");
    SetError(ERR_MISUSED_STATEMENT);
    return false;
}
