#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;

namespace orvanto {

// "Edit QSO number": asks for the sent number of the QSO to edit. Only digits can be typed;
// Enter confirms, Escape cancels; an empty field means 0.
class TEditQsoNumberDialog : public QDialog {
    Q_OBJECT
public:
    TEditQsoNumberDialog(int suggested, QWidget* parent = nullptr);

    int Number() const;
    QLineEdit* Field() const { return field_; }

    // Shows the dialog centred over the window; none when it was cancelled.
    static std::optional<int> Ask(int suggested, QWidget* over);

private:
    QLineEdit* field_ = nullptr;
};

}  // namespace orvanto
