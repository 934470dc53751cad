#pragma once
// The announcement queue of the sound thread as the main window fills it: wave files and pauses in the
// order they are to be played. Entries are texts: a file name, or ":" followed by milliseconds of pause.
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class IAnnouncementQueue {
public:
    virtual ~IAnnouncementQueue() = default;
    // One file or pause entry; also handed to the remote clients by the real queue.
    virtual void Add(std::string_view entry) = 0;
    // A pause of that many milliseconds, queued as ":<ms>".
    void AddPause(int milliseconds);
    // A play list: items separated by "+", "," or ";"; an item is a file that exists (as written or in the
    // program folder) or a pause of 1..9999 ms; other items are skipped. With a stop character (0 = none)
    // the list ends after the first separator that is that character.
    void AddList(std::string_view list, char stop = 0);
};

// The queue until the sound thread exists: it keeps what would be played, in order; past Capacity the
// oldest entries go, since nothing takes them.
class RecordingAnnouncementQueue : public IAnnouncementQueue {
public:
    static constexpr std::size_t Capacity = 1024;

    void Add(std::string_view entry) override;
    std::vector<std::string> Entries() const;
    std::size_t Count() const;
    void Clear();

private:
    mutable std::mutex Lock_;
    std::deque<std::string> Entries_;
};
