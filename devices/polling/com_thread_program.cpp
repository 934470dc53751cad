#include "devices/polling/com_thread_program.h"

std::atomic<HWND> ProgramWindow{0};
std::atomic<ComThread*> ProgramCallerThread{nullptr};

int RunControlProgram() {
    return 1;
}
