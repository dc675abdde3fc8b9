// The main window's part in the statistics: the "Statistics" menu item (Alt+S) and the "STAT"
// button show the statistics window for the entry line's band; its placement is kept in the
// settings file's "_Statistika" section.

#include "app/Program.h"
#include "app/StatisticsSource.h"
#include "app/ui/KavloDockGroup.h"
#include "app/ui/Orvanto.h"
#include "db/DbError.h"
#include "formats/ReportCountries.h"
#include "log/EntryLine.h"
#include "log/ui/LogForm.h"
#include "platform/ProgramDirectory.h"
#include "reference/ui/Statistika.h"

#include <QAction>
#include <QToolButton>

namespace orvanto {

namespace {

const QString kStatistikaSection = QStringLiteral("_Statistika");

}  // namespace

void T_Orvanto::BuildStatistics() {
    statistika_ = std::make_unique<T_Statistika>(program_.Tables().QSOsByPrefixTable(),
                                                 ProgramDirectory());
    RestoreFormPlacement(settings_, kStatistikaSection, *statistika_, nullptr, this);
    if (QAction* item = Action(QStringLiteral("Statistics1"))) {
        item->setEnabled(true);
        item->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
        connect(item, &QAction::triggered, this, &T_Orvanto::ShowStatistics);
    }
    if (auto* button = findChild<QToolButton*>(QStringLiteral("SpeedBtn_Statistics"))) {
        button->setEnabled(true);
        connect(button, &QToolButton::clicked, this, &T_Orvanto::ShowStatistics);
    }
    // The worked squares and map follow the log while the window stays open.
    connect(&entry_, &EntryLine::LogMoved, statistika_.get(), &T_Statistika::LogChanged);
}

void T_Orvanto::ApplyStatisticsOptions() {
    statistika_->ApplyOptions(settings_);
}

void T_Orvanto::ShowStatistics() {
    if (program_.Session().CurrentFile().isEmpty()) {
        return;
    }
    ApplyStatisticsOptions();
    try {
        const ReportCountries countries(program_.Engine(), ProgramDirectory());
        StatisticsInput input =
            ReadStatisticsInput(program_, entry_.Band(), countries.Lookup());
        statistika_->SetSquaresSource(
            [this, band = entry_.Band()]() -> std::optional<StatisticsInput> {
                try {
                    return ReadStatisticsInput(program_, band, {});
                } catch (const DbError&) {
                    return std::nullopt;
                }
            });
        statistika_->ShowStatistics(std::move(input), program_.Session().CurrentFile());
    } catch (const DbError& error) {
        logForm_->ShowStatus(error.Message());
    }
}

void T_Orvanto::SaveStatisticsWindow() {
    SaveFormPlacement(settings_, kStatistikaSection, *statistika_);
}

}  // namespace orvanto
