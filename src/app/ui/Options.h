#pragma once

#include "net/ClusterList.h"
#include "radio/RadioChoice.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

class QCheckBox;
class QPushButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;

namespace orvanto {

class Program;
class TKavloColor;
struct SettingDef;

// "Options": the installation's options, one tab per area, shown modally. The values live in
// the program's objects (the settings, the radio choice, the radio link); the tabs show them and
// forward the operator's edits. Closing the dialog saves the options and applies them.
class T_Options : public QDialog {
    Q_OBJECT

public:
    explicit T_Options(Program& program, QWidget* parent = nullptr);

    // The options groups of the settings file, one group after the other in the file's order.
    void LoadOptions();
    void SaveOptions();
    // Hands the options to the parts that use them, step by step: on closing, and once at start
    // after loading.
    void ApplyOptions();

    // Shows the dialog modally on one of its pages ("Change RIG" opens the CAT page).
    int ExecOnPage(QWidget* page);
    QWidget* CatPage() const { return tabCat_; }
    QWidget* CwPage() const { return tabCw_; }
    QWidget* DXClusterPage() const { return tabDXCluster_; }
    QTabWidget* Tabs() const { return tabs_; }

    const RadioChoice& Choice() const { return choice_; }

    // The statistics pages ticked in "Set statistics to view", by their captions.
    QStringList VisibleStatisticsPages() const;
    int AntennaAngle() const;
    // The FTP password of this run; it is never written to the settings file.
    QString FTPPassword() const;
    void SetFTPPassword(const QString& password);

    // The warning of a missing backup directory (a message box with an OK button); tests
    // record it instead.
    std::function<void(const QString&)> ShowWarning;

public slots:
    // The replies of the last publishing: the header lines and the detail lines.
    void ShowPublishReplies(const QStringList& header, const QStringList& detail);
    // The clock window's menu checks, which the two clock check boxes show.
    void ShowClockChecks(bool showTime, bool showQSONumber);

signals:
    // The operator typed in the FTP password field.
    void FTPPasswordEdited(const QString& password);
    // The port setup's "RIG settings" labels follow the radio choice.
    void RigLabelsChanged(const orvanto::RadioChoice::PortSetupLabels& labels);
    // A colour or lifetime of the band map changed: it repaints at once.
    void BandMapLookChanged();
    // The frequencies window's font size, colours or refresh time changed.
    void FrequenciesLookChanged();
    // A colour or the font size of the log window changed, or the input colour is applied:
    // the log window takes them from the settings at once.
    void LogLookChanged();
    // "Set as Default" chose a cluster (the main window's cluster buttons are enabled).
    void DefaultClusterSet();
    // The dialog is about to show: whoever owns the clock answers with ShowClockChecks.
    void Showing();

    // The steps of applying that belong to other windows, in their order.
    void ClockOptionsApplied(bool showTime, bool showQSONumber);
    void StatisticsOptionsApplied(const QStringList& visiblePages, int antennaAngle);
    void ClusterOptionsApplied();
    void PublishButtonVisible(bool visible);
    // The options have been handed to the parts that use them.
    void Applied();

protected:
    // Every way of closing ends here: an address the model cannot use, or a number field that
    // does not hold a fitting number, keeps the dialog open.
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    // One builder per tab; each returns the page with its controls, named as in the program.
    QWidget* BuildGeneralTab();
    QWidget* BuildLogTab();
    QWidget* BuildNetworkTab();
    QWidget* BuildCwTab();
    QWidget* BuildSsbTab();
    QWidget* BuildDXClusterTab();
    QWidget* BuildMiscTab();
    QWidget* BuildStatisticsTab();
    QWidget* BuildCatTab();
    QWidget* BuildBandMapTab();
    QWidget* BuildBackupTab();
    QWidget* BuildAnnounceTab();

    // Controls bound one to one to a setting, made and registered for loading and saving.
    QCheckBox* AddCheck(const char* name, const char* caption, const SettingDef& setting,
                        QWidget* parent);
    QLineEdit* AddText(const char* name, const SettingDef& setting, QWidget* parent,
                       const QString& arg = {});
    TKavloColor* AddColor(const char* name, const SettingDef& setting, QWidget* parent);
    QSpinBox* AddSpin(const char* name, const SettingDef& setting, int minimum, int maximum,
                      QWidget* parent);
    // A spin box over the range the setting itself allows.
    QSpinBox* AddSpin(const char* name, const SettingDef& setting, QWidget* parent);
    // A number field with its message label beside it; optional fields may stay empty and are
    // kept as text.
    struct NumberField {
        QLineEdit* edit;
        QLabel* problem;
    };
    NumberField AddNumber(const char* name, const SettingDef& setting, int minimum, int maximum,
                          QWidget* parent, bool optional = false);

    // The cluster list's editing: Add/Save, Edit/Cancel, Delete, Set as Default.
    void AddOrSaveCluster();
    void EditOrCancelCluster();
    void DeleteCluster();
    void SetDefaultCluster();
    void EndClusterEdit();
    void ShowDefaultCluster();
    void LoadClusterOptions();
    void SaveClusterOptions();

    // One group of the settings file: the bound controls of that section and what else
    // belongs to it (the cluster list, the short-pause character, the radio choice).
    void LoadGroup(const QString& section);
    void SaveGroup(const QString& section);
    // At creation: every control shows its setting, except the radio lists, which show every
    // model until the options are loaded.
    void LoadControls();
    // The broadcast address and nickname as applying worked them out ("Auto assign ...").
    void ShowAssignedNetworkNames();

    // Each number field that does not hold a fitting number gets a message beside it; the
    // first such field, or none.
    QLineEdit* ShowNumberProblems();

    // The CAT tab shows the radio choice after each change.
    void ShowRadioChoice();
    void ShowAddressProblem();

    struct CheckOption {
        QCheckBox* box;
        const SettingDef* setting;
    };
    struct NumberOption {
        QLineEdit* edit;
        QLabel* problem;
        const SettingDef* setting;
        int minimum;
        int maximum;
        bool optional;
        // The field's number, or a message why it is none.
        QString Problem() const;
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
    struct ItemOption {
        QListWidgetItem* item;
        const SettingDef* setting;
    };

    Program& program_;
    RadioChoice choice_;
    std::vector<CheckOption> checks_;
    std::vector<NumberOption> numbers_;
    std::vector<KeyOption> keyOptions_;
    std::vector<ColorOption> colors_;
    std::vector<SpinOption> spins_;
    std::vector<TextOption> texts_;
    std::vector<ItemOption> items_;
    QTabWidget* tabs_ = nullptr;
    QWidget* tabCw_ = nullptr;
    QLineEdit* shortPauseChar_ = nullptr;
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
    QCheckBox* checkClockShowTime_ = nullptr;
    QCheckBox* checkClockShowQSONumber_ = nullptr;
    QListWidget* listStatisticsToView_ = nullptr;
    QLineEdit* editAntennaAngle_ = nullptr;
    QCheckBox* checkEnableBackup_ = nullptr;
    QLineEdit* backupDirectory_ = nullptr;
    QCheckBox* checkPublishToWeb_ = nullptr;
    QCheckBox* checkFTPUpload_ = nullptr;
    QLineEdit* editFTPPassword_ = nullptr;
    QPlainTextEdit* memoHeader_ = nullptr;
    QPlainTextEdit* memoDetail_ = nullptr;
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
