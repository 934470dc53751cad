#pragma once
// Waits of the device polls on one line, with the values of the devices' own protocols as defaults. They
// belong to the line's polling thread; tests set them short.
#include <atomic>

struct DevicePollWaits {
    // Voice hold: how often the queued voice command is looked at.
    std::atomic<int> VoiceHoldStepMs{100};
    // Data block byte channel: each byte of a meter's answer.
    std::atomic<int> DuplexByteMs{1200};
    // КМ-5: the pause before its answer is read, and each byte of the answer.
    std::atomic<int> Km5AnswerWaitMs{200};
    std::atomic<int> Km5ByteMs{1000};
    // Host-link meters: the pause before the answer, and each character.
    std::atomic<int> HostLinkAnswerWaitMs{20};
    std::atomic<int> HostLinkCharacterMs{200};
    // SKU-02: each byte of the answer.
    std::atomic<int> Sku02ByteMs{600};
    // Serial lift controllers of the PKL protocol: each byte of the answer.
    std::atomic<int> PklByteMs{220};
};
