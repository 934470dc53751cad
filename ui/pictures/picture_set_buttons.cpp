/*
 * Runs the three picture dialogs of a properties window modally. Each goes through Run, which uses
 * the given runner when one is set and exec() otherwise, so tests can answer a dialog without
 * showing it.
 */
#include "ui/pictures/picture_set_buttons.h"

#include "core/pictures/picture_set_file.h"
#include "core/record/device_kinds.h"
#include "ui/pictures/form_im_list_edit.h"
#include "ui/pictures/form_pict_mngr.h"
#include "ui/pictures/form_sel_iml.h"

namespace {

int Run(QDialog& dialog, const TRunPictureDialog& run) {
    return run ? run(dialog) : dialog.exec();
}

} // namespace

void RunPictureManager(QWidget* owner, std::uint8_t kind, const std::string& setField,
                       const TRunPictureDialog& run) {
    // KindProgramPicture opens the set editor with the same field instead of the manager.
    if (kind == KindProgramPicture) {
        RunPictureSetEditor(owner, setField, run);
        return;
    }
    TFormPictMngr manager(owner, kind);
    if (!setField.empty()) {
        manager.OpenFileName = setField;
        manager.OpenAtShow = true;
    }
    Run(manager, run);
}

void RunPictureSetEditor(QWidget* owner, const std::string& setField, const TRunPictureDialog& run) {
    TFormImListEdit editor(owner);
    editor.LoadPictureSet(setField);
    Run(editor, run);
}

bool RunPictureSetPicker(QWidget* owner, std::uint8_t kind, const std::string& kindName,
                         std::string& setField, const TRunPictureDialog& run) {
    TFormSelIml picker(owner, kind);
    picker.setWindowTitle(picker.windowTitle() + QString::fromStdString(kindName));
    // Cancelling, or OK with no file chosen, leaves setField untouched and returns false;
    // otherwise the chosen name passes through PictureFileName before it is stored.
    if (Run(picker, run) != QDialog::Accepted || picker.FileName.empty())
        return false;
    setField = PictureFileName(picker.FileName);
    return true;
}
