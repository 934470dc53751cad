/*
 * Plays an access block over UDP on the loopback: every datagram is parsed into a Packet and kept,
 * then answered according to the Answer mode, the order-acknowledge switch and the status record.
 * All of these are shared with the test thread under one mutex, because Handle runs on the
 * UdpPeer's thread. Status packets get the record back. Output packets with a valid bit number
 * change the record's outputs byte before they are acknowledged, so a later status shows the
 * switch. Tests set the mode and record before or during polling and read Packets or Count
 * afterwards.
 */
#pragma once
// An Ethernet access block on 127.0.0.1: answers status packets with its status record and
// acknowledges restart and output packets, or misbehaves as told. Records every packet it got.
#include "core/record/kind_area.h"
#include "tests/support/loopback_peers.h"

#include <cstdint>
#include <mutex>
#include <numeric>
#include <string>
#include <vector>

class AccessBlockPeer {
public:
    enum class Answer { Good, Short, Long, BadSum, WrongSequence, WrongCode, Silent };

    struct Packet {
        std::uint8_t Code = 0;
        std::uint8_t Sequence = 0;
        std::vector<std::uint8_t> Data;
        bool WellFormed = false; // length, zero address and value, byte sum 0
    };

    // Offsets into the status record; the eight key bytes starting at 38 end at 45, just before
    // the event counter.
    static constexpr std::size_t EventCountByte = 46;
    static constexpr std::size_t OutputsByte = 48;
    static constexpr std::size_t KeyCodeByte = 38;

    AccessBlockPeer() {
        Peer_.Start([this](const Datagram& d) { return Handle(d); });
    }
    ~AccessBlockPeer() { Peer_.Stop(); }

    std::uint16_t Port() const { return Peer_.Port(); }

    void SetAnswer(Answer answer) {
        std::lock_guard lock(Lock_);
        Answer_ = answer;
    }
    // Output and restart packets are acknowledged (true) or left unanswered.
    void SetAcknowledgeOrders(bool on) {
        std::lock_guard lock(Lock_);
        AcknowledgeOrders_ = on;
    }
    void SetRecord(const TKindArea::StatusRecordBytes& record) {
        std::lock_guard lock(Lock_);
        Record_ = record;
    }
    TKindArea::StatusRecordBytes Record() const {
        std::lock_guard lock(Lock_);
        return Record_;
    }
    std::vector<Packet> Packets() const {
        std::lock_guard lock(Lock_);
        return Packets_;
    }
    int Count(char code) const {
        std::lock_guard lock(Lock_);
        int n = 0;
        for (const Packet& p : Packets_)
            n += p.Code == static_cast<std::uint8_t>(code);
        return n;
    }

private:
    // Byte sum modulo 256, with each char taken as unsigned so bytes above 0x7F add rather than
    // subtract.
    static std::uint8_t Sum(const std::string& bytes) {
        return static_cast<std::uint8_t>(
            std::accumulate(bytes.begin(), bytes.end(), 0u,
                            [](unsigned s, char c) { return s + static_cast<std::uint8_t>(c); }));
    }
    // Makes the whole string sum to 0 modulo 256: the last byte is zeroed first so its old value
    // is not counted, then set to the negative of the rest. For the ack 'N', sequence 5, 0, 'O',
    // 'K' the sum is 237 and the check byte becomes 19.
    static void Check(std::string& bytes) {
        bytes.back() = 0;
        bytes.back() = static_cast<char>(-Sum(bytes));
    }
    // Layout is code at 0, sequence at 7, data length at 10, data from 11 and one check byte at
    // the end, so a packet with 2 data bytes is 14 bytes. Below 12 bytes a default, malformed
    // packet is returned. Data is copied only as far as the datagram reaches, so an oversized
    // length byte cannot read past it.
    static Packet Parse(const std::string& bytes) {
        Packet p;
        if (bytes.size() < 12)
            return p;
        const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
        p.Code = byte(0);
        p.Sequence = byte(7);
        const std::size_t n = byte(10);
        for (std::size_t i = 0; i < n && 11 + i < bytes.size(); ++i)
            p.Data.push_back(byte(11 + i));
        bool zeros = true;
        for (std::size_t i : {1, 2, 3, 4, 5, 6, 8, 9})
            zeros = zeros && byte(i) == 0;
        p.WellFormed = bytes.size() == n + 12 && zeros && Sum(bytes) == 0;
        return p;
    }

    // Every datagram is recorded, even a malformed one. No reply goes out for a malformed packet,
    // in Silent mode, for codes other than 'S', 'N' and 'O', or for orders while acknowledgement
    // is off; in that last case the outputs byte also stays as it was.
    std::vector<std::string> Handle(const Datagram& d) {
        std::lock_guard lock(Lock_);
        const Packet p = Parse(d.Bytes);
        Packets_.push_back(p);
        if (!p.WellFormed || Answer_ == Answer::Silent)
            return {};
        if (p.Code == 'S')
            return {StatusAnswer(p.Sequence)};
        if ((p.Code != 'N' && p.Code != 'O') || !AcknowledgeOrders_)
            return {};
        // Only a two-byte order for bits 0 to 3 touches the record: value 30 sets the bit and any
        // other value clears it, so {2, 30} sets 0x04 and {3, 0} clears 0x08.
        if (p.Code == 'N' && p.Data.size() == 2 && p.Data[0] < 4) {
            const auto mask = static_cast<std::uint8_t>(1u << p.Data[0]);
            if (p.Data[1] == 30)
                Record_[OutputsByte] |= mask;
            else
                Record_[OutputsByte] &= static_cast<std::uint8_t>(~mask);
        }
        // Six-byte acknowledgement echoing code and sequence; the trailing zero holds the place of
        // the check byte.
        std::string ack = {static_cast<char>(p.Code), static_cast<char>(p.Sequence), 0, 'O', 'K', 0};
        Check(ack);
        return {ack};
    }

    // 66 bytes: code, sequence, a zero, the record from byte 3 and the check byte last. The
    // checksum is made before Short, Long and BadSum spoil the answer, so Long keeps a correct sum
    // and only its length of 67 is wrong, while Short loses the check byte itself.
    std::string StatusAnswer(std::uint8_t sequence) const {
        std::string answer(66, '\0');
        answer[0] = Answer_ == Answer::WrongCode ? 's' : 'S';
        answer[1] = static_cast<char>(Answer_ == Answer::WrongSequence ? sequence - 1 : sequence);
        for (std::size_t i = 0; i < Record_.size(); ++i)
            answer[3 + i] = static_cast<char>(Record_[i]);
        Check(answer);
        switch (Answer_) {
        case Answer::Short:
            answer.pop_back();
            break;
        case Answer::Long:
            answer.push_back('\0');
            break;
        case Answer::BadSum:
            ++answer.back();
            break;
        default:
            break;
        }
        return answer;
    }

    mutable std::mutex Lock_;
    Answer Answer_ = Answer::Good;
    bool AcknowledgeOrders_ = true;
    TKindArea::StatusRecordBytes Record_{};
    std::vector<Packet> Packets_;
    UdpPeer Peer_; // last: its thread stops before the rest goes
};
