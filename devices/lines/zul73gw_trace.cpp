/*
 * Writes the network line drivers' trace lines and turns their error codes into texts. Each trace
 * line opens the stream's log file, appends one stamped line and closes it again.
 */
#include "devices/lines/zul73gw_trace.h"

#include "core/files/file.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/program_path.h"

#include <cstdio>

void WriteStreamTrace(int stream, const std::string& line) {
    // Stream 0 means tracing is off for that line, so no file is touched.
    if (stream == 0)
        return;
    TAppendFile file(MakeProgramPath("Debug\\Stream" + std::to_string(stream) + ".log"));
    // If the log cannot be opened, the line is dropped silently.
    if (!file.IsOpen())
        return;
    // The line is built in UTF-8 and converted as a whole, stamp and CR LF included.
    const std::string text =
        Utf8ToCp1251(FormatDateTime("dd.mm.yyyy hh:nn:ss", Now()) + ": " + line + "\r\n");
    file.Write(text.data(), static_cast<std::uint32_t>(text.size()));
}

std::string FormatTraceLine(const char* format, va_list args) {
    char text[256];
    // vsnprintf cuts a longer result to 255 characters plus the terminator. It uses up args, so
    // the caller must not reuse it.
    std::vsnprintf(text, sizeof text, format, args);
    return text;
}

std::string NetworkLineErrorText(int code, const char* notOpen) {
    static const char* const texts[] = {"Нет ошибок",
                                        nullptr,
                                        "Не удалось послать",
                                        "Не удалось прочитать",
                                        "Слишком много данных",
                                        "Нет данных",
                                        "Таймаут",
                                        "Не найден ESC",
                                        "Ошибка ID",
                                        "Ошибка KS",
                                        "Нет ZYL ответа"};
    // Code 1 has no fixed text (its slot in the table is null): the caller's device name is
    // returned instead.
    if (code == 1)
        return notOpen;
    // Negative codes and codes from 11 up get the generic text.
    if (code < 0 || code >= static_cast<int>(sizeof texts / sizeof texts[0]))
        return "Неизвестная ошибка";
    return texts[code];
}
