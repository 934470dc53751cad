#pragma once
// Objects whose state comes from a block of the line, their source: temperature sensors, security loops,
// lift parameters, lighting, voice blocks, indicators, analog parameters, controlled switches, smoke
// sensors, channel switches and key readers. Each poll runs on the polling thread of the source's line
// with thread.Current the object and thread.Source the block (checked before use), and posts the poll's
// messages itself. A switch (kind 11) works from its own DataSource as the walk found it.
#include "devices/polling/device_poll.h"

#include <cstdint>
#include <memory>

class ComThread;
class TGraphPoint;

// The poll of a derived kind; null for a kind that is not derived.
DerivedHandler DerivedPollOf(std::uint8_t kind);

void DeriveTemperature(ComThread& thread);   // kind 1
void DeriveSecurityLoop(ComThread& thread);  // kind 2
void DeriveLiftParameter(ComThread& thread); // kind 3
void DeriveLighting(ComThread& thread);      // kind 4
void DeriveVoiceBlock(ComThread& thread);    // kind 5
void DeriveIndicator(ComThread& thread);     // kind 9
void DeriveAnalog(ComThread& thread);        // kind 10
void DeriveSwitch(ComThread& thread);        // kind 11
void DeriveSmokeSensor(ComThread& thread);   // kind 16
void DeriveChannelSwitch(ComThread& thread); // kind 20
void DeriveKeyReader(ComThread& thread);     // kind 21

// The common start of every derived poll but kind 11: the block's link histories go to the object; a block
// that answered none of its last 32 polls ends the poll (a temperature then reads -128; every kind but the
// lift parameter posts the poll's messages). The block, or null when the poll ended here.
TGraphPoint* BeginDerived(ComThread& thread);
