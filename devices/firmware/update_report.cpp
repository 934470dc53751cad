/*
 * Builds one report line from an optional time stamp, the text and an optional CR LF, converts it
 * from UTF-8 to code page 1251, and appends it to Update.txt.
 */
#include "devices/firmware/update_report.h"

#include "core/files/file.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/program_path.h"

#include <string>

void AppendUpdateReport(std::string_view text, bool newLine, bool withTime) {
    TAppendFile file(MakeProgramPath("Update.txt"));
    if (!file.IsOpen())
        return;
    std::string line;
    if (withTime)
        line = FormatDateTime("dd.mm.yyyy hh:nn:ss", Now()) + "     ";
    line += text;
    if (newLine)
        line += "\r\n";
    const std::string bytes = Utf8ToCp1251(line);
    file.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}
