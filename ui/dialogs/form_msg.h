#pragma once
// The message box with a copy command: a framed, word-wrapped text, "OK", and "Копировать" in its menu.
#include <QDialog>

#include <functional>

class QLabel;

class TFormMsg : public QDialog {
    Q_OBJECT
public:
    explicit TFormMsg(QWidget* owner);

    void SetText(const QString& text, bool dark);
    // Puts the whole text on the clipboard.
    void CopyClick();

    QLabel* Text = nullptr;

protected:
    void done(int result) override;
};

// Shows the text modally in the normal colour (ShowInfoForm) or dark red (ShowMessageForm); run shows the
// form (tests answer it), the default is exec().
void ShowInfoForm(QWidget* owner, const QString& text, const QString& caption,
                  const std::function<int(TFormMsg&)>& run = {});
void ShowMessageForm(QWidget* owner, const QString& text, const QString& caption,
                     const std::function<int(TFormMsg&)>& run = {});
