#pragma once
// TFormSelObjName: the program editor picks an object of the map and then one of its properties, to insert
// an object variable (object name, a full stop, property name) into a control program.
#include "mainwindow/dialogs/object_picker_rows.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QMenu;
class TMapDialogHost;

class TFormSelObjName : public QDialog {
    Q_OBJECT

public:
    enum : int { ModeObjects = 0, ModeProperties = 1 };

    // Appends the property names of objects of a kind (with the common names when asked) to the list; the
    // interpreter's list, given by the program editor.
    using PropertyLister =
        std::function<void(std::vector<std::string>& names, std::int32_t kind, bool common)>;

    TFormSelObjName(QWidget* owner, TMapDialogHost& map, PropertyLister properties = {});

    int Mode = ModeObjects;
    bool CommonProperties = false; // the flag handed to the property lister

    QListWidget* ListBox1() const { return ListBox1_; }
    QMenu* PopupMenu() const { return Popup_; }

    // The chosen row's text ("." appended in mode 0), its kind code and, for a device object, the object.
    const std::string& Result() const { return Result_; }
    std::int32_t KindCode() const { return KindCode_; }
    std::weak_ptr<TGraphPoint> Object() const { return Object_; }
    // The chosen row's name in mode 0, which mode 1 lists the properties of.
    const std::string& ObjectName() const { return ObjectName_; }
    // The object mode 1 lists the properties of, for a window that did not run mode 0.
    void SetObject(std::int32_t kindCode, std::string name) {
        KindCode_ = kindCode;
        ObjectName_ = std::move(name);
    }

    void FormShow();
    void ListBox1DblClick();
    void pmFontClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TMapDialogHost& Map_;
    PropertyLister Properties_;
    QListWidget* ListBox1_;
    QMenu* Popup_;
    std::vector<TObjectPickerRow> Rows_;
    std::string Result_;
    std::string ObjectName_;
    std::int32_t KindCode_ = 0;
    std::weak_ptr<TGraphPoint> Object_;
};
