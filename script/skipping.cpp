// Text that is passed over: comments, and the blocks a condition skips.
#include "script/basic_translator.h"
#include "script/error_texts.h"

// rem ...: the rest of the line, read as tokens up to the line end.
bool BASICTRANSLATOR::Rem() {
    for (;;) {
        switch (SkipToken()) {
        case TokenKind::EndOfLine:
            ErrorCode_ = ERR_NONE;
            return true;
        case TokenKind::EndOfText:
            SetError(ERR_UNEXPECTED_END);
            return false;
        default:
            break;
        }
    }
}

bool BASICTRANSLATOR::SkipBlock(std::uint32_t opener, std::uint32_t closer, bool stopAtElse, int error) {
    const std::size_t line = TokenLineStart_;
    int open = 1;
    for (;;) {
        switch (SkipToken()) {
        case TokenKind::EndOfText:
            SetErrorAt(error, line);
            return false;
        case TokenKind::Keyword:
            if (Code == KW_REM) {
                SkipLine();
            } else if (Code == opener) {
                ++open;
            } else if ((Code == closer && --open == 0) || (stopAtElse && Code == KW_ELSE && open == 1)) {
                // Text passed over is not checked.
                ErrorCode_ = ERR_NONE;
                return true;
            }
            break;
        default:
            break;
        }
    }
}
