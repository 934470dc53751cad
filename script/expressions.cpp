// Expressions of control programs, by recursive descent straight from the tokens.
#include "core/record/variable.h"
#include "script/basic_translator.h"
#include "script/error_texts.h"
#include "script/value_operators.h"

namespace {

using BinaryOperator = VARIABLE (*)(const VARIABLE&, const VARIABLE&);

// Wrappers that give VARIABLE's operators the plain function-pointer type BinaryOperator, so the
// lookups below can return them.
VARIABLE Minus(const VARIABLE& left, const VARIABLE& right) {
    return left - right;
}
VARIABLE Times(const VARIABLE& left, const VARIABLE& right) {
    return left * right;
}
VARIABLE Divide(const VARIABLE& left, const VARIABLE& right) {
    return left / right;
}
VARIABLE Remainder(const VARIABLE& left, const VARIABLE& right) {
    return left % right;
}
VARIABLE BitAnd(const VARIABLE& left, const VARIABLE& right) {
    return left & right;
}
VARIABLE BitOr(const VARIABLE& left, const VARIABLE& right) {
    return left | right;
}

// Word and two-character delimiters share this level with <, = and >. As a result and, or and xor
// bind as loosely as comparisons, and all of them go left to right: "a = 1 or b" is "(a = 1) or
// b". Null ends the loop in Comparisons.
BinaryOperator ComparisonOperator(char code) {
    switch (code) {
    case DelimiterCode::LessOrEqual:
        return IsLessOrEqual;
    case DelimiterCode::GreaterOrEqual:
        return IsGreaterOrEqual;
    case DelimiterCode::NotEqual:
        return IsNotEqual;
    case DelimiterCode::Or:
        return LogicalOr;
    case DelimiterCode::And:
        return LogicalAnd;
    case DelimiterCode::Xor:
        return Xor;
    case '<':
        return IsLess;
    case '=':
        return IsEqual;
    case '>':
        return IsGreater;
    default:
        return nullptr;
    }
}

// Null for any other character ends the product loop and leaves the token for Sums.
BinaryOperator ProductOperator(char code) {
    switch (code) {
    case '%':
        return Remainder;
    case '*':
        return Times;
    case '/':
        return Divide;
    default:
        return nullptr;
    }
}

} // namespace

bool BASICTRANSLATOR::Evaluate(VARIABLE& result) {
    result.Clear();
    Scan();
    // An end of line is let through here; Primary then rejects it as a syntax error.
    if (Kind == TokenKind::EndOfText || Kind == TokenKind::None) {
        SetError(ERR_NOT_EXPRESSION);
        return false;
    }
    if (!Comparisons(result))
        return false;
    // Puts back the token after the expression, so the statement that reads on sees it first.
    Rewind();
    // The token after the expression may be a broken string.
    return ErrorCode_ == ERR_NONE;
}

// Counts one level of nesting for the scope of the caller.
bool BASICTRANSLATOR::Deeper() {
    // Each level of parentheses passes through Comparisons, and each exponent through Powers; both
    // count here. The caller must decrement Depth_ whenever this returned true.
    if (Depth_ >= MaxExpressionDepth) {
        SetError(ERR_SYNTAX);
        return false;
    }
    ++Depth_;
    return true;
}

bool BASICTRANSLATOR::Comparisons(VARIABLE& result) {
    if (!Deeper())
        return false;
    bool ok = Sums(result);
    while (ok && Kind == TokenKind::Delimiter && Token.size() == 1) {
        const BinaryOperator op = ComparisonOperator(Token[0]);
        if (!op)
            break;
        Scan();
        VARIABLE right;
        ok = Sums(right);
        if (ok)
            result = op(result, right);
    }
    // Decremented also when a sum failed, so the count stays balanced on the error path.
    --Depth_;
    return ok;
}

bool BASICTRANSLATOR::Sums(VARIABLE& result) {
    if (!Products(result))
        return false;
    // & and | are bitwise and share this level with + and -, left to right: "1 + 2 & 3" is (1 + 2)
    // & 3, which is 3.
    while (Kind == TokenKind::Delimiter && Token.size() == 1) {
        const char op = Token[0];
        if (op != '&' && op != '+' && op != '-' && op != '|')
            break;
        Scan();
        VARIABLE right;
        if (!Products(right))
            return false;
        switch (op) {
        case '&':
            result = BitAnd(result, right);
            break;
        case '+':
            result = Add(result, right, NumberFormat);
            break;
        case '-':
            result = Minus(result, right);
            break;
        default:
            result = BitOr(result, right);
            break;
        }
    }
    return true;
}

bool BASICTRANSLATOR::Products(VARIABLE& result) {
    if (!Powers(result))
        return false;
    while (Kind == TokenKind::Delimiter && Token.size() == 1) {
        const BinaryOperator op = ProductOperator(Token[0]);
        if (!op)
            break;
        Scan();
        VARIABLE right;
        if (!Powers(right))
            return false;
        result = op(result, right);
    }
    return true;
}

bool BASICTRANSLATOR::Powers(VARIABLE& result) {
    if (!Unary(result))
        return false;
    // Unary sits below the power, so "-2^2" is (-2)^2 = 4, and an exponent may carry its own sign,
    // as in "2^-1".
    if (!IsDelimiter('^'))
        return true;
    // Right to left: the exponent is a power again.
    Scan();
    if (!Deeper())
        return false;
    VARIABLE right;
    // This recursion makes "2^3^2" equal 2^(3^2) = 512. It does not pass through Comparisons, so
    // Deeper counts it to bound chains of powers.
    const bool ok = Powers(right);
    --Depth_;
    if (ok)
        result = Power(result, right);
    return ok;
}

bool BASICTRANSLATOR::Unary(VARIABLE& result) {
    char op = 0;
    // Only one sign is taken: in "--1" the second minus reaches Primary as a delimiter and gives a
    // syntax error.
    if (IsDelimiter('+') || IsDelimiter('-') || IsDelimiter(DelimiterCode::Not)) {
        op = Token[0];
        Scan();
    }
    if (!Operand(result))
        return false;
    if (op == 0)
        return true;
    // A sign before a string is an error, + included, even though + changes nothing.
    if (result.Tag() == VARIABLE::Kind::String) {
        SetError(ERR_WRONG_TYPE);
        return false;
    }
    if (op == '-')
        Negate(result);
    else if (op == DelimiterCode::Not)
        LogicalNot(result);
    return true;
}

bool BASICTRANSLATOR::Operand(VARIABLE& result) {
    if (!IsDelimiter('('))
        return Primary(result);
    Scan();
    if (!Comparisons(result))
        return false;
    if (!IsDelimiter(')')) {
        SetError(ERR_PARENTHESES);
        return false;
    }
    Scan();
    return true;
}

bool BASICTRANSLATOR::Primary(VARIABLE& result) {
    switch (Kind) {
    case TokenKind::Name:
        if (!GetValue(result))
            return false;
        break;
    case TokenKind::Number:
        // A point makes a real read by LeadingNumber. Without one, the integer forms go through
        // ParseNumber, whose bad digit shows only in ErrorCode_.
        if (Token.find('.') != std::string::npos) {
            result = VARIABLE(LeadingNumber(Token));
        } else {
            result = VARIABLE(ParseNumber(Token));
            if (ErrorCode_ != ERR_NONE)
                return false;
        }
        break;
    case TokenKind::String:
        // A string without its closing quote is told by the error code already set, not by the
        // token kind.
        if (ErrorCode_ == ERR_NO_CLOSING_QUOTE)
            return false;
        result = VARIABLE(Token);
        break;
    default:
        SetError(ERR_SYNTAX);
        return false;
    }
    // Moves past the operand, keeping the rule that each level returns with the following token
    // scanned.
    Scan();
    return true;
}

bool BASICTRANSLATOR::ExpectComma() {
    // Reads one token on, so the comma must be the token right after the caller's current one.
    Scan();
    if (IsDelimiter(','))
        return true;
    SetError(ERR_NO_COMMA);
    return false;
}

bool BASICTRANSLATOR::IntArgument(std::int32_t& value) {
    VARIABLE argument;
    if (!ExpectComma() || !Evaluate(argument))
        return false;
    // GetInt decides which values count as integers; any value it refuses is error 39.
    if (!argument.GetInt(value)) {
        SetError(ERR_BAD_ARGUMENTS);
        return false;
    }
    return true;
}

bool BASICTRANSLATOR::StringArgument(std::string& text) {
    VARIABLE argument;
    if (!ExpectComma() || !Evaluate(argument))
        return false;
    // Numbers are not turned into text: only a string value is accepted.
    if (argument.Tag() != VARIABLE::Kind::String) {
        SetError(ERR_BAD_ARGUMENTS);
        return false;
    }
    text = argument.String();
    return true;
}
