#pragma once
// Signal sets of an indication/control block: outputs, inputs and extra signals, bit n = signal n.
// The block's poll writes them; derived channel switches set outputs from their own polls.
#include "core/record/shared_value.h"

#include <cstdint>

struct QEMSTATE {
    SharedValue<std::uint8_t> Outputs;
    SharedValue<std::uint8_t> Inputs;
    SharedValue<std::uint8_t> Extra;

    // Bit n (0..7); false for n outside 0..7.
    bool IsOutput(int n) const { return Test(Outputs, n); }
    bool IsInput(int n) const { return Test(Inputs, n); }
    bool IsExtra(int n) const { return Test(Extra, n); }
    // Sets or clears output n (0..7); nothing for n outside 0..7.
    void SetOutput(int n, bool on) {
        if (n < 0 || n > 7)
            return;
        const auto bit = static_cast<std::uint8_t>(1u << n);
        if (on)
            Outputs.fetch_or(bit);
        else
            Outputs.fetch_and(static_cast<std::uint8_t>(~bit));
    }

private:
    static bool Test(const SharedValue<std::uint8_t>& set, int n) {
        return n >= 0 && n <= 7 && (set >> n & 1) != 0;
    }
};
