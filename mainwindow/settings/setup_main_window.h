#pragma once
// What the settings dialog changes of the main window at once: the object pointer's colour, the main font
// and a repaint. The main window installs itself; until then the stand-in keeps the values and says so.
#include <QColor>
#include <QFont>

class ISetupMainWindow {
public:
    virtual ~ISetupMainWindow() = default;
    virtual QColor PointerColour() = 0;
    virtual void SetPointerColour(const QColor& colour) = 0;
    virtual QFont MainFont() = 0;
    virtual QColor MainFontColour() = 0;
    // The main window takes the font; CaptionFontSize takes its size.
    virtual void SetMainFont(const QFont& font) = 0;
    virtual void Repaint() = 0;
};

void SetSetupMainWindow(ISetupMainWindow* window);
ISetupMainWindow& SetupMainWindow();
