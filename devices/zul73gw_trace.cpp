/*
 * Appends one line, stamped with the current time, ended with CRLF and converted to CP1251, to the
 * log of a numbered stream under the program path (stream 3 writes Debug\Stream3.log). Stream 0
 * writes nothing, and a file that cannot be opened is skipped silently.
 */
#include "devices/zul73gw_trace.h"

#include "core/file.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/program_path.h"

void WriteStreamTrace(int stream, const std::string& line) {
    if (stream == 0)
        return;
    TAppendFile file(MakeProgramPath("Debug\\Stream" + std::to_string(stream) + ".log"));
    if (!file.IsOpen())
        return;
    const std::string text =
        Utf8ToCp1251(FormatDateTime("dd.mm.yyyy hh:nn:ss", Now()) + ": " + line + "\r\n");
    file.Write(text.data(), static_cast<std::uint32_t>(text.size()));
}
