#include "script/click_program.h"

#include "script/basic_translator.h"

bool RunClickProgramFile(const std::string& path) {
    // Each click gets an interpreter of its own: its DIM lines always run and its number format starts
    // afresh, while the program variables are the shared ones.
    BASICTRANSLATOR interpreter;
    if (interpreter.LoadFromFile(path) == 0)
        return false;
    interpreter.Run();
    return true;
}
