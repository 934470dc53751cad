/*
 * Stands in for the object-press host in tests. Each callback either records its arguments in a
 * public field or bumps a counter. Each prompt returns a canned optional that the test sets
 * beforehand. The three prompts (address, loop number, threshold) first run the DuringPrompt hook,
 * so a test can change state while the question is notionally open, before the answer comes back.
 * Answer() returns the answer host given to the constructor, which is held by reference, so that
 * host must outlive this one.
 */
#pragma once
// A recording press host over the recording answer host.
#include "mainwindow/menu/object_press.h"
#include "tests/mainwindow_menu/answer_fixture.h"

#include <functional>
#include <utility>

class RecordingPressHost : public IObjectPressHost {
public:
    explicit RecordingPressHost(IAnswerHost& answer) : Answer_(answer) {}
    // Every popup is appended, so a test can count the menus; only the position of the latest one
    // is kept.
    void PopupObjectMenu(const TObjectMenuState& menu, int x, int y) override {
        Menus.push_back(menu);
        MenuAt = {x, y};
    }
    void ShowStatus(const std::string& text) override { Status = text; }
    void MarkMapModified() override { ++Modified; }
    void RedrawObject(TGraphPoint&) override { ++Redraws; }
    IAnswerHost& Answer() override { return Answer_; }
    std::optional<std::string> AskAddress(const TGraphPoint&) override {
        Prompting();
        return Address;
    }
    // The count and position are stored before the hook runs, so a hook can already read them.
    std::optional<int> AskLoopNumber(const TGraphPoint&, int count, int position) override {
        LoopPrompt = {count, position};
        Prompting();
        return Loop;
    }
    std::optional<std::uint8_t> ScanThreshold(const TGraphPoint&) override {
        Prompting();
        return Threshold;
    }
    bool RunClickProgram(const std::shared_ptr<TGraphPoint>&) override {
        ++ClickPrograms;
        return HasClickProgram;
    }
    // Always reports that no video was shown.
    bool ShowObjectVideo(const std::shared_ptr<TGraphPoint>&) override { return false; }
    void PlayKeyClick() override { ++KeyClicks; }
    void PostMainCommand(const std::shared_ptr<TGraphPoint>&, int code) override { Commands.push_back(code); }
    void ShowRelationLines() override { ++RelationShows; }
    void OpenWindow(ObjectWindow window, const std::shared_ptr<TGraphPoint>&, int argument) override {
        Windows.emplace_back(window, argument);
    }

    std::vector<TObjectMenuState> Menus;
    std::pair<int, int> MenuAt, LoopPrompt;
    std::string Status;
    int Modified = 0, Redraws = 0, ClickPrograms = 0, KeyClicks = 0, RelationShows = 0;
    bool HasClickProgram = false;
    // Left unset, these make the matching prompt return nullopt.
    std::optional<std::string> Address;
    std::optional<int> Loop;
    std::optional<std::uint8_t> Threshold;
    std::vector<int> Commands;
    std::vector<std::pair<ObjectWindow, int>> Windows;
    // Runs while a modal prompt is open: what other messages and timers do meanwhile.
    std::function<void()> DuringPrompt;

private:
    // The hook is optional; with none set, a prompt returns its canned answer at once.
    void Prompting() {
        if (DuringPrompt)
            DuringPrompt();
    }

    IAnswerHost& Answer_;
};
