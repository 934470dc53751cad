#pragma once
// The picture buttons of an object's properties dialog: the manager, the set editor and the picker, each
// run modally for one use. setField is the dialog's picture-set field.
#include <QMessageBox>

#include <cstdint>
#include <functional>
#include <string>

class QDialog;
class QWidget;

// How a dialog is shown modally; the default is exec(). Tests answer it.
using TRunPictureDialog = std::function<int(QDialog&)>;

// "Менеджер картинок" for the kind, opening the field's set when it is not empty; for kind 15 (programmable
// picture) the set editor instead.
void RunPictureManager(QWidget* owner, std::uint8_t kind, const std::string& setField,
                       const TRunPictureDialog& run = {});
// "Редактор набора картинок" with the field's set loaded.
void RunPictureSetEditor(QWidget* owner, const std::string& setField, const TRunPictureDialog& run = {});
// "Выбрать": the picker for the kind with the kind's name in its caption; on OK the field takes the chosen
// set relative to the program folder and true is returned.
bool RunPictureSetPicker(QWidget* owner, std::uint8_t kind, const std::string& kindName,
                         std::string& setField, const TRunPictureDialog& run = {});
