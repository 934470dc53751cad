/*
 * Keeps the installed interpreter and the two shared pointers; RunControlProgram hands one run to
 * the interpreter for ProgramCallerThread and turns its result into 1 or 0.
 */
#include "devices/polling/com_thread_program.h"

std::atomic<HWND> ProgramWindow{0};
std::atomic<ComThread*> ProgramCallerThread{nullptr};

namespace {

std::atomic<ControlProgramService*> Service{nullptr};

} // namespace

void InstallControlProgram(ControlProgramService* service) {
    Service = service;
}

int RunControlProgram() {
    ControlProgramService* service = Service.load();
    if (!service)
        return 1;
    return service->RunStep(ProgramCallerThread.load()) ? 1 : 0;
}
