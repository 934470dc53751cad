#include "script/click_program.h"

#include "platform/file_replace.h"

bool RunClickProgramFile(const std::string& path) {
    std::string program;
    if (!ReadWholeFile(path, program) || program.empty())
        return false;
    // The program text goes to a temporary interpreter here once the control language is in place;
    // until then a loaded program counts as run.
    return true;
}
