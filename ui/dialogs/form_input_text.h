#pragma once
// The text input query: a prompt, an edit box, "ОК" and "Отмена".
#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;

class TFormInputText : public QDialog {
    Q_OBJECT
public:
    explicit TFormInputText(QWidget* owner);

    QLabel* Prompt = nullptr;
    QLineEdit* Edit = nullptr;
};

// Asks for a text; true and the text copied back after OK, false with the text unchanged otherwise. run
// shows the form modally (tests answer it); the default is exec().
bool InputTextQuery(QWidget* owner, const std::string& caption, const std::string& prompt, std::string& text,
                    const std::function<int(TFormInputText&)>& run = {});
