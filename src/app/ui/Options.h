#pragma once

#include "radio/RadioChoice.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTabWidget;

namespace orvanto {

class Program;

// "Options": the installation's options, one tab per area, shown modally. The values live in
// the program's objects (the radio choice, the radio link); the tabs show them and forward the
// operator's edits. Closing the dialog saves the options and applies them.
class T_Options : public QDialog {
    Q_OBJECT

public:
    explicit T_Options(Program& program, QWidget* parent = nullptr);

    // The options groups of the settings file, in the file's group order.
    void LoadOptions();
    void SaveOptions();
    // Hands the options to the parts that use them: on closing, and once at start after loading.
    void ApplyOptions();

    // Shows the dialog modally on one of its pages ("Change RIG" opens the CAT page).
    int ExecOnPage(QWidget* page);
    QWidget* CatPage() const { return tabCat_; }
    QTabWidget* Tabs() const { return tabs_; }

    const RadioChoice& Choice() const { return choice_; }

signals:
    // The port setup's "RIG settings" labels follow the radio choice.
    void RigLabelsChanged(const orvanto::RadioChoice::PortSetupLabels& labels);

protected:
    // Every way of closing ends here: an address the model cannot use keeps the dialog open.
    void done(int result) override;

private:
    // One builder per tab; each returns the page with its controls, named as in the program.
    QWidget* BuildCatTab();

    // The CAT tab shows the radio choice after each change.
    void ShowRadioChoice();
    void ShowAddressProblem();

    Program& program_;
    RadioChoice choice_;
    QTabWidget* tabs_ = nullptr;
    QWidget* tabCat_ = nullptr;
    QLabel* labelSelectedStation_ = nullptr;
    QListWidget* listManufacturer_ = nullptr;
    QListWidget* listModelType_ = nullptr;
    QListWidget* listBaudRate_ = nullptr;
    QSpinBox* editQueryInterval_ = nullptr;
    QLineEdit* editCatAddress_ = nullptr;
    QLabel* catAddressProblem_ = nullptr;
};

}  // namespace orvanto
