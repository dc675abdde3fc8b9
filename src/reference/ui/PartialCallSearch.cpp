/*
 * Hosts the partial-call list control and a pop-up menu of library imports, both working on a
 * PartialCallSearch the caller owns. The attach and detach calls hand the library and log tables
 * to the search and keep the pointers for imports. Each import action finds its file, then
 * RunImport disables the menu, runs the import against the library table and shows a failure. File
 * choice and error display go through replaceable function members the constructor sets to a file
 * dialog and a critical message box. Status text leaves through StatusText while events are
 * processed, so it shows during long reads.
 */
#include "reference/ui/PartialCallSearch.h"

#include "db/DbError.h"
#include "db/Table.h"
#include "reference/LibraryImport.h"
#include "reference/PartialCallSearch.h"
#include "reference/ui/CPartialSearch.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>

namespace orvanto {

namespace {

const QString kCaption = QStringLiteral("Partial call search");
const QString kLibraryImportTitle = QStringLiteral("Import from Tavrino library (*.vhf)");
const QString kLibraryImportFilter = QStringLiteral("Tavrino library (*.vhf)");
const QString kExchangeListName = QStringLiteral("initial.ex");
const QString kScpImportTitle = QStringLiteral("Import super check partial (MASTER.SCP)");
const QString kScpImportFilter = QStringLiteral("Super check partial (*.scp *.SCP)");
// Where the system's ham-radio data package keeps its MASTER.SCP.
const QString kScpDirectory = QStringLiteral("/usr/share/hamradio-files");

// A colour stored as a number whose low byte is red, then green, then blue.
QColor StoredColour(int value) {
    // For example 0x0000FF gives pure red and 0xFF0000 pure blue; the top byte is ignored.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

}  // namespace

T_PartialCallSearch::T_PartialCallSearch(PartialCallSearch& search, QWidget* parent)
    : QWidget(parent), search_(search) {
    setWindowTitle(kCaption);
    // Being function members, both can be replaced by assignment after construction, and every
    // import path goes through them.
    ChooseFile = [this](const QString& title, const QString& filter, const QString& directory) {
        return QFileDialog::getOpenFileName(this, title, directory, filter);
    };
    ShowError = [this](const QString& message) {
        QMessageBox::critical(this, QStringLiteral("Error"), message);
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The list shares the same search object, which the list tells whether it is visible.
    partialSearch_ = new TCPartialSearch(search_, this);
    partialSearch_->InLogColor = Qt::red;
    partialSearch_->InLogWWLColor = QColor(128, 0, 128);
    partialSearch_->InLog2BandColor = Qt::blue;
    partialSearch_->InLibColor = Qt::black;
    partialSearch_->InLibWWLColor = StoredColour(4567057);
    layout->addWidget(partialSearch_);
    connect(partialSearch_, &TCPartialSearch::OnCallClicked, this,
            &T_PartialCallSearch::CallChosen);

    popupMenu_ = new QMenu(this);
    ImportfromLibvhf1 =
        popupMenu_->addAction(QStringLiteral("Import from Tavrino library (*.vhf)"));
    ImportfromLibvhf1->setObjectName(QStringLiteral("ImportfromLibvhf1"));
    connect(ImportfromLibvhf1, &QAction::triggered, this,
            &T_PartialCallSearch::ImportfromLibvhf1Click);
    Importex1 = popupMenu_->addAction(QStringLiteral("Import .ex"));
    Importex1->setObjectName(QStringLiteral("Importex1"));
    connect(Importex1, &QAction::triggered, this, &T_PartialCallSearch::Importex1Click);
    ImportMasterScp1 = popupMenu_->addAction(kScpImportTitle);
    ImportMasterScp1->setObjectName(QStringLiteral("ImportMasterScp1"));
    connect(ImportMasterScp1, &QAction::triggered, this,
            &T_PartialCallSearch::ImportMasterScp1Click);
}

T_PartialCallSearch::~T_PartialCallSearch() = default;

bool T_PartialCallSearch::AttachLibrary(Table* library) {
    libTable_ = library;
    try {
        // On a DbError the search is left without a library, the error is shown in a dialog and
        // false is returned.
        search_.SetLibDataSet(library);
        return true;
    } catch (const DbError& error) {
        search_.SetLibDataSet(nullptr);
        ShowError(error.Message());
        return false;
    }
}

bool T_PartialCallSearch::AttachLog(Table* log) {
    logTable_ = log;
    try {
        search_.SetLogDataSet(log);
        return true;
    } catch (const DbError& error) {
        search_.SetLogDataSet(nullptr);
        // A rejected log is dropped here as well, so later calls see no log.
        logTable_ = nullptr;
        ShowError(error.Message());
        return false;
    }
}

void T_PartialCallSearch::Research() {
    try {
        search_.Research();
    } catch (const DbError& error) {
        // Research failures go to the status line rather than a dialog.
        ReportStatus(error.Message());
    }
}

void T_PartialCallSearch::DetachLog() {
    search_.SetLogDataSet(nullptr);
    logTable_ = nullptr;
}

void T_PartialCallSearch::contextMenuEvent(QContextMenuEvent* event) {
    // exec blocks until the menu closes, and the chosen action runs from within it.
    popupMenu_->exec(event->globalPos());
}

void T_PartialCallSearch::ReportStatus(const QString& text) {
    emit StatusText(text);
    // Lets the status panel show the count while a long file is read.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void T_PartialCallSearch::RunImport(
    const std::function<LibraryImportResult(Table& library)>& import) {
    // Every import needs the library table, so nothing runs without it.
    if (libTable_ == nullptr) {
        ShowError(QStringLiteral("The reference library is not open"));
        return;
    }
    // An import runs in one transaction; the commands stay off until it ends.
    for (QAction* action : popupMenu_->actions()) {
        action->setEnabled(false);
    }
    const LibraryImportResult result = import(*libTable_);
    for (QAction* action : popupMenu_->actions()) {
        action->setEnabled(true);
    }
    // Only a failed outcome is shown; any other outcome ends silently.
    if (result.outcome == LibraryImportResult::Outcome::Failed) {
        ShowError(result.error);
    }
}

void T_PartialCallSearch::ImportfromLibvhf1Click() {
    const QString path = ChooseFile(kLibraryImportTitle, kLibraryImportFilter, QString());
    // A cancelled dialog gives an empty path, which ends the command.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        return;
    }
    // Capturing by reference is sound because RunImport calls the lambda before returning.
    RunImport([&](Table& library) {
        return ImportLibraryVhf(library, path, [this](const QString& text) { ReportStatus(text); });
    });
}

void T_PartialCallSearch::Importex1Click() {
    // No dialog: the list is always "initial.ex" in ExchangeListFolder, or in the working
    // directory when that is empty.
    const QDir folder(ExchangeListFolder.isEmpty() ? QDir::currentPath() : ExchangeListFolder);
    const QString path = folder.filePath(kExchangeListName);
    RunImport([&](Table& library) { return ImportExchangeList(library, path); });
}

void T_PartialCallSearch::ImportMasterScp1Click() {
    // The dialog starts in the package's folder only when it exists; an empty directory leaves the
    // start to the dialog.
    const QString directory = QFileInfo(kScpDirectory).isDir() ? kScpDirectory : QString();
    const QString path = ChooseFile(kScpImportTitle, kScpImportFilter, directory);
    if (path.isEmpty()) {
        return;
    }
    RunImport([&](Table& library) {
        return ImportSuperCheckPartial(library, path,
                                       [this](const QString& text) { ReportStatus(text); });
    });
}

}  // namespace orvanto
