// Kind 10: an analog value of an analog sensor block or of a duplex data block.
#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "devices/polling/com_thread.h"
#include "devices/polls/derived/derived_poll.h"

namespace {

constexpr std::size_t AnalogChannels = 4;

// The duplex block's value ParNum less Zero; false when the value is negative and only positive values
// count (the value is then 0).
bool DuplexValue(const TGraphPoint& block, const TKindArea& k, float& value) {
    value = block.GetDuplexValue(k.ParNum) - static_cast<float>(k.Zero.load());
    if (value < 0.0f && k.OnlyPositive != 0) {
        value = 0.0f;
        return false;
    }
    return true;
}

// The value of a duplex block's meter; false when the poll ends without messages.
bool DeriveDuplex(const TGraphPoint& block, TKindArea& k) {
    const TKindArea& b = block.KindArea;
    if (b.DataValid == 0) {
        k.HaveValue = 0;
        return false;
    }
    k.HaveValue = 1;
    float value = 0.0f;
    switch (b.Device) {
    case 0:
        k.RawIsFloat = 1;
        k.RawFloat = 0.0f;
        break;
    case 1:
    case 2: {
        k.RawIsFloat = 1;
        const int bound = b.Device == 1 ? 10 : 26;
        if (k.ParNum < bound)
            DuplexValue(block, k, value);
        k.RawFloat = value;
        break;
    }
    case 3:
        k.RawIsFloat = 1;
        DuplexValue(block, k, value);
        k.RawFloat = value;
        break;
    case 4:
    case 5:
        k.RawIsFloat = 1;
        if (!DuplexValue(block, k, value))
            k.HaveValue = 0;
        k.RawFloat = value;
        break;
    default:
        break;
    }
    return true;
}

} // namespace

void DeriveAnalog(ComThread& thread) {
    TGraphPoint* block = BeginDerived(thread);
    if (!block)
        return;
    TKindArea& k = thread.Current->KindArea;
    switch (block->Type) {
    case KindAnalogBlock:
        if (k.ParNum < AnalogChannels) {
            k.RawIsFloat = 0;
            std::int64_t value =
                static_cast<std::int64_t>(block->KindArea.Measurement[k.ParNum].load()) - k.Zero.load();
            if (value < 0 && k.OnlyPositive != 0)
                value = 0;
            k.RawInt = static_cast<std::int32_t>(value);
            k.HaveValue = 1;
        } else {
            k.RawInt = 0;
        }
        break;
    case KindDuplexBlock:
        if (!DeriveDuplex(*block, k))
            return;
        break;
    default:
        break;
    }
    PostPollMessages(thread);
}
