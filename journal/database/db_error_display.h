#pragma once
// Where database errors reach the dispatcher: the window layer installs a message window; until then
// showing does nothing and says so once in the general log.
#include <cstdint>
#include <string>

class IDbErrorDisplay {
public:
    virtual ~IDbErrorDisplay() = default;
    // A modal message window titled caption; owner is the owning window, or null for none.
    virtual void ShowMessageForm(void* owner, const std::string& text, const std::string& caption) = 0;
};

// Installs the display (null puts the stand-in back). It must outlive its use.
void SetDbErrorDisplay(IDbErrorDisplay* display);
IDbErrorDisplay& DbErrorDisplay();
