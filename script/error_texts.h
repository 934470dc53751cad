#pragma once
// Error codes of a control-program run and their texts.
#include <string_view>

// 0 is no error; the codes follow the table of texts.
enum ProgramError : int {
    ERR_NONE = 0,
    ERR_SYNTAX = 1,
    ERR_PARENTHESES = 2,
    ERR_NOT_EXPRESSION = 3,
    ERR_NO_DELIMITER_AFTER_VARIABLE = 4,
    ERR_NO_EQUALS = 5,
    ERR_NO_STATEMENT_DELIMITER = 6,
    ERR_NO_STATEMENT = 7,
    ERR_UNEXPECTED_END = 8,
    ERR_UNEXPECTED_LINE_END = 9,
    ERR_NO_COMPARISON = 10,
    ERR_BAD_COMPARISON = 11,
    ERR_NO_THEN = 12,
    ERR_NO_LABEL = 13,
    ERR_LABEL_NOT_FOUND = 14,
    ERR_GOSUB_TOO_DEEP = 15,
    ERR_RETURN_WITHOUT_GOSUB = 16,
    ERR_MISUSED_STATEMENT = 17,
    ERR_NO_VARIABLE = 18,
    ERR_NO_TO = 19,
    ERR_BAD_TO = 20,
    ERR_FOR_TOO_DEEP = 21,
    ERR_NO_NEXT = 22,
    ERR_NEXT_WITHOUT_FOR = 23,
    ERR_OBJECT_VARIABLE = 24,
    ERR_SYSTEM_VARIABLE = 25,
    ERR_READ_ONLY = 26,
    ERR_ELSE_WITHOUT_THEN = 27,
    ERR_BAD_NUMBER = 28,
    ERR_NO_CLOSING_QUOTE = 29,
    ERR_NO_COMMA = 30,
    ERR_BAD_STREAM = 31,
    ERR_TIME_LIMIT = 32,
    ERR_FILE_NOT_FOUND = 33,
    ERR_OPEN_FAILED = 34,
    ERR_NO_FUNCTION = 35,
    ERR_WRONG_TYPE = 36,
    ERR_UNKNOWN_VARIABLE = 37,
    ERR_TYPE_CHANGE = 38,
    ERR_BAD_ARGUMENTS = 39,
    ERR_IF_TOO_DEEP = 40,
    ERR_ENDIF_WITHOUT_IF = 41,
    ERR_NO_ENDIF = 42,
    ERR_TOO_MANY_NAMES = 43,
    ERR_WHILE_TOO_DEEP = 44,
    ERR_NO_WEND = 45,
    ERR_WEND_WITHOUT_WHILE = 46,
    ERR_ZERO_STEP = 47,
};

inline constexpr int ProgramErrorCount = 48;

// The text of a code; "" for a code outside the table.
std::string_view ProgramErrorText(int code);
