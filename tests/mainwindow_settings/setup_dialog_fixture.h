#pragma once
// A program folder with a "Lift.ini" as an earlier session of the settings dialog left it, fake services,
// and helpers to drive the dialog's controls and compare the file.
#include "core/ini/fast_ini_file.h"
#include "core/settings/settings_table.h"
#include "mainwindow/settings/database_settings.h"
#include "mainwindow/settings/form_setup.h"
#include "mainwindow/settings/video_server_list.h"
#include "setup_fakes.h"
#include "tests/support/settings_snapshot.h"
#include "tests/support/temp_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

class SetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        VideoServers.Clear();
        OpenMainSettingsFile();
        SaveSettings();
        SaveDatabaseSettings(*MainSettingsFile, DBSETTINGS{});
        MainSettingsFile->WriteBool("Database", "EnablePostgres", false);
        MainSettingsFile->WriteBool("Database", "DbLog", false);
        {
            TFormSetup earlier(nullptr, "", "Страница");
            earlier.show();
            earlier.reject();
        }
        CloseMainSettingsFile();
        Baseline = Folder.Read("Lift.ini");
        OpenMainSettingsFile();
        LoadSettings();
    }
    void TearDown() override {
        CloseMainSettingsFile();
        VideoServers.Clear();
    }

    // A dialog whose boxes are answered by the test.
    std::unique_ptr<TFormSetup> Open(const std::string& picture = "", const std::string& page = "Страница") {
        auto dialog = std::make_unique<TFormSetup>(nullptr, picture, page);
        dialog->AskYesNo = [this](const QString& text) {
            Questions.push_back(text.toStdString());
            return Answer;
        };
        dialog->ShowBox = [this](const QString& caption, const QString& text, bool warning) {
            Boxes.push_back(caption.toStdString() + "|" + text.toStdString() + (warning ? "|!" : ""));
        };
        return dialog;
    }

    // Sets a control found by its name: check boxes toggle, numbers and items take the value, edits the text.
    static void Change(TFormSetup& dialog, const char* name, int value, const char* text = "") {
        QWidget* control = dialog.findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name;
        if (auto* box = qobject_cast<QCheckBox*>(control))
            box->setChecked(!box->isChecked());
        else if (auto* spin = qobject_cast<QSpinBox*>(control))
            spin->setValue(value);
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            combo->setCurrentIndex(value);
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setText(QString::fromUtf8(text));
        else
            FAIL() << name;
    }

    // The main window's part after OK: all settings saved, the file written.
    std::string SaveAndRead() {
        SaveSettings();
        CloseMainSettingsFile();
        return Folder.Read("Lift.ini");
    }

    // Lines only in a, sorted.
    static std::vector<std::string> LinesOnlyIn(const std::string& a, const std::string& b) {
        auto lines = [](const std::string& text) {
            std::vector<std::string> out;
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);)
                out.push_back(line.substr(0, line.find('\r')));
            std::sort(out.begin(), out.end());
            return out;
        };
        const std::vector<std::string> la = lines(a), lb = lines(b);
        std::vector<std::string> only;
        std::set_difference(la.begin(), la.end(), lb.begin(), lb.end(), std::back_inserter(only));
        return only;
    }

    TempFolder Folder;
    SettingsSnapshot Snapshot;
    FakeSetupAudio Audio;
    FakeSetupNeighbours Neighbours;
    std::string Baseline;
    bool Answer = true;
    std::vector<std::string> Questions, Boxes;
};
