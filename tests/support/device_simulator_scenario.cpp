/*
 * Loads a simulator scenario from an INI file. LoadSimScenario checks the file, then hands each
 * section, in file order, to a Reader method chosen by the section name. [Simulator] sets the link
 * file, transport and ports. [LineController] sets the controller's values, and [Device
 * <line>.<address>] sets one device of the controller. Values go through strict helpers:
 * whole-text decimals within a range, blank-separated hex bytes, and comma-separated groups of
 * them. The first bad key or section stops loading, with a message naming the section and key.
 * Keys starting with ';' are skipped, and a later key overwrites an earlier one.
 */
#include "tests/support/device_simulator_scenario.h"

#include "core/ini/fast_ini_file.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Strips blanks and tabs at both ends and also a trailing CR, so lines with CR LF endings parse.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The whole text as a decimal number within [low, high].
std::optional<long> Decimal(std::string_view text, long low, long high) {
    text = Trim(text);
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects an empty text, anything after the number, and values outside the range. For example,
    // " 12 " is accepted after trimming, while "12a", and "300" with a high of 255, are not.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || value < low || value > high)
        return std::nullopt;
    return value;
}

// Hexadecimal bytes separated by blanks.
std::optional<std::vector<std::uint8_t>> HexBytes(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    text = Trim(text);
    while (!text.empty()) {
        const std::size_t end = text.find_first_of(" \t");
        const std::string_view token = text.substr(0, end);
        unsigned value = 0;
        // Each token must be made entirely of hex digits and be at most FF. "0x10" fails at the x.
        // An empty text gives an empty vector.
        const auto [stop, ec] = std::from_chars(token.data(), token.data() + token.size(), value, 16);
        if (ec != std::errc() || stop != token.data() + token.size() || value > 0xFF)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(value));
        // After the last token, end is npos, which empties the text and ends the loop.
        text = end == std::string_view::npos ? std::string_view() : Trim(text.substr(end));
    }
    return bytes;
}

// Groups of size hexadecimal bytes separated by commas.
std::optional<std::vector<std::vector<std::uint8_t>>> HexGroups(std::string_view text, std::size_t size) {
    std::vector<std::vector<std::uint8_t>> groups;
    // The loop runs once more than there are commas, so with size 2, "1 2, 3 4" gives two groups.
    // An empty text or a trailing comma gives an empty group, which fails the size check.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        auto bytes = HexBytes(text.substr(start, comma - start));
        if (!bytes || bytes->size() != size)
            return std::nullopt;
        groups.push_back(std::move(*bytes));
        start = comma + 1;
    }
    return groups;
}

// The rest of the key after a prefix (Latin letters without regard to case), or nothing.
std::optional<std::string_view> After(std::string_view key, std::string_view prefix) {
    // Only the prefix is compared with case ignored. The rest is returned as written, and may be
    // empty.
    if (key.size() < prefix.size() || !IniNamesEqual(key.substr(0, prefix.size()), prefix))
        return std::nullopt;
    return key.substr(prefix.size());
}

std::optional<SimFault> FaultNamed(std::string_view name) {
    // Blanks around the name are ignored, and letter case is ignored in the comparison.
    name = Trim(name);
    const std::pair<std::string_view, SimFault> names[] = {{"none", SimFault::None},
                                                           {"silent", SimFault::Silent},
                                                           {"wrong-letter", SimFault::WrongLetter},
                                                           {"wrong-value", SimFault::WrongValue},
                                                           {"truncate", SimFault::Truncate}};
    for (const auto& [text, fault] : names)
        if (IniNamesEqual(name, text))
            return fault;
    return std::nullopt;
}

// Parses one section at a time into the scenario. Each method walks the section's parameters and
// stops at the first bad one, leaving earlier keys applied.
class Reader {
public:
    Reader(std::string& error) : Error_(error) {}

    // Writes "[section] key: what" into the caller's error string and always returns false, so
    // callers can return its result directly.
    bool Fail(const std::string& section, std::string_view key, const char* what) {
        Error_ = "[" + section + "] " + std::string(key) + ": " + what;
        return false;
    }

    bool Simulator(TIniSection& s, const std::filesystem::path& folder, SimScenario& scenario) {
        for (std::size_t i = 0; i < s.ParamCount(); ++i) {
            // A parameter without a name gets an empty key. No branch matches it, and it is not a
            // comment, so it is reported as an unknown key.
            const std::string key = s.GetParam(i)->GetName().value_or("");
            const std::string value = std::string(Trim(s.GetParam(i)->AsString()));
            if (IniNamesEqual(key, "Link")) {
                // A plain name: the link stays beside the scenario file.
                if (value.empty() || value.find('/') != std::string::npos || value == "." || value == "..")
                    return Fail(s.Name(), key, "a file name without folders expected");
                // The stored link path is the scenario's folder joined with the plain name.
                scenario.Link = (folder / value).string();
            } else if (IniNamesEqual(key, "Transport")) {
                const auto link = SimLinkNamed(value);
                if (!link)
                    return Fail(s.Name(), key, "pty, udp, gateway or head expected");
                scenario.Transport = *link;
            } else if (IniNamesEqual(key, "Port") || IniNamesEqual(key, "TextPort")) {
                // Port and TextPort share one range check, and the ternary picks the field the key
                // named.
                const auto n = Decimal(value, 0, 65535);
                if (!n)
                    return Fail(s.Name(), key, "a port 0..65535 expected");
                (IniNamesEqual(key, "Port") ? scenario.Port : scenario.TextPort) = static_cast<int>(*n);
            } else if (!Comment(key)) {
                return Fail(s.Name(), key, "unknown key");
            }
        }
        return true;
    }

    bool Controller(TIniSection& s, SimLineController& c) {
        for (std::size_t i = 0; i < s.ParamCount(); ++i) {
            const std::string key = s.GetParam(i)->GetName().value_or("");
            const std::string value = s.GetParam(i)->AsString();
            // Three byte-sized keys share one parse. byteField points to the field the key names,
            // or is null when the key is none of them.
            std::uint8_t* byteField = IniNamesEqual(key, "Version")       ? &c.Version
                                      : IniNamesEqual(key, "LineCurrent") ? &c.LineCurrent
                                      : IniNamesEqual(key, "LineTest")    ? &c.LineTestResult
                                                                          : nullptr;
            if (byteField) {
                const auto n = Decimal(value, 0, 255);
                if (!n)
                    return Fail(s.Name(), key, "a number 0..255 expected");
                *byteField = static_cast<std::uint8_t>(*n);
            } else if (IniNamesEqual(key, "Delay")) {
                const auto n = Decimal(value, 0, 60000);
                if (!n)
                    return Fail(s.Name(), key, "milliseconds 0..60000 expected");
                c.DelayMs = static_cast<int>(*n);
            } else if (IniNamesEqual(key, "Fault")) {
                const auto fault = FaultNamed(value);
                if (!fault)
                    return Fail(s.Name(), key,
                                "none, silent, wrong-letter, wrong-value or truncate expected");
                c.Fault = *fault;
            } else if (IniNamesEqual(key, "Registers")) {
                const auto bytes = HexBytes(value);
                // A shorter list fills the start of Registers and leaves the rest as it was.
                if (!bytes || bytes->size() > c.Registers.size())
                    return Fail(s.Name(), key, "up to 256 hexadecimal bytes expected");
                std::copy(bytes->begin(), bytes->end(), c.Registers.begin());
            } else if (IniNamesEqual(key, "Query")) {
                const auto bytes = HexBytes(value);
                if (!bytes || bytes->size() != 3)
                    return Fail(s.Name(), key, "status and two data bytes expected (hexadecimal)");
                c.QueryStatus = (*bytes)[0];
                c.Query = {(*bytes)[1], (*bytes)[2]};
            } else if (!Comment(key)) {
                return Fail(s.Name(), key, "unknown key");
            }
        }
        return true;
    }

    bool Device(TIniSection& s, SimDevice& d) {
        for (std::size_t i = 0; i < s.ParamCount(); ++i) {
            const std::string key = s.GetParam(i)->GetName().value_or("");
            const std::string value = s.GetParam(i)->AsString();
            if (IniNamesEqual(key, "Status")) {
                const auto n = Decimal(value, 0, 255);
                if (!n)
                    return Fail(s.Name(), key, "a status 0..255 expected");
                d.Status = static_cast<std::uint8_t>(*n);
            } else if (IniNamesEqual(key, "Delay")) {
                const auto n = Decimal(value, 0, 60000);
                if (!n)
                    return Fail(s.Name(), key, "milliseconds 0..60000 expected");
                d.DelayMs = static_cast<int>(*n);
            } else if (IniNamesEqual(key, "Block")) {
                const auto bytes = HexBytes(value);
                // Block needs exactly as many bytes as the block holds, and a fresh block replaces
                // the whole array.
                if (!bytes || bytes->size() != d.Block.size())
                    return Fail(s.Name(), key, "seven hexadecimal bytes expected");
                std::copy(bytes->begin(), bytes->end(), d.Block.begin());
            } else if (const auto number = After(key, "Data")) {
                const auto command = Decimal(*number, 0, 255);
                const auto bytes = HexBytes(value);
                if (!command || !bytes || bytes->size() > 63)
                    return Fail(s.Name(), key, "Data<0..255>=<up to 63 hexadecimal bytes> expected");
                // An empty value stores an empty answer for the command, and a later key for the
                // same command replaces it.
                d.Data[static_cast<std::uint8_t>(*command)] = *bytes;
            } else if (const auto number = After(key, "Parameter")) {
                const auto n = Decimal(*number, 0, 255);
                const auto v = Decimal(value, 0, 255);
                if (!n || !v)
                    return Fail(s.Name(), key, "Parameter<0..255>=<0..255> expected");
                d.Parameters[static_cast<std::uint8_t>(*n)] = static_cast<std::uint8_t>(*v);
            } else if (IniNamesEqual(key, "BlockSequence")) {
                // Fast block reads in turn: seven bytes, a comma, seven bytes...
                const auto blocks = HexGroups(value, d.Block.size());
                if (!blocks)
                    return Fail(s.Name(), key,
                                "groups of seven hexadecimal bytes separated by commas expected");
                // A new BlockSequence replaces the old one rather than adding to it. Each group
                // already has exactly seven bytes from HexGroups.
                d.BlockSequence.clear();
                for (const std::vector<std::uint8_t>& bytes : *blocks) {
                    std::array<std::uint8_t, 7> block{};
                    std::copy(bytes.begin(), bytes.end(), block.begin());
                    d.BlockSequence.push_back(block);
                }
            } else if (IniNamesEqual(key, "Repeat")) {
                const auto n = Decimal(value, 0, 1);
                if (!n)
                    return Fail(s.Name(), key, "0 (keep the last answer) or 1 (start again) expected");
                // Only 0 and 1 are accepted: 1 sets Repeat and 0 clears it.
                d.Repeat = *n == 1;
            } else if (const auto number = After(key, "Register")) {
                const auto n = Decimal(*number, 0, 255);
                const auto v = Decimal(value, 0, 255);
                if (!n || !v)
                    return Fail(s.Name(), key, "Register<0..255>=<0..255> expected");
                d.ServiceRegisters[static_cast<std::size_t>(*n)] = static_cast<std::uint8_t>(*v);
            } else if (const auto number = After(key, "Sequence")) {
                // Sequence<n>=<high> <low>, <high> <low>, ...: answers of command n in turn.
                const auto command = Decimal(*number, 0, 255);
                // Each group must hold exactly two bytes, high first. "01 02, 03 04" gives two
                // answers in turn.
                const auto groups = HexGroups(value, 2);
                if (!command || !groups)
                    return Fail(s.Name(), key, "Sequence<n>=<high> <low>[, <high> <low>...] expected");
                std::vector<SimWord> words;
                for (const std::vector<std::uint8_t>& bytes : *groups)
                    words.push_back(SimWord{bytes[0], bytes[1]});
                d.Sequences[static_cast<std::uint8_t>(*command)] = std::move(words);
            } else if (const auto rest = After(key, "Command")) {
                // Command7=... sets the plain answer of command 7, and Command7.3=... the answer
                // when its parameter is 3. "Command7." with nothing after the dot fails, because
                // an empty text is no decimal.
                const std::size_t dot = rest->find('.');
                const auto command = Decimal(rest->substr(0, dot), 0, 255);
                const auto parameter = dot == std::string_view::npos ? std::optional<long>()
                                                                     : Decimal(rest->substr(dot + 1), 0, 255);
                const auto bytes = HexBytes(value);
                if (!command || (dot != std::string_view::npos && !parameter) || !bytes || bytes->size() != 2)
                    return Fail(s.Name(), key, "Command<n>[.<parameter>]=<high> <low> expected");
                // The parameter form goes into CommandParams keyed by the pair, kept apart from
                // the plain form in Commands.
                const SimWord word{(*bytes)[0], (*bytes)[1]};
                if (parameter)
                    d.CommandParams[{static_cast<std::uint8_t>(*command),
                                     static_cast<std::uint8_t>(*parameter)}] = word;
                else
                    d.Commands[static_cast<std::uint8_t>(*command)] = word;
            } else if (!Comment(key)) {
                return Fail(s.Name(), key, "unknown key");
            }
        }
        return true;
    }

    // A key starting with ';' is treated as a comment line, and an empty key is not.
    static bool Comment(std::string_view key) { return !key.empty() && key.front() == ';'; }

private:
    std::string& Error_;
};

} // namespace

bool LoadSimScenario(const std::string& path, SimScenario& scenario, std::string& error) {
    std::error_code ec;
    // The error_code form reports a missing or unreadable path as "no such file" instead of
    // throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + ": no such file";
        return false;
    }
    TFastIniFile ini(path);
    // A file that exists but fails to parse is reported separately from a missing one.
    if (ini.Error()) {
        error = path + ": cannot read";
        return false;
    }
    // The path is made absolute against the current directory, so the folder stored with Link is a
    // full path.
    const std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
    Reader reader(error);
    for (std::size_t i = 0; i < ini.SectionCount(); ++i) {
        TIniSection& s = *ini.GetSection(i);
        bool ok = true;
        if (IniNamesEqual(s.Name(), "Simulator")) {
            ok = reader.Simulator(s, folder, scenario);
        } else if (IniNamesEqual(s.Name(), "LineController")) {
            ok = reader.Controller(s, scenario.Controller);
        } else if (const auto where = After(s.Name(), "Device ")) {
            const std::size_t dot = where->find('.');
            const auto line = Decimal(where->substr(0, dot), 0, 255);
            const auto address = dot == std::string_view::npos ? std::optional<long>()
                                                               : Decimal(where->substr(dot + 1), 0, 255);
            if (!line || !address)
                ok = reader.Fail(s.Name(), "", "section [Device <line>.<address>] expected");
            else
                ok = reader.Device(s, scenario.Controller.Device(static_cast<std::uint8_t>(*line),
                                                                 static_cast<std::uint8_t>(*address)));
        } else {
            // Any other section name stops loading, so a misspelt section is not silently ignored.
            ok = reader.Fail(s.Name(), "", "unknown section");
        }
        // Loading stops at the first failure. The scenario keeps whatever the earlier sections and
        // keys already set.
        if (!ok)
            return false;
    }
    return true;
}
