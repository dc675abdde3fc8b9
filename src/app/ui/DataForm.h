#pragma once

#include "log/ContestHeader.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabBar;
class QTabWidget;

namespace orvanto {

class T_BandData;
class TLocatorEdit;
class TNREdit;
class TOperator;

// The modal user-information dialog: contest and station data, the responsible operator, the
// bands worked with their equipment, the operators and the comments of one contest log.
// Every close is checked: the dialog stays open, with the missing field's label in red and
// the focus on it, until call sign, contest name, locator and at least one band are given;
// then, with a message and the focus on the field, until every worked band's transverter
// oscillator frequency is a number.
// A close that passes ends with Accepted, and the caller then applies Header().
class T_DataForm : public QDialog {
    Q_OBJECT

public:
    // defaultsFile: the file behind the "Load default" and "Set as default" buttons.
    explicit T_DataForm(const QString& defaultsFile, QWidget* parent = nullptr);

    void SetHeader(const ContestHeader& header);
    ContestHeader Header() const;

    void done(int result) override;

signals:
    // The contest type was shown or chosen; code is the rule set the log window follows.
    void ContestTypeChanged(quint8 code);
    // The own locator changed: its first six characters.
    void OwnLocatorChanged(const QString& locator);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The dialog's questions and file choices, replaceable where no one can answer a modal
    // dialog. A file name is empty when the choice was cancelled.
    virtual bool AskYesNo(const QString& question);
    virtual QString ChooseCommentFileToLoad();
    virtual QString ChooseCommentFileToSave();
    virtual void ShowError(const QString& message);

private:
    QWidget* CreateGeneralTab();
    QWidget* CreateResponsibleTab();
    QWidget* CreateBandsTab();
    QWidget* CreateOperatorsTab();
    QWidget* CreateCommentsTab();

    void ShowGeneral(const ContestHeader& header);
    void ShowResponsible(const ContestHeader& header);
    void ShowOperators(const ContestHeader& header);
    void ReadGeneralInto(ContestHeader& header) const;
    void ReadResponsibleInto(ContestHeader& header) const;
    void ReadOperatorsInto(ContestHeader& header) const;

    // True when every required field is given; else the first missing one is pointed out.
    bool CloseQuery();
    void ContestTypeChange();
    void UpdateBandTabs();
    void UpdateFieldLabels();

    void LoadDefaultGeneral();
    void StoreDefaultGeneral();
    void LoadDefaultResponsible();
    void SaveDefaultResponsible();
    void LoadDefaultOperators();
    void SetAsDefaultOperators();
    // Writes one group into the defaults file; says so when the file cannot be written.
    template <typename Write>
    void WriteDefaults(Write write);

    void OperatorsCheckAll();
    void OperatorsClearAll();
    void OperatorsEmptyAll();
    void OperatorsSort();

    // The band whose comment the current comment tab shows; 0 (all bands) without tabs.
    int CurrentCommentIndex() const;
    QStringList MemoLines() const;
    void StoreComment();
    void ShowCurrentComment();
    void RebuildCommentTabs();
    void SameCommentClick();
    void LoadComment();
    void SaveComment();
    void ClearComment();

    QString defaultsFile_;

    QTabWidget* pageControl_;

    QLineEdit* contestName_;
    QDateEdit* dateStart_;
    QDateEdit* dateEnd_;
    QLineEdit* call_;
    TLocatorEdit* wwlSent_;
    QLineEdit* adress1_;
    QLineEdit* adress2_;
    QLineEdit* radioClub_;
    QComboBox* contestType_;
    QLineEdit* team_;
    TNREdit* letnicaLicence_;
    QLabel* labelContestName_;
    QLabel* labelDateStart_;
    QLabel* labelDateEnd_;
    QLabel* labelCallSignUsed_;
    QLabel* labelWWLUsed_;
    QLabel* labelTeam_;
    QLabel* labelLetnicaLicence_;

    QLineEdit* rName_;
    QLineEdit* rCallSign_;
    QLineEdit* rAdress1_;
    QLineEdit* rAdress2_;
    QLineEdit* rPostalCode_;
    QLineEdit* rCity_;
    QLineEdit* rCountry_;
    QLineEdit* rPhone_;
    QLineEdit* rHBBS_;

    QGroupBox* groupBands_;
    std::array<QCheckBox*, kBandCount> frequency_{};
    QTabWidget* pageControlBands_;
    std::array<T_BandData*, kBandCount> bands_{};

    std::array<TOperator*, kOperatorSlots> operators_{};

    QCheckBox* checkSameCommentForAllBands_;
    QTabBar* tabControlComments_;
    QPlainTextEdit* comment_;
    std::array<QStringList, kCommentCount> comments_{};
    int commentIndex_ = 0;  // the comment the memo shows
};

}  // namespace orvanto
