#pragma once

#include <QDialog>

class QLineEdit;

namespace orvanto {

// "Set operator": one upper-case field with the current operator's call. Enter closes with OK,
// Esc cancels.
class T_Operator : public QDialog {
    Q_OBJECT

public:
    explicit T_Operator(QWidget* parent = nullptr);

    void SetOperator(const QString& call);
    QString Operator() const;
    QLineEdit* OperatorField() const { return operator_; }

    // Asks for the operator, starting from `call`; on OK `call` takes the new one.
    static bool Ask(QString& call, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* operator_;
};

}  // namespace orvanto
