/*
 * Owns the single cyclic interpreter and connects it to the polling thread and to the
 * click-program service. CreateProgramInterpreter builds it once, publishes it in
 * ProgramInterpreter and installs it. DestroyProgramInterpreter undoes this in reverse order, so
 * both services are taken away before the interpreter is freed.
 */
#include "script/program_interpreter.h"

#include "core/services/click_program_service.h"
#include "devices/polling/com_thread_program.h"
#include "script/click_program.h"

#include <memory>

BASICTRANSLATOR* ProgramInterpreter = nullptr;

namespace {

class CyclicProgram final : public ControlProgramService {
public:
    bool RunStep(ComThread* caller) override { return Interpreter.Run(caller); }

    BASICTRANSLATOR Interpreter;
};

// Click programs run each in an interpreter of its own.
class ClickPrograms final : public IClickProgramService {
public:
    bool RunClickProgramFile(const std::string& path) override { return ::RunClickProgramFile(path); }
};

std::unique_ptr<CyclicProgram> Cyclic;
ClickPrograms Clicks;

} // namespace

void CreateProgramInterpreter() {
    // A second call keeps the interpreter already made.
    if (Cyclic)
        return;
    Cyclic = std::make_unique<CyclicProgram>();
    ProgramInterpreter = &Cyclic->Interpreter;
    InstallControlProgram(Cyclic.get());
    SetClickProgramService(&Clicks);
}

void DestroyProgramInterpreter() {
    SetClickProgramService(nullptr);
    InstallControlProgram(nullptr);
    ProgramInterpreter = nullptr;
    Cyclic.reset();
}
