#pragma once
// The settings password prompt: a masked edit that closes the dialog with OK as soon as its text is the
// password, and an OK button.
#include <QDialog>

#include <functional>
#include <string>

class QLineEdit;

class TFormParol : public QDialog {
    Q_OBJECT
public:
    TFormParol(QWidget* owner, std::string password);

    QLineEdit* Edit = nullptr;

private:
    std::string Password_;
};

// True when the settings may be opened: at once when the password ([Setup] Pass) is empty, otherwise when
// the prompt closes with OK and its text equals the password exactly. Refuses silently. ask runs the
// prompt modally (tests answer it); the default is exec().
bool CheckSettingsPassword(QWidget* owner);
bool CheckSettingsPassword(QWidget* owner, const std::function<int(TFormParol&)>& ask);
