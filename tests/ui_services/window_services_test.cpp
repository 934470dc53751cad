/*
 * Checks that CopyTextToClipboard puts Cyrillic, empty and control-character text on the clipboard
 * unchanged. Also checks that TextToInt reads a leading decimal number after spaces and an
 * optional sign, giving 0 when no digit starts the text.
 */
#include "ui/window_services.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

TEST(CopyTextToClipboard, PutsTheTextThereWhole) {
    for (const char* text : {"Лифт 12: нет ответа", "", "line 1\r\nline 2\ttab"}) {
        SCOPED_TRACE(text);
        // Seeding "old" first makes the empty-string case prove that the clipboard was actually
        // overwritten.
        QGuiApplication::clipboard()->setText("old");
        EXPECT_TRUE(CopyTextToClipboard(text));
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), text);
    }
}

TEST(TextToInt, DecimalReading) {
    struct Case {
        const char* Text;
        std::int32_t Value;
    };
    const Case cases[] = {{"5432", 5432}, {"  -17", -17}, {"+8", 8}, {"12abc", 12},
                          {"", 0},        {"abc", 0},     {"-", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(TextToInt(c.Text), c.Value);
    }
}
