// Fuzz target of control programs: the input is a program file (Windows-1251). Besides not crashing: the
// scanner reaches the end of the text in at most one token per byte, every expression either gives a value
// or an error from the table, a whole run ends with a code from the table on a line of the text, and number
// texts read back as the numbers they were made from.
#include "core/text/float_format.h"
#include "core/program/prog_vars.h"
#include "core/settings/settings.h"
#include "core/record/variable.h"
#include "platform/codec.h"
#include "script/basic_translator.h"
#include "script/error_texts.h"
#include "tests/fuzz/fuzz_check.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace {

int LineCount(std::string_view text) {
    int lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++lines;
    return lines;
}

void ScanAll(BASICTRANSLATOR& interpreter, std::size_t size) {
    interpreter.StartAtTop();
    for (std::size_t tokens = 0;; ++tokens) {
        FUZZ_CHECK(tokens <= size + 1);
        const TokenKind kind = interpreter.Scan();
        if (kind == TokenKind::EndOfText || kind == TokenKind::None)
            break;
        FUZZ_CHECK(!interpreter.Token.empty() || kind == TokenKind::String);
        FUZZ_CHECK((kind == TokenKind::Keyword) == (interpreter.Code != 0));
    }
}

void EvaluateAll(BASICTRANSLATOR& interpreter, std::size_t size) {
    interpreter.StartAtTop();
    for (std::size_t expressions = 0; expressions <= size + 1; ++expressions) {
        VARIABLE value;
        const bool ok = interpreter.Evaluate(value);
        FUZZ_CHECK(ok == (interpreter.Error() == 0));
        FUZZ_CHECK(interpreter.Error() >= 0 && interpreter.Error() < ProgramErrorCount);
        // Past the expression, or past whatever stopped it.
        const TokenKind kind = interpreter.Scan();
        if (kind == TokenKind::EndOfText || kind == TokenKind::None)
            break;
        interpreter.SetError(0);
    }
}

void RunWhole(BASICTRANSLATOR& interpreter, std::string_view text) {
    MyProgVars.Clear();
    const bool ok = interpreter.Run();
    FUZZ_CHECK(ok == (interpreter.Error() == 0));
    FUZZ_CHECK(interpreter.Error() >= 0 && interpreter.Error() < ProgramErrorCount);
    FUZZ_CHECK(!ProgramErrorText(interpreter.Error()).empty());
    FUZZ_CHECK(interpreter.ErrorLine() >= 0 && interpreter.ErrorLine() <= LineCount(text));
    FUZZ_CHECK(ok || interpreter.ErrorLine() >= 1);
}

// The first bytes as a real and an integer; the rest as a picture.
void Numbers(std::string_view in) {
    double real = 0;
    std::int32_t integer = 0;
    if (in.size() >= sizeof real)
        std::memcpy(&real, in.data(), sizeof real);
    if (in.size() >= sizeof integer)
        std::memcpy(&integer, in.data(), sizeof integer);
    const std::string picture = Cp1251ToUtf8(in.substr(std::min(in.size(), sizeof real)));

    FUZZ_CHECK(LeadingInteger(std::to_string(integer)) == integer);
    const std::string shown = FormatFloat(real, picture);
    FUZZ_CHECK(shown.size() <= 400 + picture.size() * 20);
    if (std::isfinite(real) && std::fabs(real) < 1e15) {
        const double back = LeadingNumber(FormatFloat(real, "0.00000000E+000"));
        FUZZ_CHECK(std::fabs(back - real) <= std::fabs(real) * 1e-8);
    }
    VARIABLE text;
    text.SetString(Cp1251ToUtf8(in));
    std::int32_t asInteger = 0;
    double asReal = 0;
    FUZZ_CHECK(text.GetInt(asInteger) && text.GetDouble(asReal));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Endless programs end quickly.
    MaxProgTime = 5;
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const std::string text = Cp1251ToUtf8(in);
    BASICTRANSLATOR interpreter;
    interpreter.SetProgramText(text);
    ScanAll(interpreter, text.size());
    EvaluateAll(interpreter, text.size());
    interpreter.NumberFormat = "0.00";
    const std::size_t end = text.find('\0');
    RunWhole(interpreter, std::string_view(text).substr(0, end));
    Numbers(in);
    return 0;
}
