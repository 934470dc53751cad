#pragma once
// Error texts of the serial lift controllers of the outside maker КМЗ: the codes of "Укл.ini" in the
// program folder, completed by a built-in table. Loaded by the GUI thread, read by every thread.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class KMZTEXTS {
public:
    static constexpr std::size_t MaxEntries = 128; // entries taken from the file
    static constexpr std::size_t TextSize = 64;    // 63 characters

    struct Entry {
        std::uint8_t Code = 0;
        std::uint8_t Alarm = 0;
        std::string Text;
    };

    // Empty table.
    void Clear();
    // Clear, then one entry per section "1".."255" of "Укл.ini" that exists, in code order, at most 128.
    // A missing file leaves the table empty.
    void Load();
    // Text of the first loaded entry with the code, else of the built-in one, else "Неизвестная ошибка".
    std::string Text(std::uint8_t code) const;
    // Alarm flag found the same way; false for a code in neither table.
    bool IsAlarm(std::uint8_t code) const;
    std::size_t Count() const;

private:
    const Entry* Find(std::uint8_t code) const;

    mutable std::mutex Lock_;
    std::vector<Entry> Entries_;
};

// The program's one table; start-up calls Load once the program folder is known.
extern KMZTEXTS KmzTexts;
