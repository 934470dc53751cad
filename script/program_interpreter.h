#pragma once
// The one interpreter of the map set's control program: the polling thread of channel 0 runs it after
// every cycle while ProgEnable is set, and the program window loads, checks and restarts it.
#include "script/basic_translator.h"

// Null before CreateProgramInterpreter and after DestroyProgramInterpreter.
extern BASICTRANSLATOR* ProgramInterpreter;

// Made when the program starts, before any window, and given to the polling thread; click programs of
// map objects run through it from then on.
void CreateProgramInterpreter();
// Taken from the polling thread and freed; called when the polling threads have stopped.
void DestroyProgramInterpreter();
