/*
 * Saves control-program text with every line end made CR LF, encoded in Windows-1251.
 */
#include "script/program_file.h"

#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

bool SaveProgramFile(const std::string& fileName, std::string_view text) {
    std::string lines;
    lines.reserve(text.size() + text.size() / 16);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) {
            lines.append(text.substr(i));
            lines += "\r\n";
            break;
        }
        lines.append(text.substr(i, end - i));
        lines += "\r\n";
        i = end + 1;
        // CR LF counts as one line end, and a lone CR or LF as one each: 'a\nb' and 'a\r\nb' both
        // give 'a\r\nb\r\n', 'a\n\nb' keeps its empty line, and an empty text writes an empty
        // file.
        if (text[end] == '\r' && i < text.size() && text[i] == '\n')
            ++i;
    }
    return ReplaceFile(MakeProgramPath(fileName.empty() ? std::string("Test.bas") : fileName),
                       Utf8ToCp1251(lines));
}
