#pragma once
// Controller settings of a lift block (link controller and the lift controller behind it) and their file
// "LCF\Луч<n>\Адрес<a>.LCF": an INI file with [Point] Name and [Params]. The full form holds every value;
// the short form, for a block without a lift controller, only the link-controller values.
#include <array>
#include <cstdint>
#include <string>

struct LCFDATA {
    static constexpr std::size_t NameChars = 127;
    static constexpr std::uint8_t On = 'Z';  // the switches as the lift controller holds them
    static constexpr std::uint8_t Off = 255; // what the file reader stores for off

    std::string Name;                      // the object's name, at most NameChars characters
    std::uint8_t OhrMask = 0;              // link-controller configuration byte 9
    std::uint8_t ULine = 0;                // configuration byte 0
    std::uint8_t UseOPEN = 0;              // configuration byte 13
    std::uint8_t UseUKL = 0;               // configuration byte 12
    std::uint8_t EnableFaza = 0;           // service register 0
    std::uint8_t EnableUKSL = 0;           // register 1
    std::uint8_t EnableUB = 0;             // register 2
    std::uint8_t UBStop = 0;               // register 11
    std::uint8_t PorogR0 = 0;              // register 3, inverted
    std::uint8_t PorogR4L = 0;             // register 4, inverted
    std::uint8_t PorogR4H = 0;             // register 5, inverted
    std::uint8_t PorogUB = 0;              // register 10
    std::uint8_t Register6 = 0;            // register 6, not saved
    std::uint8_t ANormMask = 0;            // register 7
    std::uint8_t ATimeMask = 0;            // register 8
    std::uint8_t ATime = 0;                // register 9
    std::uint8_t RazgonBS = 0;             // register 20
    std::uint8_t MinMS = 0;                // register 32
    std::uint8_t MaxMS = 0;                // register 33
    std::uint8_t MinBS = 0;                // register 34
    std::uint8_t MaxBS = 0;                // register 35
    std::uint8_t UkslKS = 0;               // register 36: check byte of the four speed bounds
    std::array<std::uint8_t, 7> PorogLK{}; // registers 37..43
    std::uint8_t FullForm = 0;             // 1: the file held the full set
    std::uint8_t VersionKS = 0;            // link-controller version (command 248)
    std::uint8_t VersionLK = 0;            // lift-controller program version (parameter 101)
    std::uint8_t Floors = 0;               // register 21

    bool operator==(const LCFDATA&) const = default;
};

// False when the file does not exist (the record is then all zero).
bool LcfLoad(LCFDATA& record, const std::string& fileName);
// Write the full or the short form in place of the file; false when it cannot be written (the old file
// then stays as it was).
bool LcfSave(const LCFDATA& record, const std::string& fileName);
bool LcfSaveShort(const LCFDATA& record, const std::string& fileName);
// MaxMS and MaxBS not 0, and the four speed bounds add up to UkslKS modulo 256.
bool LcfSpeedChecksumOk(const LCFDATA& record);
