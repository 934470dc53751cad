/*
 * RecordingAnswerHost implements IAnswerHost by storing each call in public fields that tests read
 * back. The journal it hands out is a real JOURNAL opened on Lift.jur inside the given folder.
 * StartTalk and OpenAnswerWindow each append a TalkSeen with their arguments. OpenAnswerWindow
 * also sets WindowOpen, which AnswerWindowOpen reports until a test clears it. ChooseLiftPanel
 * logs the two captions, runs DuringChoice if set, and returns PanelChoice. Records reads the
 * journal file back by path, so it sees whatever was written through Journal.
 */
#pragma once
// A recording answer host over a real journal in a temporary program folder.
#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "journal/journal.h"
#include "journal/journal_files.h"
#include "mainwindow/answer/answer_call.h"
#include "mainwindow/state/object_queue.h"
#include "tests/support/settings_snapshot.h"
#include "tests/support/temp_folder.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The arguments of one StartTalk or OpenAnswerWindow call, kept as given; the two volume fields
// are held as raw pointers, and the struct does not own them.
struct TalkSeen {
    std::shared_ptr<TGraphPoint> Block;
    int Channel;
    TVolumeField* Mic;
    TVolumeField* Aux;
    std::shared_ptr<TGraphPoint> Source;
};

class RecordingAnswerHost : public IAnswerHost {
public:
    // JournalPath is declared before Journal_, so it is already set when the body opens the
    // journal on it.
    explicit RecordingAnswerHost(const TempFolder& folder) : JournalPath(folder.File("Lift.jur")) {
        Journal_.Open(JournalPath);
    }
    JOURNAL& Journal() override { return Journal_; }
    ObjectQueue& CallQueue() override { return Queue; }
    // CallCount starts at 99 rather than 0, so a call that sets the count to 0 can be seen.
    void SetCallCount(std::size_t count) override { CallCount = count; }
    void StopAnnouncements() override { ++AnnouncementStops; }
    void StartTalk(const std::shared_ptr<TGraphPoint>& block, int channel, TVolumeField* mic,
                   TVolumeField* aux, const std::shared_ptr<TGraphPoint>& source) override {
        NetworkTalks.push_back({block, channel, mic, aux, source});
    }
    bool OpenAnswerWindow(const std::shared_ptr<TGraphPoint>& block, int channel, TVolumeField* mic,
                          TVolumeField* aux, const std::shared_ptr<TGraphPoint>& source) override {
        AnswerWindows.push_back({block, channel, mic, aux, source});
        // Every window open succeeds, and the window stays open for later presses until a test
        // resets WindowOpen.
        WindowOpen = true;
        return true;
    }
    bool AnswerWindowOpen() override { return WindowOpen; }
    void RaiseAnswerWindow() override { ++Raises; }
    std::optional<int> ChooseLiftPanel(const TGraphPoint&, const std::string& first,
                                       const std::string& second) override {
        // The captions are recorded before DuringChoice runs, so a test sees the choice even if
        // the callback changes other state; the point argument is ignored.
        Choices.push_back({first, second});
        if (DuringChoice)
            DuringChoice();
        return PanelChoice;
    }
    std::shared_ptr<TGraphPoint> FindLiftByName(const std::string& name) override {
        // Tests fill Lifts; the first lift with exactly this name wins, and an unknown name gives
        // nullptr.
        for (const auto& lift : Lifts)
            if (lift->GetName() == name)
                return lift;
        return nullptr;
    }

    // Journal records as (kind, value).
    std::vector<std::pair<int, int>> Records() const {
        std::vector<std::pair<int, int>> out;
        JOURNALREC r;
        // Reads records by index from 0 until JournalReadRecord fails, going to the file by path
        // rather than through Journal_.
        for (int i = 0; JournalReadRecord(JournalPath, r, i); ++i)
            out.emplace_back(r.Kind, r.Value);
        return out;
    }

    std::string JournalPath;
    ObjectQueue Queue;
    std::size_t CallCount = 99;
    int AnnouncementStops = 0;
    int Raises = 0;
    bool WindowOpen = false;
    // Empty by default, so ChooseLiftPanel answers with no panel unless a test sets one.
    std::optional<int> PanelChoice;
    // Runs while the modal choice of panel is open: what other messages do meanwhile.
    std::function<void()> DuringChoice;
    std::vector<TalkSeen> NetworkTalks, AnswerWindows;
    std::vector<std::pair<std::string, std::string>> Choices;
    std::vector<std::shared_ptr<TGraphPoint>> Lifts;

private:
    JOURNAL Journal_;
};

inline std::shared_ptr<TGraphPoint> MakeObject(std::uint8_t kind, const std::string& name,
                                               std::uint32_t attrib = 0) {
    // Builds the point with a null window handle and fixed constructor arguments, then overwrites
    // Type and Attrib with the caller's values.
    auto p = std::make_shared<TGraphPoint>(HWND{}, 10, 0, name, 20);
    p->Type = kind;
    p->Attrib = attrib;
    return p;
}
