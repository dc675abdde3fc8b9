#pragma once

#include "net/ClusterList.h"
#include "radio/RadioChoice.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QPushButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTabWidget;

namespace orvanto {

class Program;
class TKavloColor;
struct SettingDef;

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
    QWidget* CwPage() const { return tabCw_; }
    QWidget* DXClusterPage() const { return tabDXCluster_; }
    QTabWidget* Tabs() const { return tabs_; }

    const RadioChoice& Choice() const { return choice_; }

signals:
    // The port setup's "RIG settings" labels follow the radio choice.
    void RigLabelsChanged(const orvanto::RadioChoice::PortSetupLabels& labels);
    // A colour or lifetime of the band map changed: it repaints at once.
    void BandMapLookChanged();
    // The frequencies window's font size, colours or refresh time changed.
    void FrequenciesLookChanged();
    // "Set as Default" chose a cluster (the main window's cluster buttons are enabled).
    void DefaultClusterSet();
    // The options have been handed to the parts that use them.
    void Applied();

protected:
    // Every way of closing ends here: an address the model cannot use, or an empty CW number,
    // keeps the dialog open.
    void done(int result) override;

private:
    // One builder per tab; each returns the page with its controls, named as in the program.
    QWidget* BuildCwTab();
    QWidget* BuildSsbTab();
    QWidget* BuildCatTab();
    QWidget* BuildNetworkTab();
    QWidget* BuildDXClusterTab();
    QWidget* BuildBandMapTab();

    // The cluster list's editing: Add/Save, Edit/Cancel, Delete, Set as Default.
    void AddOrSaveCluster();
    void EditOrCancelCluster();
    void DeleteCluster();
    void SetDefaultCluster();
    void EndClusterEdit();
    void ShowDefaultCluster();
    void LoadClusterOptions();
    void SaveClusterOptions();

    // The controls bound one to one to a setting (check boxes, colours, numbers, texts).
    void LoadBoundOptions();
    void SaveBoundOptions();
    // The broadcast address and nickname as applying worked them out ("Auto assign ...").
    void ShowAssignedNetworkNames();

    // The CW numbers that are empty get a message beside them; false when there is one.
    bool ShowCwNumberProblems();
    void LoadKeyerOptions();
    void SaveKeyerOptions();

    // The CAT tab shows the radio choice after each change.
    void ShowRadioChoice();
    void ShowAddressProblem();

    // A check box or a number field of the CW and SSB tabs and the setting it shows.
    struct CheckOption {
        QCheckBox* box;
        const SettingDef* setting;
    };
    struct NumberOption {
        QLineEdit* edit;
        QLabel* problem;
        const SettingDef* setting;
    };
    struct KeyOption {
        QComboBox* box;
        const SettingDef* setting;
    };
    struct ColorOption {
        TKavloColor* panel;
        const SettingDef* setting;
    };
    struct SpinOption {
        QSpinBox* spin;
        const SettingDef* setting;
    };
    struct TextOption {
        QLineEdit* edit;
        const SettingDef* setting;
        QString arg;  // the key's argument ("1" for Button1Text), or none
    };

    Program& program_;
    RadioChoice choice_;
    QWidget* tabCw_ = nullptr;
    std::vector<CheckOption> checks_;
    std::vector<NumberOption> cwNumbers_;
    std::vector<KeyOption> keyOptions_;
    std::vector<ColorOption> colors_;
    std::vector<SpinOption> spins_;
    std::vector<TextOption> texts_;
    std::vector<CheckOption> boundChecks_;
    QWidget* tabDXCluster_ = nullptr;
    QListWidget* listClusters_ = nullptr;
    QLineEdit* editClusterHost_ = nullptr;
    QLineEdit* editClusterPort_ = nullptr;
    QPushButton* btnAddSave_ = nullptr;
    QPushButton* btnEdit_ = nullptr;
    QPushButton* btnDelete_ = nullptr;
    QPushButton* btnSetDefault_ = nullptr;
    QLabel* labelDefaultCluster_ = nullptr;
    int defaultCluster_ = ClusterList::kNoDefault;
    QCheckBox* checkAutoNickName_ = nullptr;
    QCheckBox* checkAddQsosToBandMap_ = nullptr;
    QLineEdit* shortPauseChar_ = nullptr;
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
