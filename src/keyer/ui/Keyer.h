#pragma once

#include <QDialog>
#include <array>
#include <vector>

#include "keyer/KeyerMessages.h"

class QLabel;
class QLineEdit;
class QTabWidget;

namespace orvanto {

// "Keyer settings": the function keys' CW texts (page "CW messages", upper-case boxes F1 ... F10
// beside the macro captions) and voice file names (page "SSB messages", boxes F1S ... F10S).
// The boxes show the message store when the dialog is created or shown again; every edit goes
// straight back into the store, so the keys use it at once. Double-clicking a caption appends
// its token to the CW box that has the focus.
class T_Keyer : public QDialog {
    Q_OBJECT

public:
    explicit T_Keyer(KeyerMessages& messages, QWidget* parent = nullptr);

    QTabWidget* Pages() const { return pages_; }
    // key 1 ... 10
    QLineEdit* CWBox(int key) const { return cw_.at(key - 1); }
    QLineEdit* SSBBox(int key) const { return ssb_.at(key - 1); }
    const std::vector<QLabel*>& Captions() const { return captions_; }

    // Fills the boxes from the store.
    void LoadMessages();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildCWPage();
    QWidget* BuildSSBPage();
    // The CW box that has (or last had) the focus in this dialog, or none.
    QLineEdit* FocusedCWBox() const;
    void AppendToken(const QString& token);
    void SetCaptionUnderlined(QLabel* caption, bool underlined);

    KeyerMessages& messages_;
    QTabWidget* pages_;
    std::array<QLineEdit*, kFunctionKeyCount> cw_{};
    std::array<QLineEdit*, kFunctionKeyCount> ssb_{};
    std::vector<QLabel*> captions_;
};

}  // namespace orvanto
