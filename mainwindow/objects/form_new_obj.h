#pragma once
// The new-object dialog "Создать новый объект": six pages of items and a grid of the loaded plug-ins; its
// result code names what to create (mainwindow/objects/new_object_choice.h).
#include <QDialog>

class QListWidget;
class QTabWidget;
class QTableWidget;
class QPushButton;
class PLUGINS;

class TFormNewObj : public QDialog {
    Q_OBJECT

public:
    explicit TFormNewObj(QWidget* owner, const PLUGINS& plugins);

    // -1 when nothing was chosen.
    int Result = -1;

    void FormCreate();
    void FormClose();
    void ButtonCreateClick();
    void FormResize();

    QTabWidget* PageControl = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    QPushButton* ButtonCreate = nullptr;
    QPushButton* ButtonCancel = nullptr;
    // The item lists of the pages (the plug-in page has none).
    QListWidget* Lists[6] = {};

protected:
    void resizeEvent(QResizeEvent* event) override;
    void done(int r) override;

private:
    void FillPluginGrid(const PLUGINS& plugins);
};
