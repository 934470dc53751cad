#pragma once
// Records of the monitoring-system link: their struct ids and sizes, and each record built and read byte
// for byte (little-endian, packed, texts in Windows-1251 zero-filled after their end).
#include "platform/clock.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Size in bytes of the record that starts with this struct id; 0 for an id the protocol does not know.
std::size_t NzStructSize(std::uint8_t structId);

// Struct ids of the records the workstation sends or reads.
namespace NzId {
inline constexpr std::uint8_t Register = 1;
inline constexpr std::uint8_t RegisterReply = 2;
inline constexpr std::uint8_t QueryA1 = 3;
inline constexpr std::uint8_t QueryA2 = 4;
inline constexpr std::uint8_t QueryA3 = 5;
inline constexpr std::uint8_t ConfigA1 = 7;
inline constexpr std::uint8_t ConfigA2 = 8;
inline constexpr std::uint8_t ConfigA3 = 9;
inline constexpr std::uint8_t DeleteItem = 11;
inline constexpr std::uint8_t ClientSetup = 12;
inline constexpr std::uint8_t KeepAlive = 18;
inline constexpr std::uint8_t ChannelState = 20;
inline constexpr std::uint8_t ControlCommand = 21;
inline constexpr std::uint8_t ServerTime = 22;
inline constexpr std::uint8_t QueryA4 = 33;
inline constexpr std::uint8_t ConfigA4 = 34;
inline constexpr std::uint8_t Acknowledge = 100;
} // namespace NzId

// Address of an item or variable of the server's tree: A1 the top level, A4 the variable; 0 = not given.
struct SVarAddr {
    static constexpr std::size_t Size = 8;
    SVarAddr() = default;
    SVarAddr(std::uint16_t a1, std::uint16_t a2, std::uint16_t a3, std::uint16_t a4)
        : A1(a1), A2(a2), A3(a3), A4(a4) {}
    std::uint16_t A1 = 0, A2 = 0, A3 = 0, A4 = 0;

    // "%u.%u.%u.%u"
    std::string Text() const;
    std::string ToBytes() const;
    static SVarAddr FromBytes(std::string_view bytes);
    bool operator==(const SVarAddr&) const = default;
};

struct SRegister {
    static constexpr std::uint8_t Id = NzId::Register;
    static constexpr std::size_t Size = 72;
    static constexpr std::size_t LoginField = 40;
    static constexpr std::size_t PasswordField = 20;
    std::uint8_t Byte1 = 0;  // the link sends 2
    std::string Login;       // at most 39 characters on the wire
    std::string Password;    // at most 19 characters on the wire
    std::uint8_t Byte62 = 0; // the link sends 7
    std::uint8_t Byte63 = 0; // the link sends 14

    std::string ToBytes() const;
    static SRegister FromBytes(std::string_view bytes);
};

struct SRegisterReply {
    static constexpr std::uint8_t Id = NzId::RegisterReply;
    static constexpr std::size_t Size = 16;
    std::int32_t ClientId = 0; // negative: registration refused
    TDateTime ServerTime = 0;

    std::string ToBytes() const;
    static SRegisterReply FromBytes(std::string_view bytes);
};

// Followed on the wire by the 8 bytes of the client address (SVarAddr, always 0.0.0.0).
struct SClientSetup {
    static constexpr std::uint8_t Id = NzId::ClientSetup;
    static constexpr std::size_t Size = 4;
    std::uint8_t Byte1 = 0;  // the link sends 1
    std::uint16_t Word2 = 0; // the link sends 1

    std::string ToBytes() const;
    static SClientSetup FromBytes(std::string_view bytes);
};

struct SQueryA1 {
    static constexpr std::uint8_t Id = NzId::QueryA1;
    static constexpr std::size_t Size = 1;
    std::string ToBytes() const;
    static SQueryA1 FromBytes(std::string_view bytes);
};

struct SQueryA2 {
    static constexpr std::uint8_t Id = NzId::QueryA2;
    static constexpr std::size_t Size = 3;
    std::uint16_t A1 = 0; // 0 = all
    std::string ToBytes() const;
    static SQueryA2 FromBytes(std::string_view bytes);
};

struct SQueryA3 {
    static constexpr std::uint8_t Id = NzId::QueryA3;
    static constexpr std::size_t Size = 5;
    std::uint16_t A1 = 0, A2 = 0;
    std::string ToBytes() const;
    static SQueryA3 FromBytes(std::string_view bytes);
};

struct SQueryA4 {
    static constexpr std::uint8_t Id = NzId::QueryA4;
    static constexpr std::size_t Size = 49;
    std::uint8_t Byte7 = 0; // the link sends 2
    std::string ToBytes() const;
    static SQueryA4 FromBytes(std::string_view bytes);
};

// Items of the four levels of the tree.
struct SConfigA1 {
    static constexpr std::uint8_t Id = NzId::ConfigA1;
    static constexpr std::size_t Size = 53;
    static constexpr std::size_t NameField = 50;
    std::uint16_t A1 = 0;
    std::string Name;

    SVarAddr Address() const { return {A1, 0, 0, 0}; }
    std::string ToBytes() const;
    static SConfigA1 FromBytes(std::string_view bytes);
};

struct SConfigA2 {
    static constexpr std::uint8_t Id = NzId::ConfigA2;
    static constexpr std::size_t Size = 55;
    static constexpr std::size_t NameField = 50;
    std::uint16_t A1 = 0, A2 = 0;
    std::string Name;

    SVarAddr Address() const { return {A1, A2, 0, 0}; }
    std::string ToBytes() const;
    static SConfigA2 FromBytes(std::string_view bytes);
};

struct SConfigA3 {
    static constexpr std::uint8_t Id = NzId::ConfigA3;
    static constexpr std::size_t Size = 57;
    static constexpr std::size_t NameField = 50;
    std::uint16_t A1 = 0, A2 = 0, A3 = 0;
    std::string Name;

    SVarAddr Address() const { return {A1, A2, A3, 0}; }
    std::string ToBytes() const;
    static SConfigA3 FromBytes(std::string_view bytes);
};

struct SConfigA4 {
    static constexpr std::uint8_t Id = NzId::ConfigA4;
    static constexpr std::size_t Size = 106;
    static constexpr std::size_t NameField = 80;
    std::uint16_t A1 = 0, A2 = 0, A3 = 0, A4 = 0;
    std::uint8_t DType = 0;
    std::int32_t Subsystem = 0;
    std::int32_t Extra = 0; // 0 lift parameters, 2 temperatures, 1 every other variable
    std::string Name;

    SVarAddr Address() const { return {A1, A2, A3, A4}; }
    std::string ToBytes() const;
    static SConfigA4 FromBytes(std::string_view bytes);
};

struct SDeleteItem {
    static constexpr std::uint8_t Id = NzId::DeleteItem;
    static constexpr std::size_t Size = 9;
    SVarAddr Address; // zeros below the level of the item
    std::string ToBytes() const;
    static SDeleteItem FromBytes(std::string_view bytes);
};

struct SKeepAlive {
    static constexpr std::uint8_t Id = NzId::KeepAlive;
    static constexpr std::size_t Size = 1;
    std::string ToBytes() const;
    static SKeepAlive FromBytes(std::string_view bytes);
};

// STATE values of a channel state.
namespace NzState {
inline constexpr std::uint8_t Valid = 0;
inline constexpr std::uint8_t SwitchedOff = 1;
inline constexpr std::uint8_t Unknown = 3;
inline constexpr std::uint8_t NoData = 4;
} // namespace NzState

// One report of one variable's state.
struct SChannelState {
    static constexpr std::uint8_t Id = NzId::ChannelState;
    static constexpr std::size_t Size = 41;
    static constexpr std::size_t ValueSize = 16;
    std::int32_t ClientId = -1;
    // The report time as a date-time, or an access key's 8-byte code.
    std::array<std::uint8_t, 8> Stamp{};
    std::uint16_t A1 = 0, A2 = 0, A3 = 0, A4 = 0;
    std::uint8_t DType = 0;
    std::uint8_t State = 0;
    std::array<std::uint8_t, ValueSize> Value{};

    void SetTime(TDateTime time);
    TDateTime Time() const;
    // The value area as one int32 (first four bytes).
    void SetValue32(std::int32_t value);
    std::int32_t Value32() const;
    SVarAddr Address() const { return {A1, A2, A3, A4}; }
    bool HasFullAddress() const { return A1 != 0 && A2 != 0 && A3 != 0 && A4 != 0; }

    std::string ToBytes() const;
    static SChannelState FromBytes(std::string_view bytes);
    bool operator==(const SChannelState&) const = default;
};

// A command of the server for one object.
struct SControlCommand {
    static constexpr std::uint8_t Id = NzId::ControlCommand;
    static constexpr std::size_t Size = 39;
    std::uint16_t A1 = 0, A2 = 0, A3 = 0, A4 = 0;
    std::uint8_t Code = 0;

    std::string ToBytes() const;
    static SControlCommand FromBytes(std::string_view bytes);
    bool operator==(const SControlCommand&) const = default;
};

struct SServerTime {
    static constexpr std::uint8_t Id = NzId::ServerTime;
    static constexpr std::size_t Size = 15;
    TDateTime Time = 0;

    std::string ToBytes() const;
    static SServerTime FromBytes(std::string_view bytes);
};

struct SAcknowledge {
    static constexpr std::uint8_t Id = NzId::Acknowledge;
    static constexpr std::size_t Size = 13;
    std::uint16_t Part = 0;   // the address part the server assigned to a new item
    std::uint8_t AckedId = 0; // struct id of the record acknowledged

    std::string ToBytes() const;
    static SAcknowledge FromBytes(std::string_view bytes);
};

// Data types of the variables the workstation creates and reports.
namespace NzDType {
inline constexpr std::uint8_t LiftParameter = 4;
inline constexpr std::uint8_t Counter = 5; // access-key controller, statistics counter, talk-panel health
inline constexpr std::uint8_t Analog = 6;
inline constexpr std::uint8_t KeyHolder = 7;
inline constexpr std::uint8_t Temperature = 10;
inline constexpr std::uint8_t SecurityLoop = 11;
inline constexpr std::uint8_t Smoke = 13;
inline constexpr std::uint8_t ControlChannel = 18;
inline constexpr std::uint8_t Indicator = 20;
inline constexpr std::uint8_t LiftBlock = 24;
inline constexpr std::uint8_t TalkDevice = 25;
inline constexpr std::uint8_t MapPage = 254;
} // namespace NzDType

// The name shown for a subsystem code of an A4 item; "?" for 0 and unknown codes.
const char* NzSubsystemName(std::int32_t code);
