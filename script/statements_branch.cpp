// IF/ELSE/ENDIF, GOTO and GOSUB/RETURN.
#include "platform/codec.h"
#include "script/basic_translator.h"
#include "script/error_texts.h"

// if CONDITION then ... [else ...] endif
bool BASICTRANSLATOR::If() {
    // Nesting is bounded by MaxIfDepth because each open IF holds a flag in IfFlags_.
    if (IfDepth_ >= MaxIfDepth) {
        SetError(ERR_IF_TOO_DEEP);
        return false;
    }
    VARIABLE condition;
    if (!Evaluate(condition))
        return false;
    Scan();
    if (!NotAtEnd())
        return false;
    if (!IsKeyword(KW_THEN)) {
        SetError(ERR_NO_THEN);
        return false;
    }
    std::int32_t truth = 0;
    if (!condition.GetInt(truth)) {
        SetError(ERR_BAD_ARGUMENTS);
        return false;
    }
    // The flag tells ELSE which branch ran; ENDIF pops it.
    IfFlags_[static_cast<std::size_t>(IfDepth_++)] = truth != 0 ? 1 : 0;
    if (truth != 0)
        return true;
    // Go on at this IF's own ELSE or ENDIF.
    if (!SkipBlock(KW_IF, KW_ENDIF, true, ERR_UNEXPECTED_END))
        return false;
    // The found ELSE or ENDIF is put back and runs next as a statement: ELSE sees flag 0 and lets
    // its branch run, while ENDIF pops the flag.
    Rewind();
    return true;
}

bool BASICTRANSLATOR::Else() {
    if (IfDepth_ == 0) {
        SetError(ERR_ELSE_WITHOUT_THEN);
        return false;
    }
    if (IfFlags_[static_cast<std::size_t>(IfDepth_ - 1)] == 0)
        return true;
    // The condition held: skip the ELSE branch up to its ENDIF, which then runs next.
    if (!SkipBlock(KW_IF, KW_ENDIF, false, ERR_NO_ENDIF))
        return false;
    // The ENDIF is read again so that EndIf pops this IF.
    Rewind();
    return true;
}

bool BASICTRANSLATOR::EndIf() {
    if (IfDepth_ == 0) {
        SetError(ERR_ENDIF_WITHOUT_IF);
        return false;
    }
    --IfDepth_;
    return true;
}

bool BASICTRANSLATOR::Goto() {
    Scan();
    if (!NotAtEnd())
        return false;
    if (Kind != TokenKind::Name) {
        SetError(ERR_NO_LABEL);
        return false;
    }
    return JumpToLabel(Token);
}

bool BASICTRANSLATOR::Gosub() {
    Scan();
    if (!NotAtEnd())
        return false;
    if (Kind != TokenKind::Name) {
        SetError(ERR_NO_LABEL);
        return false;
    }
    // At most StackEntries - 1 GOSUBs may be open at once.
    if (GosubCount_ >= StackEntries - 1) {
        SetError(ERR_GOSUB_TOO_DEEP);
        return false;
    }
    // The saved place is just after the label name, so RETURN goes on with the rest of the GOSUB
    // statement.
    GosubStack_[static_cast<std::size_t>(GosubCount_++)] = Here();
    return JumpToLabel(Token);
}

bool BASICTRANSLATOR::Return() {
    if (GosubCount_ == 0) {
        SetError(ERR_RETURN_WITHOUT_GOSUB);
        return false;
    }
    GoTo(GosubStack_[static_cast<std::size_t>(--GosubCount_)]);
    // The text after 'gosub name' is checked here, once control comes back to it.
    return EndStatement();
}

bool BASICTRANSLATOR::JumpToLabel(const std::string& name) {
    // The jump's own line is kept for ERR_LABEL_NOT_FOUND, since the search moves the scan
    // position.
    const std::size_t jumpLine = TokenLineStart_;
    NameBuffer = name + ":";
    return FindLabel(jumpLine);
}

// A label is a name ending in ":" followed by ";", found from the start of the text.
bool BASICTRANSLATOR::FindLabel(std::size_t jumpLine) {
    // Each search starts from the top, so the first matching label wins; a label inside quotes is
    // a string token and never matches, and Utf8ToLower makes non-ASCII letters ignore case too.
    const std::string wanted = Utf8ToLower(NameBuffer);
    Pos_ = LineStart_ = 0;
    for (;;) {
        const TokenKind kind = SkipToken();
        if (kind == TokenKind::EndOfText) {
            SetErrorAt(ERR_LABEL_NOT_FOUND, jumpLine);
            return false;
        }
        if (kind == TokenKind::Name && Token.size() == wanted.size() && Token.back() == ':' &&
            Utf8ToLower(Token) == wanted)
            break;
    }
    // Tokens passed over may have set an error, such as an unclosed quote; it is cleared once the
    // label is found.
    ErrorCode_ = ERR_NONE;
    Scan();
    if (!IsDelimiter(';')) {
        SetError(ERR_NO_DELIMITER_AFTER_VARIABLE);
        return false;
    }
    return true;
}
