#pragma once

#include <QDialog>

class QLineEdit;

namespace orvanto {

// The one-line upper-case message editor of the keyers, with the caption the caller sets.
// Editing a message: Enter closes with OK, Esc cancels. CW from keyboard: the keyer sends what
// is typed as it is typed and stops at "$K"; Enter, Esc and Alt+K add "$K" and close with OK,
// and every close adds one more "$K".
class T_MessagesForm : public QDialog {
    Q_OBJECT

public:
    explicit T_MessagesForm(QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    // The text, with the cursor at its end.
    void SetText(const QString& text);
    QString Text() const;
    QLineEdit* MessagesField() const { return messages_; }

    // The caption "Set <name> message!" with the message to edit.
    void StartEditMessage(const QString& name, const QString& text);
    // The caption "CW from keyboard", an empty text, and the keyboard mode.
    void StartCwFromKeyboard();
    bool CwFromKeyboard() const { return cwFromKeyboard_; }

    // Edits one keyer message; on OK `text` takes the new one.
    static bool EditMessage(const QString& name, QString& text, QWidget* parent = nullptr);

    void done(int result) override;
    void setVisible(bool visible) override;

signals:
    // The text as it is typed (the CW keyer follows it).
    void TextChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EndKeyboardText();

    QLineEdit* messages_;
    bool cwFromKeyboard_ = false;
};

}  // namespace orvanto
