// The main window's part in the small windows that follow the entry line: the multiplier
// window over the open log, the short statistics and the QSO map of the locator being typed.

#include "app/ContestSession.h"
#include "app/Program.h"
#include "app/ui/KavloDockGroup.h"
#include "app/ui/Orvanto.h"
#include "log/EntryLine.h"
#include "log/ui/LocatorEdit.h"
#include "log/ui/LogForm.h"
#include "platform/ProgramDirectory.h"
#include "reference/ui/MultiplierWindow.h"
#include "reference/ui/QSOMap.h"
#include "reference/ui/ShortStatistics.h"

namespace orvanto {

namespace {

constexpr QSize kShortStatisticsFirstSize(200, 70);
constexpr QSize kQSOMapFirstSize(320, 200);

}  // namespace

void T_Orvanto::BuildSmallWindows() {
    multiplierWindow_ = new T_MultiplierWindow(program_.Engine());
    multiplierWindow_->SetOwnExchangeSource(
        [this] { return program_.Session().Header().LetnicaLicence; });
    shortStatistics_ = new T_ShortStatistics;
    qsoMap_ = new T_QSOMap(ProgramDirectory());
    // First shown (the frame's size of its wish), and docked, with room for all 200 numbers.
    multiplierGroup_ =
        AddToolGroup(QStringLiteral("Multiplier_window"), multiplierWindow_, QSize());
    multiplierGroup_->SetDockedMinimumHeight(multiplierWindow_->sizeHint().height());
    shortStatisticsGroup_ = AddToolGroup(QStringLiteral("ShortStatistics"), shortStatistics_,
                                         kShortStatisticsFirstSize);
    qsoMapGroup_ = AddToolGroup(QStringLiteral("QSOMap"), qsoMap_, kQSOMapFirstSize);
}

void T_Orvanto::ConnectSmallWindows() {
    // The multiplier window reads the log table of the open contest.
    connect(&entry_, &EntryLine::LogAttached, multiplierWindow_,
            [this] { multiplierWindow_->SetTable(DataFileOf(program_.Session().CurrentFile())); });
    connect(&entry_, &EntryLine::LogDetached, multiplierWindow_,
            [this] { multiplierWindow_->SetTable({}); });
    connect(&entry_, &EntryLine::QsoWritten, multiplierWindow_, &T_MultiplierWindow::Refresh);
    connect(logForm_, &T_LogForm::MultipliersChanged, multiplierWindow_,
            &T_MultiplierWindow::Refresh);
    connect(multiplierWindow_, &T_MultiplierWindow::StatusText, logForm_, &T_LogForm::ShowStatus);

    // Every change of the locator field, complete or not.
    connect(logForm_->LocatorField(), &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString locator = text.toUpper();
        shortStatistics_->ShowLocator(locator, entry_.OwnLocator());
        qsoMap_->ShowLocator(locator);
    });
}

}  // namespace orvanto
