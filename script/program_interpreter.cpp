#include "script/program_interpreter.h"

#include "devices/com_thread_program.h"

#include <memory>

BASICTRANSLATOR* ProgramInterpreter = nullptr;

namespace {

class CyclicProgram final : public ControlProgramService {
public:
    bool RunStep(ComThread* caller) override { return Interpreter.Run(caller); }

    BASICTRANSLATOR Interpreter;
};

std::unique_ptr<CyclicProgram> Cyclic;

} // namespace

void CreateProgramInterpreter() {
    if (Cyclic)
        return;
    Cyclic = std::make_unique<CyclicProgram>();
    ProgramInterpreter = &Cyclic->Interpreter;
    InstallControlProgram(Cyclic.get());
}

void DestroyProgramInterpreter() {
    InstallControlProgram(nullptr);
    ProgramInterpreter = nullptr;
    Cyclic.reset();
}
