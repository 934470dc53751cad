#pragma once
// The key registry "TouchMem.bin" in the program folder: a file of 456-byte holder records, read from the
// start by every look-up and rewritten whole by every change. One lock keeps the operations apart, so a
// look-up from a polling thread never meets a half-done rewrite.
#include "core/keys/touch_keys.h"

#include <functional>
#include <mutex>
#include <string>

class TMCODES {
public:
    // The first record with a good CRC, the record's code and (byGroup) its group, copied into record.
    bool Find(TMCODE& record, bool byGroup);
    // Index of the first record with the record's code (CRC and group not looked at), copied into record;
    // -1 when there is none.
    int IndexOf(TMCODE& record);
    // Record number index; false without a file or without a whole record there.
    bool ReadAt(TMCODE& record, int index);
    // Appends a holder, or replaces the records of the same code and group when the name differs; a record
    // of the same code, group and name is left as it is (true).
    bool Add(const TMCODE& record);
    // Rewrites the file with record number index replaced (an index past the end changes nothing).
    bool Replace(const TMCODE& record, int index);
    // Rewrites the file without every record of the record's code and group.
    bool Delete(const TMCODE& record);
    // Takes every record of the record's code and group out and adds the record with the new group, as
    // Delete then Add would, in one rewrite: a failed write leaves the registry as it was.
    bool Move(const TMCODE& record, std::uint8_t group);
    // Rewrites the file without record number index.
    bool DeleteAt(int index);
    // Adds the keys of "Codes.bin" whose CRC is good; nothing happens without that file.
    void ImportCodes();
    // Writes every record as section "User<n>" of the INI file (other content kept) and copies the photos
    // that exist into the folder "Foto" beside it. False without a registry, or when the INI file or a photo
    // could not be written.
    bool ExportIni(const std::string& iniName);

private:
    // readFailed (when given) tells whether a failed read ended the search.
    bool FindLocked(TMCODE& record, bool byGroup, bool* readFailed);
    bool AddLocked(const TMCODE& record);
    // Copies every record through keep (index, record in/out; false drops it), then appended when given,
    // into the temporary file and puts that in place of the registry; false (registry unchanged) when a
    // read or write fails.
    bool Rewrite(const std::function<bool(int, TMCODE&)>& keep, const TMCODE* appended = nullptr);

    std::mutex Lock_;
};

extern TMCODES TmCodes;
