/*
 * Simulates a PDU-mode GSM modem on the master side of a pseudo-terminal. The constructor starts a
 * thread running Run, which polls the master every 20 ms and feeds each byte to HandleByte.
 * HandleByte builds CR-ended command lines for HandleLine or, after AT+CMGS, a hex unit ended by
 * Ctrl-Z for HandleUnit. Test threads read Sent_, Commands_ and Stored_ under Lock_ and wait on
 * Changed_, which the modem thread signals after each command line and each accepted unit. Line_,
 * InUnit_, LengthParam_ and MessageReference_ are touched only by that thread, while the fault
 * switches are atomics a test may flip while it runs.
 */
#include "tests/support/gsm_modem_simulator.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr char CtrlZ = 0x1A;
constexpr char Esc = 0x1B;

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Value of one hex digit in either case, or -1 for anything else.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Appends to out; odd length fails before anything is added, but a bad digit later leaves the
// octets decoded so far in out.
bool ToOctets(const std::string& hex, std::vector<std::uint8_t>& out) {
    if (hex.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexValue(hex[i]);
        const int low = HexValue(hex[i + 1]);
        if (high < 0 || low < 0)
            return false;
        out.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return true;
}

// A septet read as text where the default alphabet agrees with ASCII.
char SeptetChar(std::uint8_t s) {
    // 0x24 and 0x40 are left out of the ASCII range because the default alphabet has other
    // characters there; @, $ and _ sit at 0x00, 0x02 and 0x11 instead.
    if (s == 0x00)
        return '@';
    if (s == 0x02)
        return '$';
    if (s == 0x11)
        return '_';
    if (s == 0x0A || s == 0x0D || (s >= 0x20 && s <= 0x5A && s != 0x24 && s != 0x40) ||
        (s >= 0x61 && s <= 0x7A))
        return static_cast<char>(s);
    return '?';
}

// Maps back only @, $ and _; every other character passes through unchanged.
char AsciiSeptet(char c) {
    if (c == '@')
        return 0x00;
    if (c == '$')
        return 0x02;
    if (c == '_')
        return 0x11;
    return c;
}

std::string Hex(const std::vector<std::uint8_t>& octets) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t o : octets) {
        out += Digits[o >> 4];
        out += Digits[o & 15];
    }
    return out;
}

// Digits go two per octet, first digit in the low nibble, and an odd count pads the last high
// nibble with 0xF, e.g. "12345" gives 0x21 0x43 0xF5.
void AppendSemiOctets(std::vector<std::uint8_t>& out, std::string_view digits) {
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int low = digits[i] - '0';
        const int high = i + 1 < digits.size() ? digits[i + 1] - '0' : 0x0F;
        out.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
}

} // namespace

// Thread_ is declared last, so every member Run uses is built before the thread starts.
GsmModemSimulator::GsmModemSimulator() : Thread_([this] { Run(); }) {}

GsmModemSimulator::~GsmModemSimulator() {
    Stop_ = true;
    if (Thread_.joinable())
        Thread_.join();
}

// Joining before CloseMaster keeps the thread from polling a closed descriptor; the destructor's
// later join is skipped since the thread is no longer joinable.
void GsmModemSimulator::HangUp() {
    Stop_ = true;
    if (Thread_.joinable())
        Thread_.join();
    Pty_.CloseMaster();
}

// Fills gaps first, e.g. with 1 and 3 stored it returns 2.
int GsmModemSimulator::Store(const std::string& pduHex) {
    std::lock_guard lock(Lock_);
    int index = 1;
    while (Stored_.count(index))
        ++index;
    Stored_[index] = pduHex;
    return index;
}

std::size_t GsmModemSimulator::StoredCount() const {
    std::lock_guard lock(Lock_);
    return Stored_.size();
}

std::vector<GsmModemSimulator::SentMessage> GsmModemSimulator::Sent() const {
    std::lock_guard lock(Lock_);
    return Sent_;
}

std::vector<std::string> GsmModemSimulator::Commands() const {
    std::lock_guard lock(Lock_);
    return Commands_;
}

int GsmModemSimulator::CommandCount() const {
    std::lock_guard lock(Lock_);
    return static_cast<int>(Commands_.size());
}

// The predicate is checked before waiting, so a count already reached returns true at once.
bool GsmModemSimulator::WaitForSent(std::size_t count, int timeoutMs) const {
    std::unique_lock lock(Lock_);
    return Changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return Sent_.size() >= count; });
}

bool GsmModemSimulator::WaitForCommands(int count, int timeoutMs) const {
    std::unique_lock lock(Lock_);
    return Changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return static_cast<int>(Commands_.size()) >= count; });
}

void GsmModemSimulator::Run() {
    while (!Stop_) {
        pollfd p{Pty_.MasterFd(), POLLIN, 0};
        // Time-outs and errors loop back to check Stop_, so HangUp and the destructor wait at most
        // about one poll interval.
        if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN))
            continue;
        char buffer[512];
        const ssize_t n = ::read(Pty_.MasterFd(), buffer, sizeof buffer);
        for (ssize_t i = 0; i < n; ++i)
            HandleByte(buffer[i]);
    }
}

// Silent_ suppresses every answer, but input is still parsed and recorded.
void GsmModemSimulator::Reply(std::string_view text) {
    if (!Silent_)
        Pty_.Write(text);
}

void GsmModemSimulator::HandleByte(char c) {
    // The echo goes out before handling, so it always precedes any answer to that byte.
    if (Echo_ && !Silent_)
        Pty_.Write(std::string_view(&c, 1));
    // Inside a unit CR and LF are dropped, so hex split over lines still joins; Ctrl-Z submits it
    // and Esc abandons it with OK.
    if (InUnit_) {
        if (c == CtrlZ) {
            InUnit_ = false;
            HandleUnit(Line_);
            Line_.clear();
        } else if (c == Esc) {
            InUnit_ = false;
            Line_.clear();
            Reply("\r\nOK\r\n");
        } else if (c != '\r' && c != '\n') {
            Line_ += c;
        }
        return;
    }
    if (c == '\r') {
        const std::string line = Line_;
        Line_.clear();
        // Blank lines, such as a CR right after an LF, are neither recorded nor answered.
        if (!line.empty())
            HandleLine(line);
        return;
    }
    // Escape outside a unit is ignored, as a modem ignores what comes before "AT".
    if (c == '\n' || c == CtrlZ || c == '\0' || c == Esc) {
        Line_.clear();
        return;
    }
    Line_ += c;
}

void GsmModemSimulator::HandleLine(const std::string& line) {
    {
        std::lock_guard lock(Lock_);
        Commands_.push_back(line);
    }
    Changed_.notify_all();
    // Matching ignores case, while Commands_ keeps the line as typed.
    const std::string command = Upper(line);
    if (command == "AT" || command == "AT+CMGF=0") {
        Reply("\r\nOK\r\n");
    } else if (command.rfind("AT+CMGS=", 0) == 0) {
        // atoi after the eight-character prefix gives 0 for a missing number. When silent no unit
        // mode starts, so the hex that follows is cleared by its Ctrl-Z.
        LengthParam_ = std::atoi(command.c_str() + 8);
        if (!Silent_) {
            InUnit_ = true;
            // With LatePrompt_ the unit is still accepted though no prompt was written.
            if (!LatePrompt_)
                Reply("\r\n> ");
        }
    } else if (command.rfind("AT+CMGL=", 0) == 0) {
        std::string answer;
        {
            std::lock_guard lock(Lock_);
            // Every stored unit is listed whatever the AT+CMGL argument, with status 1 and its
            // length after the service-centre address, e.g. first octet 7 in a 30-octet unit gives
            // 30 - 1 - 7 = 22.
            for (const auto& [index, hex] : Stored_) {
                std::vector<std::uint8_t> octets;
                ToOctets(hex, octets);
                const int sca = octets.empty() ? 0 : octets[0];
                const int length = static_cast<int>(octets.size()) - 1 - sca;
                answer +=
                    "\r\n+CMGL: " + std::to_string(index) + ",1,," + std::to_string(length) + "\r\n" + hex;
            }
        }
        Reply(answer + "\r\n\r\nOK\r\n");
    } else if (command.rfind("AT+CMGD=", 0) == 0) {
        // The unit stays stored and no answer at all is given.
        if (IgnoreDelete_)
            return;
        {
            std::lock_guard lock(Lock_);
            // A non-numeric index gives 0, which Store never uses, so nothing is erased yet OK is
            // still sent.
            Stored_.erase(std::atoi(command.c_str() + 8));
        }
        Reply("\r\nOK\r\n");
    } else {
        Reply("\r\nERROR\r\n");
    }
}

// Decodes an SMS-SUBMIT, filling m as far as it gets; take clears ok at the end of data and leaves
// its target unchanged.
void GsmModemSimulator::HandleUnit(const std::string& hex) {
    SentMessage m;
    m.LengthParam = LengthParam_;
    m.Hex = hex;
    std::vector<std::uint8_t> o;
    bool ok = ToOctets(hex, o) && !o.empty();
    std::size_t p = 0;
    auto take = [&](std::uint8_t& v) {
        if (p >= o.size())
            return ok = false;
        v = o[p++];
        return true;
    };
    std::uint8_t sca = 0, first = 0, mr = 0, digits = 0, pid = 0, vp = 0, udl = 0;
    // The first octet is the service-centre address length, skipped; what follows is the length
    // AT+CMGS must match.
    if (take(sca))
        p += sca;
    m.TpduLength = static_cast<int>(o.size()) - 1 - sca;
    take(first);
    take(mr);
    take(digits);
    take(m.AddressType);
    // Digits are read low nibble first; the odd count's padding nibble is skipped by rounding up
    // the advance after the loop.
    for (int i = 0; ok && i < digits; ++i) {
        if (p + static_cast<std::size_t>(i) / 2 >= o.size()) {
            ok = false;
            break;
        }
        const std::uint8_t octet = o[p + static_cast<std::size_t>(i) / 2];
        m.Number += static_cast<char>('0' + (i % 2 == 0 ? (octet & 15) : (octet >> 4)));
    }
    p += (digits + 1u) / 2u;
    take(pid);
    take(m.Dcs);
    // Bits 3 and 4 give the validity-period format: 2 takes one octet, 1 or 3 skip seven, 0 none.
    const int vpf = (first >> 3) & 3;
    if (vpf == 2)
        take(vp);
    else if (vpf != 0)
        p += 7;
    take(udl);
    m.Septets = udl;
    // Septets pack seven bits each, so 5 septets need (35 + 7) / 8 = 5 octets, and the data must
    // end exactly at the unit's end.
    const std::size_t needed = (udl * 7u + 7u) / 8u;
    if (ok && p + needed == o.size()) {
        for (int i = 0; i < udl; ++i) {
            std::uint8_t s = 0;
            // Septet i takes bits 7i to 7i+6 of the data, least significant first, across octet
            // boundaries.
            for (int b = 0; b < 7; ++b) {
                const std::size_t bit = static_cast<std::size_t>(i) * 7 + static_cast<std::size_t>(b);
                if ((o[p + bit / 8] >> (bit % 8)) & 1)
                    s = static_cast<std::uint8_t>(s | 1 << b);
            }
            m.Text += SeptetChar(s);
        }
    } else {
        ok = false; // user data shorter or longer than its length says
    }
    // A refused unit gets error 500 even when it decoded well, and is not kept.
    if (RefuseSend_) {
        Reply("\r\n+CMS ERROR: 500\r\n");
        return;
    }
    // The unit must decode, have message type 1 in its low two bits and match the AT+CMGS length;
    // otherwise it gets error 304 and is not kept.
    if (!ok || (first & 3) != 1 || m.TpduLength != m.LengthParam) {
        Reply("\r\n+CMS ERROR: 304\r\n");
        return;
    }
    {
        std::lock_guard lock(Lock_);
        Sent_.push_back(m);
    }
    Changed_.notify_all();
    // References run 1, 2, ... and wrap to 0 after 255.
    Reply("\r\n+CMGS: " + std::to_string(++MessageReference_ % 256) + "\r\n\r\nOK\r\n");
}

std::string GsmModemSimulator::DeliverPdu(std::string_view sender, std::string_view asciiText) {
    // The unit is a fixed service-centre address, first octet 0x04, the sender, zero protocol
    // identifier and alphabet, seven fixed octets in the timestamp position, then the packed text.
    std::vector<std::uint8_t> o = {0x07, 0x91, 0x97, 0x30, 0x07, 0x11, 0x11, 0xF1}; // service centre
    o.push_back(0x04);                                                              // SMS-DELIVER
    const bool international = !sender.empty() && sender.front() == '+';
    if (international)
        sender.remove_prefix(1);
    // The address length counts digits, taken after any "+" is removed.
    o.push_back(static_cast<std::uint8_t>(sender.size()));
    o.push_back(international ? 0x91 : 0xA1);
    AppendSemiOctets(o, sender);
    o.push_back(0x00); // protocol identifier
    o.push_back(0x00); // default alphabet
    for (std::uint8_t t : {0x52, 0x20, 0x11, 0x21, 0x43, 0x65, 0x21})
        o.push_back(t);
    o.push_back(static_cast<std::uint8_t>(asciiText.size()));
    // Packing mirrors HandleUnit's reading: character i fills bits 7i to 7i+6, so eight characters
    // fill exactly seven octets.
    std::vector<std::uint8_t> packed((asciiText.size() * 7 + 7) / 8, 0);
    for (std::size_t i = 0; i < asciiText.size(); ++i) {
        const std::uint8_t s = static_cast<std::uint8_t>(AsciiSeptet(asciiText[i]));
        for (std::size_t b = 0; b < 7; ++b)
            if ((s >> b) & 1)
                packed[(i * 7 + b) / 8] =
                    static_cast<std::uint8_t>(packed[(i * 7 + b) / 8] | 1 << ((i * 7 + b) % 8));
    }
    o.insert(o.end(), packed.begin(), packed.end());
    return Hex(o);
}
