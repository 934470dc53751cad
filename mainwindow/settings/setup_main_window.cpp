#include "mainwindow/settings/setup_main_window.h"

#include "core/services/service_slot.h"
#include "core/services/unavailable_service.h"

namespace {

class UnavailableMainWindow final : public ISetupMainWindow {
public:
    QColor PointerColour() override { return Pointer_; }
    void SetPointerColour(const QColor& colour) override {
        ReportServiceUnavailable("Main window");
        Pointer_ = colour;
    }
    QFont MainFont() override { return Font_; }
    QColor MainFontColour() override { return Qt::black; }
    void SetMainFont(const QFont& font) override {
        ReportServiceUnavailable("Main window");
        Font_ = font;
    }
    void Repaint() override { ReportServiceUnavailable("Main window"); }

private:
    QColor Pointer_ = Qt::red;
    QFont Font_;
};

UnavailableMainWindow standIn;
ServiceSlot<ISetupMainWindow> slot(standIn);

} // namespace

void SetSetupMainWindow(ISetupMainWindow* window) {
    slot.Install(window);
}

ISetupMainWindow& SetupMainWindow() {
    return slot.Get();
}
