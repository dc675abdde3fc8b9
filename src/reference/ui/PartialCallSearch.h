#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;

namespace orvanto {

class PartialCallSearch;
class Table;
class TCPartialSearch;
struct LibraryImportResult;

// The content of the "Partial call search" tool window: the partial-call list over the search
// engine, and a pop-up menu with the commands that fill the reference library from files.
//
// The window holds no table of its own: the application hands it the open table object on the
// library (LibTable) and, while a contest log is open, the engine's own table object on the
// log (LogTable). A clicked call is offered through CallChosen for the entry line.
class T_PartialCallSearch : public QWidget {
    Q_OBJECT

public:
    explicit T_PartialCallSearch(PartialCallSearch& search, QWidget* parent = nullptr);
    ~T_PartialCallSearch() override;

    TCPartialSearch& PartialSearch() const { return *partialSearch_; }
    QMenu& PopupMenu() const { return *popupMenu_; }

    // The open table object on the reference library: handed to the engine, which reads it
    // once, and filled by the imports. nullptr withdraws it. False (after the error was shown)
    // when the engine could not read it.
    bool AttachLibrary(Table* library);
    Table* LibTable() const { return libTable_; }

    // The engine's table object on the log, just opened. False (after the error was shown)
    // when the engine could not read it; the engine then has no log.
    bool AttachLog(Table* log);
    // Withdraws the log's table object from the engine; call it before the table closes.
    void DetachLog();
    Table* LogTable() const { return logTable_; }
    // Runs the last search again, so a QSO just posted shows in the list at once.
    void Research();

    // The open dialog: returns the chosen file, or an empty text when cancelled.
    std::function<QString(const QString& title, const QString& filter, const QString& directory)>
        ChooseFile;
    std::function<void(const QString& message)> ShowError;
    // Where the exchange list "initial.ex" is read from; empty: the current working folder.
    QString ExchangeListFolder;

    QAction* ImportfromLibvhf1 = nullptr;
    QAction* Importex1 = nullptr;
    QAction* ImportMasterScp1 = nullptr;

public slots:
    void ImportfromLibvhf1Click();
    void Importex1Click();
    void ImportMasterScp1Click();

signals:
    // A call of the list was clicked: the entry line's call field takes it.
    void CallChosen(const QString& call);
    // Progress of an import, for the log window's status panel.
    void StatusText(const QString& text);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Runs one import on the library, with the menu's import commands off meanwhile.
    void RunImport(const std::function<LibraryImportResult(Table& library)>& import);
    void ReportStatus(const QString& text);

    PartialCallSearch& search_;
    TCPartialSearch* partialSearch_ = nullptr;
    QMenu* popupMenu_ = nullptr;
    Table* libTable_ = nullptr;
    Table* logTable_ = nullptr;
};

}  // namespace orvanto
