#pragma once
// A temporary program folder with bitmaps and picture sets for the picture-set window tests, dialogs that
// answer from a script and record what they showed, and screenshots.
#include "core/ini/fast_ini_file.h"
#include "core/settings/settings.h"
#include "tests/support/settings_snapshot.h"
#include "tests/support/temp_folder.h"
#include "ui/pictures/picture_dialogs.h"

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// What a window asked and showed, and the answers it gets, in order.
struct ScriptedDialogs {
    struct Shown {
        std::string Text;
        std::string Title;
    };
    std::vector<Shown> Messages;
    std::vector<Shown> Questions;
    std::vector<std::string> InputPrompts; // the text proposed, as the box showed it
    std::vector<std::string> OpenFilters;
    std::vector<std::string> SaveFilters;
    std::vector<std::string> Opened;     // files given to the desktop's opener
    std::deque<std::string> OpenAnswers; // files the open dialogs return ("" = cancel)
    std::deque<std::string> SaveAnswers;
    std::deque<bool> AskAnswers;          // Yes when empty
    std::deque<std::string> InputAnswers; // kept as proposed when empty

    TPictureDialogs Make() {
        TPictureDialogs d;
        d.OpenFileName = [this](QWidget*, const QString&, const QString& filter, const std::string&) {
            OpenFilters.push_back(filter.toStdString());
            return Take(OpenAnswers);
        };
        d.SaveFileName = [this](QWidget*, const QString&, const QString& filter, const QString&,
                                const std::string&) {
            SaveFilters.push_back(filter.toStdString());
            return Take(SaveAnswers);
        };
        d.Message = [this](QWidget*, const QString& text, const QString& title, QMessageBox::Icon) {
            Messages.push_back({text.toStdString(), title.toStdString()});
        };
        d.Ask = [this](QWidget*, const QString& text, const QString& title) {
            Questions.push_back({text.toStdString(), title.toStdString()});
            if (AskAnswers.empty())
                return true;
            const bool yes = AskAnswers.front();
            AskAnswers.pop_front();
            return yes;
        };
        d.Input = [this](QWidget*, const QString&, const QString&, std::string& text) {
            InputPrompts.push_back(text);
            if (!InputAnswers.empty()) {
                text = InputAnswers.front();
                InputAnswers.pop_front();
            }
            return true;
        };
        d.OpenFile = [this](const std::string& file) { Opened.push_back(file); };
        return d;
    }

private:
    static std::string Take(std::deque<std::string>& answers) {
        if (answers.empty())
            return {};
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings = std::make_unique<TFastIniFile>(Folder.File("Lift.ini"));
        MainSettingsFile = Settings.get();
    }
    void TearDown() override { MainSettingsFile = nullptr; }

    // A bitmap of one colour with its bottom-left pixel the corner colour.
    void WriteBitmap(const std::string& name, int width, int height, QRgb fill, QRgb corner = 0xFFFF00FF) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(fill);
        image.setPixel(0, height - 1, corner);
        Folder.Write(name, "");
        ASSERT_TRUE(image.save(QString::fromStdString(Folder.File(name)), "BMP"));
    }
    // n bitmaps "Bmp/p<i>.bmp", 32x32, each in a colour of its own; their names as a set writes them.
    std::vector<std::string> WriteBitmaps(int n, int size = 32) {
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) {
            WriteBitmap("Bmp/p" + std::to_string(i) + ".bmp", size, size, qRgb(20 * i, 100, 200 - 10 * i));
            names.push_back("Bmp\\p" + std::to_string(i) + ".bmp");
        }
        return names;
    }
    // A set file with the given lines in [PictureList] and, when type >= 0, [Info] Type.
    void WriteSet(const std::string& name, const std::vector<std::string>& images,
                  const std::string& extra = "", int type = -1) {
        std::string text = "[PictureList]\r\n" + extra;
        for (std::size_t n = 0; n < images.size(); ++n)
            text += "Image" + std::to_string(n) + "=" + images[n] + "\r\n";
        if (type >= 0)
            text += "[Info]\r\nType=" + std::to_string(type) + "\r\n";
        Folder.Write(name, text);
    }
    // The "Image" keys of a set file, in order.
    std::vector<std::string> ImageKeys(const std::string& name) {
        TFastIniFile ini(Folder.File(name));
        std::vector<std::string> keys;
        TIniSection* section = ini.FindSection("PictureList");
        for (std::size_t i = 0; section && i < section->ParamCount(); ++i) {
            const std::string key = section->GetParam(i)->GetName().value_or("");
            if (key.rfind("Image", 0) == 0)
                keys.push_back(key + "=" + section->GetParam(i)->AsString());
        }
        return keys;
    }

    TempFolder Folder;
    SettingsSnapshot KeptSettings;
    std::unique_ptr<TFastIniFile> Settings;
    ScriptedDialogs Script;
};

// Saves a picture of the window as <name>.png in $KAVLO_TEST_ARTIFACTS when that is set.
inline void SaveScreenshot(QWidget& window, const char* name) {
    const char* folder = std::getenv("KAVLO_TEST_ARTIFACTS");
    if (!folder || !*folder)
        return;
    window.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png"));
}
