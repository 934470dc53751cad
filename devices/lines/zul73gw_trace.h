#pragma once
// Trace lines of the network line drivers: appended with a time stamp and CR LF to "Debug\Stream<n>.log" in
// the program folder, in Windows-1251, the same way as the serial port's traces. Nothing is written for
// stream 0 or when the "Debug" folder does not exist.
#include <cstdarg>
#include <string>

void WriteStreamTrace(int stream, const std::string& line);
// A trace line of at most 255 characters made from a printf format.
std::string FormatTraceLine(const char* format, va_list args);

// Texts of the error codes 0..10 that the gateway and the network line head share; notOpen names the device.
std::string NetworkLineErrorText(int code, const char* notOpen);
