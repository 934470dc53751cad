#pragma once
// Touch-key readers of the line blocks (1-Wire keys): reading a presented key, comparing it with the key
// registry (TmCodes), journalling it (kind 29), handing it to the reader controllers (kind 21) bound to the
// block and to the key-holder card of the main window, and answering the block. Polling thread only, with
// thread.Current the block and thread.SourceName its name.
#include "core/keys/touch_keys.h"

#include <cstdint>
#include <memory>
#include <string_view>

class ComThread;
class TGraphPoint;

// Screen-saver class of a presented key.
inline constexpr int KeyPresentedEvent = 16;
// Monitoring text of a key whose holder is not known.
inline constexpr std::string_view UnknownKeyText = "Неизвестный ключ";

// The reader of a lift block, after its telemetry byte was read: with EnableTouchMemory on and a key
// presented (Telemetry bit 6), reads the key, evaluates it and tells the block whether to let the holder in.
void ReadBlockKey(ComThread& thread);
// A fresh key record of the block's KeyGroup whose code comes from the requests (command, 0..3) of the
// block (DeviceQueryAlt: D1, D2 are code bytes 2i, 2i + 1); false at the first failing request.
bool KeyFromFourQueries(ComThread& thread, std::uint8_t command, TMCODE& key);
// Journals a presented key and hands it to the block's reader controllers; reader: the block's reader
// number. known comes in as the caller found it and leaves as the last reader controller found it. A code
// whose first four bytes are all 0xFF is no key: nothing happens.
void EvaluateKey(ComThread& thread, TMCODE& key, bool& known, std::uint8_t reader);

// The reader controller at which the last key was presented (CurrentKey holds the key); null when none or
// no longer valid.
std::shared_ptr<TGraphPoint> LastTmPoint();
