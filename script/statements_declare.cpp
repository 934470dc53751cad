// DIM declarations.
#include "core/program/prog_vars.h"
#include "platform/codec.h"
#include "script/basic_translator.h"
#include "script/error_texts.h"

#include <vector>

// dim NAME [= VALUE] {, NAME [= VALUE]} as TYPE: runs only in the first run, so the values are set once.
bool BASICTRANSLATOR::Dim() {
    // In later runs the whole statement is passed over like a comment.
    if (!FirstRun)
        return Rem();
    struct Declared {
        std::string Name;
        VARIABLE Initial;
    };
    std::vector<Declared> names;
    for (;;) {
        Scan();
        if (Kind != TokenKind::Name) {
            SetError(ERR_NO_VARIABLE);
            return false;
        }
        if (names.size() >= MaxDimNames) {
            SetError(ERR_TOO_MANY_NAMES);
            return false;
        }
        // Names are cut by Utf8Truncate to DimNameChars before they are stored.
        names.push_back({Utf8Truncate(Token, DimNameChars), VARIABLE()});
        Scan();
        if (IsDelimiter('=')) {
            if (!Evaluate(names.back().Initial))
                return false;
            Scan();
        }
        if (IsDelimiter(','))
            continue;
        // 'as' arrives as a name token, already lower case, since it is not in the keyword table.
        if (Kind == TokenKind::Name && Token == "as")
            break;
        SetError(ERR_MISUSED_STATEMENT);
        return false;
    }
    Scan();
    VARIABLE::Kind type = VARIABLE::Kind::None;
    if (Kind == TokenKind::Name) {
        if (Token == "integer" || Token == "int")
            type = VARIABLE::Kind::Integer;
        else if (Token == "float" || Token == "double")
            type = VARIABLE::Kind::Real;
        else if (Token == "string" || Token == "str")
            type = VARIABLE::Kind::String;
    }
    if (type == VARIABLE::Kind::None) {
        SetError(ERR_MISUSED_STATEMENT);
        return false;
    }
    // Names are set one by one, so when a later name fails, the earlier ones are already stored.
    for (const Declared& name : names) {
        VARIABLE value = name.Initial;
        if (value.IsNone()) {
            if (type == VARIABLE::Kind::Integer)
                value = VARIABLE(std::int32_t{0});
            else if (type == VARIABLE::Kind::Real)
                value = VARIABLE(0.0);
            else
                value = VARIABLE("");
        } else if (value.Tag() != type) {
            // An initial value must have exactly the declared type: 'dim x = 1 as float' fails,
            // since 1 is an integer.
            SetError(ERR_WRONG_TYPE);
            return false;
        }
        VARIABLE existing;
        // A name already held with another type cannot be declared with a new one; the same type
        // just gets the new value.
        if (MyProgVars.Get(name.Name, existing) && existing.Tag() != type) {
            SetError(ERR_TYPE_CHANGE);
            return false;
        }
        MyProgVars.Set(name.Name, value, NumberFormat);
    }
    return true;
}
