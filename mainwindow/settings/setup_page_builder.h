#pragma once
// Makes the settings dialog's bound controls from the binding table, page by page, and moves the values
// between the controls and the settings.
#include "mainwindow/settings/setting_binding.h"

#include <QString>

#include <map>
#include <string>
#include <utility>
#include <vector>

class QFormLayout;
class QGroupBox;
class QTabWidget;
class QVBoxLayout;
class QWidget;
class TFrameHourMin;

class SetupPageBuilder {
public:
    // Makes the page widget with the bound controls of that page number (and its inner pages).
    QWidget* BuildPage(int page);
    // The column of a page (subPage "") or of one of its inner pages, for the page's further controls.
    QVBoxLayout* Column(int page, const char* subPage = "");
    // The group box of that caption on the page (made when missing).
    QGroupBox* Group(int page, const char* subPage, const char* caption);
    // The inner page control of a page, or null.
    QTabWidget* SubPages(int page) const;
    // The control of the binding row with that name, or null.
    QWidget* Control(std::string_view name) const;
    // The hour-and-minute frame of that caption, or null.
    TFrameHourMin* TimeFrame(const std::string& caption) const;

    // Settings into every bound control, and back.
    void LoadAll();
    void StoreAll();

private:
    struct Place {
        QWidget* Container = nullptr;
        QVBoxLayout* Column = nullptr;
        QFormLayout* LooseForm = nullptr; // the form that takes rows without a group, after the last group
        std::map<std::string, QGroupBox*> Groups;
    };
    Place& PlaceOf(int page, const char* subPage);
    QFormLayout* FormFor(int page, const char* subPage, const char* groupCaption);
    QWidget* MakeControl(const SettingBinding& row, QWidget* parent, QFormLayout* form);

    std::map<int, QWidget*> Pages_;
    std::map<int, QTabWidget*> SubPages_;
    std::map<std::pair<int, std::string>, Place> Places_;
    std::map<std::string, TFrameHourMin*> TimeFrames_;
    std::vector<std::pair<const SettingBinding*, QWidget*>> Bound_;
};

QString QText(const char* utf8);
