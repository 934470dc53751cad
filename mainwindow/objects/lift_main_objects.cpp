/*
 * Carries out the main window's object commands: creating through the new-object dialog, deleting,
 * editing properties and opening state windows. Creation wraps the window in an
 * IObjectCreationHost, so TObjectCreation can place objects, pick images and hints and open
 * properties without knowing the window. Every modal dialog goes through the window's RunModal
 * when it is set, else through exec. The rights MapAdd and MapDelete and the object's validity are
 * checked again after each modal wait, because they can change while a dialog is open.
 */
#include "mainwindow/objects/lift_main_objects.h"

#include "core/plugins/plugins.h"
#include "core/settings/settings.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/lift_main_actions.h"
#include "mainwindow/map_canvas.h"
#include "mainwindow/menu/map_mouse.h"
#include "mainwindow/objects/form_new_obj.h"
#include "mainwindow/objects/object_creation.h"
#include "mainwindow/objects/object_deletion.h"
#include "mainwindow/objects/object_windows_service.h"
#include "mainwindow/objects/state_window_choice.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>

#include <array>

namespace {

// Forwards each host request to the main window it wraps. It keeps a reference, so it must not
// outlive the window; CreateNewObject keeps it on the stack for a single creation.
class MainWindowCreationHost : public IObjectCreationHost {
public:
    explicit MainWindowCreationHost(TLiftMain& window) : W_(window) {}
    HWND Owner() const override { return W_.Handle(); }
    std::int32_t CurrentPageIndex() const override { return W_.CurrentPageIndex(); }
    std::int32_t MapPageCount() const override { return W_.MapPageCount(); }
    void SelectObjectImages(TGraphPoint& object) override { W_.SelectObjectImages(object); }
    void UpdateHint(TGraphPoint& object) override { W_.UpdateHint(object); }
    // Makes the new object the one the object menu acts on, as if the operator had clicked it.
    void SetMenuObject(const std::shared_ptr<TGraphPoint>& object) override {
        W_.Mouse().Press.MenuObject = object;
    }
    void ShowProperties(const std::shared_ptr<TGraphPoint>& object) override { pmPropClick(W_, object); }
    void SetMapModified() override { W_.MapModified = true; }
    void StartPingThread() override { W_.Services().Polling->StartPingThread(); }
    void Repaint() override { W_.update(); }
    // Graphs and texts go to the current page at the given point; their other fields keep their
    // defaults.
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
    // False when the window makes no object for that plug-in number; nothing is added then.
    bool CreatePluginObjectAt(int plugin, std::int32_t x, std::int32_t y) override {
        std::unique_ptr<TPluginObject> object = W_.CreatePluginObject(plugin, x, y, W_.CurrentPageIndex());
        if (!object)
            return false;
        W_.AddPluginObject(std::move(object));
        return true;
    }
    int PluginCount() const override { return Plugins.Count(); }
    // Sets the global SpeakOpros and marks the settings as changed, so the switch is saved.
    void EnableSpeakOpros() override {
        SpeakOpros = true;
        W_.SettingsChanged = true;
    }

private:
    TLiftMain& W_;
};

} // namespace

std::shared_ptr<TGraphPoint> CreateNewObject(TLiftMain& window, std::int32_t x, std::int32_t y) {
    if (!MapAdd)
        return nullptr;
    int code = -1;
    {
        // The dialog lives in its own scope and is destroyed before creation starts; only its
        // Result code is kept.
        TFormNewObj dialog(&window, Plugins);
        const int answer = window.RunModal ? window.RunModal(dialog) : dialog.exec();
        if (answer != QDialog::Accepted)
            return nullptr;
        code = dialog.Result;
    }
    // The editing lock may have taken the right while the dialog was open.
    if (code < 0 || !MapAdd)
        return nullptr;
    // Host and creation exist only for this call. Graphs, texts, plug-ins and templates give null,
    // so only a single device object is returned.
    MainWindowCreationHost host(window);
    TObjectCreation creation(host);
    std::shared_ptr<TGraphPoint> object = creation.CreateFromResult(code, x, y);
    window.update();
    return object;
}

void mAddClick(TLiftMain& window) {
    // The menu has no mouse point, so a fixed position is used and the returned object is ignored.
    CreateNewObject(window, 16, 32);
}

namespace {

bool AskDelete(TLiftMain& window, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, &window);
    // No is the default button, so pressing Enter does not delete.
    box.setDefaultButton(QMessageBox::No);
    const int answer = window.RunModal ? window.RunModal(box) : box.exec();
    return answer == QMessageBox::Yes;
}

// The state windows held once, one per sort; a window that closes frees itself and clears its holder.
std::array<QPointer<QWidget>, StateWindowCount> HeldStateWindows;

} // namespace

bool pmHideClick(TLiftMain& window, const std::shared_ptr<TGraphPoint>& object,
                 const std::function<bool(const QString&, const QString&)>& ask) {
    if (!MapDelete || !IsValidPoint(object))
        return false;
    const QString title = "Внимание";
    const QString text = "Удалить объект?";
    // A supplied ask replaces the message box and answers the question without one.
    const bool yes = ask ? ask(title, text) : AskDelete(window, title, text);
    // The object may have gone, or the editing lock taken the right, while the question was open.
    if (!yes || !MapDelete || !IsValidPoint(object))
        return false;
    // The deletion goes through the window's run-time removal; false there leaves the object on
    // the map.
    if (DeleteMapObject(window.RunTime().Removal, object))
        return true;
    // The lines could not be paused: the object stays.
    window.ShowMessage(title, "Не удается удалить объект...");
    return false;
}

bool pmPropClick(TLiftMain& window, const std::shared_ptr<TGraphPoint>& object) {
    if (!IsValidPoint(object))
        return false;
    // A cancelled dialog, or an object that went away while the dialog was open, leaves the map
    // untouched and returns false.
    if (!ObjectWindows().EditProperties(&window, object) || !IsValidPoint(object))
        return false;
    window.MapModified = true;
    // Images, hint and caption are rebuilt from the edited fields before both the canvas and the
    // window are repainted.
    window.SelectObjectImages(*object);
    window.UpdateHint(*object);
    object->UpdateCaption();
    window.SettingsChanged = true;
    window.Canvas()->update();
    window.update();
    return true;
}

void pmStateClick(TLiftMain& window, const std::shared_ptr<TGraphPoint>& object) {
    if (!IsValidPoint(object))
        return;
    const StateWindow which = StateWindowFor(*object);
    if (which == StateWindow::None)
        return;
    // InstancesOf sets how the sort's window lives: one reused window, a new window on each click,
    // or a modal window destroyed on return.
    switch (InstancesOf(which)) {
    case StateWindowInstances::One: {
        QPointer<QWidget>& held = HeldStateWindows[static_cast<std::size_t>(which)];
        // The QPointer turns null once the held window closes and deletes itself, so the next
        // click makes a new one. An existing window is only brought forward and is not given the
        // object passed now.
        if (!held) {
            held = ObjectWindows().MakeStateWindow(which, &window, object);
            if (!held)
                return;
            held->setAttribute(Qt::WA_DeleteOnClose);
        }
        held->show();
        held->raise();
        held->activateWindow();
        return;
    }
    case StateWindowInstances::EachTime: {
        // Each click makes a separate window that deletes itself when closed.
        QWidget* made = ObjectWindows().MakeStateWindow(which, &window, object);
        if (!made)
            return;
        made->setAttribute(Qt::WA_DeleteOnClose);
        made->show();
        return;
    }
    case StateWindowInstances::ModalOnce: {
        // Owned by unique_ptr and deleted on return. A made window that is not a QDialog is never
        // shown.
        std::unique_ptr<QWidget> made(ObjectWindows().MakeStateWindow(which, &window, object));
        if (auto* dialog = qobject_cast<QDialog*>(made.get()))
            window.RunModal ? window.RunModal(*dialog) : dialog->exec();
        return;
    }
    }
}

// True for the three commands it handles, whether or not they did anything. Every other
// ObjectWindow gives false and is left to the caller.
bool OpenObjectCommand(TLiftMain& window, ObjectWindow which, const std::shared_ptr<TGraphPoint>& object) {
    switch (which) {
    case ObjectWindow::State:
        pmStateClick(window, object);
        return true;
    case ObjectWindow::Properties:
        pmPropClick(window, object);
        return true;
    case ObjectWindow::Delete:
        pmHideClick(window, object);
        return true;
    default:
        return false;
    }
}
