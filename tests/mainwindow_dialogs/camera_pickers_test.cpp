// The camera chooser and the video-server kind picker.
#include "mainwindow/dialogs/camera_pickers.h"
#include "tests/mainwindow_dialogs/dialog_fixture.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

// Uses DialogTest's temporary settings file and its owner window.
class CameraPickerTest : public DialogTest {};

TEST_F(CameraPickerTest, ChooserDropsCamerasAndGivesThemBackOnOk) {
    TFormIVideoTest chooser(&Owner);
    chooser.SetServer("192.168.0.10");
    // The list is filled from Cameras when the dialog is shown.
    chooser.Cameras = {3, 12, 5};
    chooser.show();
    EXPECT_EQ(chooser.windowTitle(), "Видеокамеры сервера \"Интеллект\": 192.168.0.10");
    ASSERT_EQ(chooser.ListBox1()->count(), 3);
    SaveScreenshot(chooser, "camera_chooser");
    chooser.ListBox1()->setCurrentRow(1);
    // Removing row 1 drops 12 from the list only; Cameras stays as it was until OK.
    chooser.RemoveButton()->click();
    EXPECT_EQ(chooser.ListBox1()->count(), 2);
    EXPECT_EQ(chooser.Cameras, (std::vector<std::uint8_t>{3, 12, 5})); // only OK copies back
    chooser.OkButton()->click();
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.Cameras, (std::vector<std::uint8_t>{3, 5}));
    // Closing with OK stores the window position under "FormIVideoTest".
    EXPECT_TRUE(MainSettingsFile->ValueExists("FormIVideoTest", "Left"));
}

TEST_F(CameraPickerTest, CancelKeepsTheSet) {
    TFormIVideoTest chooser(&Owner);
    chooser.Cameras = {7, 8};
    chooser.show();
    // Remove all empties the list, and Cancel then leaves Cameras unchanged.
    chooser.RemoveAllButton()->click();
    EXPECT_EQ(chooser.ListBox1()->count(), 0);
    chooser.CancelButton()->click();
    EXPECT_EQ(chooser.Cameras, (std::vector<std::uint8_t>{7, 8}));
}

TEST_F(CameraPickerTest, ServerKindPicker) {
    TFormSelVSrv picker(&Owner);
    picker.show();
    EXPECT_EQ(picker.windowTitle(), "Выбор видеосервера");
    EXPECT_EQ(picker.RadioGroup1()->button(1)->text(), "Трал 5 (СМП-Сервис)");
    picker.SetItemIndex(1);
    SaveScreenshot(picker, "server_kind_picker");
    picker.OkButton()->click();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.ItemIndex(), 1);

    TFormSelVSrv escaped(&Owner);
    escaped.show();
    // Escape closes the picker as rejected.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&escaped, &escape);
    EXPECT_EQ(escaped.result(), QDialog::Rejected);
}

TEST_F(CameraPickerTest, CameraWindowCentresItsButton) {
    TFormSelVideoCam window(&Owner);
    window.resize(500, 200);
    window.show();
    // Events are processed first so the layout has placed the button before its position is read.
    QCoreApplication::processEvents();
    const QWidget* panel = window.ButtonOk()->parentWidget();
    // Centred within its parent: x is (panel width minus button width) / 2, using integer
    // division. For example, a 500-wide panel and a 75-wide button give x = 212.
    EXPECT_EQ(window.ButtonOk()->x(), (panel->width() - window.ButtonOk()->width()) / 2);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &escape);
    EXPECT_FALSE(window.isVisible());
}
