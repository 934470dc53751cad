#pragma once
// The key-holder card (photo, name, organisation) of the main window, reached through one service.
// Until the main window installs it, the stand-in shows nothing and says "not available" once.
#include "core/keys/touch_keys.h"

class IKeyHolderCard {
public:
    virtual ~IKeyHolderCard() = default;
    // Made on first use, shown for the record.
    virtual void Show(const TMCODE& record) = 0;
    virtual void Hide() = 0;
};

void SetKeyHolderCard(IKeyHolderCard* service);
IKeyHolderCard& KeyHolderCard();

inline void ShowUserFoto(const TMCODE& record) {
    KeyHolderCard().Show(record);
}
inline void HideUserFoto() {
    KeyHolderCard().Hide();
}
