#pragma once
// The poll of a lift block whose lift controller cannot be read (Attrib bit 29, "Лифт зарубежного
// производства"): up to twelve wired lift signals, described by the record's input table (ABLIFT), make the
// lift's state. Runs on the polling thread with thread.Current the block, selected; the result is that of
// PollLiftBlock (-1, 0, 1).
class ComThread;

int PollAbliftLift(ComThread& thread);
// NewState bit 8 (door open) from the door signal: inverted with Attrib bit 15, used with UsePIN bit 1.
void EvaluateAbliftDoor(ComThread& thread, bool door);
