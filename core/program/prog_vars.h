#pragma once
// The named variables of the control programs that keep their values from one run to the next.
#include "core/record/variable.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct PROGVAR {
    static constexpr std::size_t NameLength = 15; // characters

    std::string Name;
    VARIABLE Value;
};

// The list in order of creation. Names are cut to 15 characters when stored and when searched, so a longer
// name finds its own variable again. The interpreter (polling thread) and the editor (window thread) both
// reach the list; a lock keeps each call whole.
class MYPROGVARS {
public:
    MYPROGVARS() = default;
    MYPROGVARS(const MYPROGVARS&) = delete;
    MYPROGVARS& operator=(const MYPROGVARS&) = delete;

    // False for an empty name; names compare exactly, letter case counting.
    bool Find(std::string_view name, int& index) const;
    // Converts the value into an existing variable's own kind (false when it cannot), else appends a new
    // variable of the value's kind. Reals become text by the number format.
    bool Set(std::string_view name, const VARIABLE& value,
             std::string_view numberFormat = InitialNumberFormat);
    bool Get(std::string_view name, VARIABLE& value) const;
    bool GetAt(int index, PROGVAR& record) const;
    void Clear();

private:
    int IndexOf(std::string_view name) const;

    mutable std::mutex Lock_;
    std::vector<PROGVAR> Vars_;
};

// The program's one list.
extern MYPROGVARS MyProgVars;
