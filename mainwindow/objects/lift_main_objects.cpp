#include "mainwindow/objects/lift_main_objects.h"

#include "core/plugins/plugins.h"
#include "core/services/unavailable_service.h"
#include "core/settings/settings.h"
#include "devices/ping/ping_thread.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/lift_main_actions.h"
#include "mainwindow/objects/form_new_obj.h"
#include "mainwindow/objects/object_creation.h"
#include "mainwindow/objects/object_deletion.h"
#include "mainwindow/objects/state_window_choice.h"

#include <QMessageBox>

namespace {

class MainWindowCreationHost : public IObjectCreationHost {
public:
    explicit MainWindowCreationHost(TLiftMain& window) : W_(window) {}
    HWND Owner() const override { return W_.Handle(); }
    std::int32_t CurrentPageIndex() const override { return W_.CurrentPageIndex(); }
    std::int32_t MapPageCount() const override { return W_.MapPageCount(); }
    void SelectObjectImages(TGraphPoint& object) override { W_.SelectObjectImages(object); }
    void UpdateHint(TGraphPoint& object) override { W_.UpdateHint(object); }
    void SetMenuObject(const std::shared_ptr<TGraphPoint>& object) override { MenuObject = object; }
    void ShowProperties(const std::shared_ptr<TGraphPoint>& object) override { pmPropClick(W_, object); }
    void SetMapModified() override { W_.MapModified = true; }
    void StartPingThread() override { ::StartPingThread(); }
    void Repaint() override { W_.update(); }
    void CreateGraphAt(std::int32_t x, std::int32_t y) override {
        TGraphFields fields;
        fields.Left = x;
        fields.Top = y;
        fields.MapIndex = W_.CurrentPageIndex();
        W_.CreateGraph(fields);
    }
    void CreateMapTextAt(std::int32_t x, std::int32_t y, const std::string& text) override {
        TTextFields fields;
        fields.Text = text;
        fields.Left = x;
        fields.Top = y;
        fields.MapIndex = W_.CurrentPageIndex();
        W_.CreateMapText(fields);
    }
    bool CreatePluginObjectAt(int plugin, std::int32_t x, std::int32_t y) override {
        std::unique_ptr<TPluginObject> object = W_.CreatePluginObject(plugin, x, y, W_.CurrentPageIndex());
        if (!object)
            return false;
        W_.AddPluginObject(std::move(object));
        return true;
    }
    int PluginCount() const override { return Plugins.Count(); }
    void EnableSpeakOpros() override {
        SpeakOpros = true;
        W_.SettingsChanged = true;
    }

    std::shared_ptr<TGraphPoint> MenuObject;

private:
    TLiftMain& W_;
};

} // namespace

std::shared_ptr<TGraphPoint> CreateNewObject(TLiftMain& window, std::int32_t x, std::int32_t y) {
    if (!MapAdd)
        return nullptr;
    int code = -1;
    {
        TFormNewObj dialog(&window, Plugins);
        const int answer = window.RunModal ? window.RunModal(dialog) : dialog.exec();
        if (answer != QDialog::Accepted)
            return nullptr;
        code = dialog.Result;
    }
    if (code < 0)
        return nullptr;
    MainWindowCreationHost host(window);
    TObjectCreation creation(host);
    std::shared_ptr<TGraphPoint> object = creation.CreateFromResult(code, x, y);
    window.update();
    return object;
}

bool pmHideClick(TLiftMain& window, const std::shared_ptr<TGraphPoint>& object,
                 const std::function<bool(const QString&, const QString&)>& ask) {
    if (!MapDelete || !IsValidPoint(object))
        return false;
    const QString title = "Внимание";
    const QString text = "Удалить объект?";
    const bool yes = ask ? ask(title, text)
                         : QMessageBox::question(&window, title, text, QMessageBox::Yes | QMessageBox::No) ==
                               QMessageBox::Yes;
    if (!yes)
        return false;
    return DeleteMapObject(window.RunTime().Removal, object);
}

bool pmPropClick(TLiftMain& window, const std::shared_ptr<TGraphPoint>& object) {
    (void)window;
    if (!IsValidPoint(object))
        return false;
    ReportServiceUnavailable("Object properties");
    return false;
}

void pmStateClick(TLiftMain& window, const std::shared_ptr<TGraphPoint>& object) {
    (void)window;
    if (!IsValidPoint(object) || StateWindowFor(*object) == StateWindow::None)
        return;
    ReportServiceUnavailable("Object state windows");
}
