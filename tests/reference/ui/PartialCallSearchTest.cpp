/*
 * Exercises the partial call search window and the PartialCallSearch it drives. The search reads a
 * log table and a library table, both created in a temporary home through one TableEngine. The
 * fixture swaps the window's error box and open dialog for lambdas that record what would have
 * been shown and answer with chosen_, so imports run without a user. A typical test attaches the
 * library and a separate log view, runs SearchCall, then inspects the drawn hit boxes, the emitted
 * signals or the library's records. Tests that attach a log detach it again before their view is
 * destroyed.
 */
#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/BaseCall.h"
#include "log/LogTable.h"
#include "log/QsoRecord.h"
#include "reference/PartialCallSearch.h"
#include "reference/ReferenceLibrary.h"
#include "reference/ui/CPartialSearch.h"
#include "reference/ui/PartialCallSearch.h"

#include "TestApp.h"
#include "TestHome.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace orvanto;

namespace {

// The band every search here runs on. QSOs logged on any other band count as "another band" when
// the hit boxes are coloured.
const QString k35 = QStringLiteral("3,5 MHz");

QString Fixture(const char* name) {
    // ORVANTO_TEST_DATA is a compile-time folder path. The fixture name is appended after a slash,
    // so the result is an absolute path to a checked-in file.
    return QStringLiteral(ORVANTO_TEST_DATA "/") + QString::fromLatin1(name);
}

class PartialCallSearchWindowTest : public ::testing::Test {
protected:
    PartialCallSearchWindowTest() {
        EnsureApp();
        // The log file is created first, and writer_ then opens it for AddQso's appends. The
        // library is opened from the same home folder.
        CreateLogTable(engine_, home_.File(QStringLiteral("log.dat")));
        OpenLogTable(writer_, home_.Path(), QStringLiteral("log"));
        OpenLibraryTable(library_, home_.Path());
        window_.ShowError = [this](const QString& message) { errors_ << message; };
        // The third argument is ignored. Each call is recorded as "title|filter" for the check at
        // the end of the import test. Returning chosen_, which is empty unless a case sets it,
        // behaves like a cancelled dialog.
        window_.ChooseFile = [this](const QString& title, const QString& filter, const QString&) {
            dialogs_ << title + u'|' + filter;
            return chosen_;
        };
        window_.resize(400, 300);
    }

    // `sent` serves as both the QSO number and the minute of the time, so successive QSOs differ
    // in time. The base call is derived from the call, as the search reads it.
    void AddQso(const char* call, const QString& band, int sent) {
        QsoRecord record;
        record.Date = QDate(2024, 3, 9);
        record.Time = QTime(10, sent);
        record.Band = band;
        record.Mode = QStringLiteral("CW");
        record.Sent_QSO_number = sent;
        record.Call = QString::fromLatin1(call);
        record.BaseCall = MakeBaseCall(record.Call);
        record.QSO_points = 2;
        writer_.AppendRecord(record.ToValues());
    }

    // Opens the engine's own table object on the log, as the application does with the log.
    std::unique_ptr<Table> OpenLogView() {
        // A second Table on the same log, separate from writer_. Detaching and closing it leaves
        // writer_ free to keep appending.
        auto view = std::make_unique<Table>(engine_);
        EXPECT_TRUE(OpenLogTable(*view, home_.Path(), QStringLiteral("log")).opened);
        return view;
    }

    // The library's records in table order as "Call,WWL,QRV,Last_active,Info".
    QStringList Records() {
        // Refresh first so the cursor sees rows the window's imports wrote. Fields with no value
        // come out empty between commas, as in "Q0ABC,,,,".
        library_.Refresh();
        QStringList records;
        for (library_.First(); !library_.Eof(); library_.Next()) {
            QStringList fields;
            for (int i = 0; i < library::FieldCount; ++i) {
                fields << library_.AsString(i);
            }
            records << fields.join(u',');
        }
        return records;
    }

    // Linear scan of the widget's current hit boxes. nullptr means the call was not drawn, which
    // the tests use as "not found by the search".
    const TPartialCall* Box(const QString& call) const {
        for (const TPartialCall& box : window_.PartialSearch().HitBoxes()) {
            if (box.call == call) {
                return &box;
            }
        }
        return nullptr;
    }

    // Members are built in declaration order. engine_ needs home_'s path, the tables need engine_,
    // and window_ takes search_ by reference, so this order must stay.
    TestHome home_;
    TableEngine engine_{home_.Path() + QStringLiteral("Temp")};
    Table writer_{engine_};
    Table library_{engine_};
    PartialCallSearch search_;
    T_PartialCallSearch window_{search_};
    // errors_ collects ShowError messages, dialogs_ collects open-dialog requests, and chosen_ is
    // the file the next dialog returns.
    QStringList errors_;
    QStringList dialogs_;
    QString chosen_;
};

TEST_F(PartialCallSearchWindowTest, DrawsEachClassInTheWindowsColours) {
    AddQso("Q0ABC", k35, 1);
    AddQso("Q0ABD", QStringLiteral("144 MHz"), 2);
    // Fields in table order: call, locator, QRV and Last_active. Q0ABE exists only here, not in
    // the log.
    library_.AppendRecord({QStringLiteral("Q0ABE"), QStringLiteral("JN76TO"), 0, 2002});
    ASSERT_TRUE(window_.AttachLibrary(&library_));
    const std::unique_ptr<Table> view = OpenLogView();
    ASSERT_TRUE(window_.AttachLog(view.get()));
    window_.show();
    EXPECT_EQ(window_.windowTitle(), QStringLiteral("Partial call search"));

    // "Q0AB" matches all three calls. Their colours tell apart the same band, another band and
    // library only.
    search_.SearchCall(QStringLiteral("Q0AB"), k35, 3, QString());
    const struct {
        const char* call;
        QColor colour;
    } expected[] = {
        {"Q0ABC", QColor(255, 0, 0)},  // in the log on this band
        {"Q0ABD", QColor(0, 0, 255)},  // in the log on another band
        {"Q0ABE", QColor(0, 0, 0)},    // only in the library
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.call);
        const TPartialCall* box = Box(QString::fromLatin1(e.call));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->colour, e.colour);
    }
    // The locator colours are kept for the settings, not drawn.
    EXPECT_EQ(window_.PartialSearch().InLogWWLColor, QColor(128, 0, 128));
    EXPECT_EQ(window_.PartialSearch().InLibWWLColor, QColor(0x11, 0xB0, 0x45));
    window_.DetachLog();
}

TEST_F(PartialCallSearchWindowTest, ClickingACallOffersItToTheEntryLine) {
    library_.AppendRecord({QStringLiteral("Q0ABC")});
    library_.AppendRecord({QStringLiteral("Q0XYZ")});
    ASSERT_TRUE(window_.AttachLibrary(&library_));
    const std::unique_ptr<Table> view = OpenLogView();
    ASSERT_TRUE(window_.AttachLog(view.get()));
    window_.show();
    search_.SearchCall(QStringLiteral("Q0"), k35, 1, QString());
    const TPartialCall* box = Box(QStringLiteral("Q0XYZ"));
    ASSERT_NE(box, nullptr);

    QSignalSpy chosen(&window_, &T_PartialCallSearch::CallChosen);
    QTest::mouseClick(&window_.PartialSearch(), Qt::LeftButton, {},
                      QPoint((box->left + box->right) / 2, (box->top + box->bottom) / 2));
    ASSERT_EQ(chosen.count(), 1);
    // The first argument of the first and only emission is the chosen call.
    EXPECT_EQ(chosen.front().front().toString(), QStringLiteral("Q0XYZ"));
    window_.DetachLog();
}

TEST_F(PartialCallSearchWindowTest, LogIsSearchedOnlyWhileAttached) {
    AddQso("Q0DUP", k35, 1);
    ASSERT_TRUE(window_.AttachLibrary(&library_));
    window_.show();
    auto view = OpenLogView();
    ASSERT_TRUE(window_.AttachLog(view.get()));
    EXPECT_EQ(window_.LogTable(), view.get());
    search_.SearchCall(QStringLiteral("Q0DUP"), k35, 2, QString());
    // Q0DUP was logged on k35, so searching it on the same band reports a dupe.
    EXPECT_TRUE(search_.IsDupe());
    ASSERT_NE(Box(QStringLiteral("Q0DUP")), nullptr);

    // The log closes: the engine lets go of the table object first.
    window_.DetachLog();
    EXPECT_FALSE(search_.HasLog());
    EXPECT_EQ(window_.LogTable(), nullptr);
    view->Close();
    view.reset();
    // writer_ still appends while no log is attached. The search must not see this QSO until a log
    // is attached again.
    AddQso("Q0DUPX", k35, 2);
    const int reloads = search_.LogReloads();
    search_.SearchCall(QStringLiteral("Q0DUP"), k35, 3, QString());
    EXPECT_FALSE(search_.IsDupe());
    // An unchanged reload count shows the detached search did not read the log at all.
    EXPECT_EQ(search_.LogReloads(), reloads);

    // The log opens again in a new table object.
    view = OpenLogView();
    ASSERT_TRUE(window_.AttachLog(view.get()));
    search_.SearchCall(QStringLiteral("Q0DUP"), k35, 3, QString());
    EXPECT_TRUE(search_.IsDupe());
    // The new view reads the file as it is now, so the QSO added while detached is found as a
    // partial match.
    EXPECT_NE(Box(QStringLiteral("Q0DUPX")), nullptr);
    window_.DetachLog();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

TEST_F(PartialCallSearchWindowTest, ALogThatCannotBeReadIsNotAttached) {
    // No "nolog" table was ever created, so opening it fails inside AttachLog.
    Table missing(engine_);
    missing.SetDatabaseName(home_.Path());
    missing.SetTableName(QStringLiteral("nolog"));
    EXPECT_FALSE(window_.AttachLog(&missing));
    // Exactly one error box, and the window keeps no log pointer.
    EXPECT_EQ(errors_.size(), 1);
    EXPECT_FALSE(search_.HasLog());
    EXPECT_EQ(window_.LogTable(), nullptr);
}

TEST_F(PartialCallSearchWindowTest, ImportsFromThePopUpMenu) {
    const QString vhfTitle = QStringLiteral("Import from Tavrino library (*.vhf)");
    const QString oldRecord = QStringLiteral("Q9OLD,JN00AA,1,1999,");
    // Each case picks the menu action through a pointer to member of the window. Empty fields mean
    // no dialog answer, no folder, no error or no status.
    struct Case {
        const char* name;
        QAction* T_PartialCallSearch::*action;
        QString chosen;       // what the open dialog gives
        QString exFolder;     // where initial.ex is read from
        QStringList records;  // the library afterwards
        QString error;        // the start of the error box's text, if one is shown
        QString lastStatus;
    };
    // A folder that is never created, so reading initial.ex from it fails.
    const QString missingFolder = home_.File(QStringLiteral("nowhere"));
    const Case cases[] = {
        {"library file",
         &T_PartialCallSearch::ImportfromLibvhf1,
         Fixture("library.vhf"),
         {},
         {"Q0ABC,JN76TO,6144,2002,", "Q0ABC,JN76TP,6144,2002,", "Q1XYZ,JN65AA,1088,2002,",
          "Q3LAST,JN00AA,0,2002,", "Q3LAST,JN00AB,0,2002,"},
         {},
         QStringLiteral("Imported 4 QSOs to Library!")},
        {"library file with a bad header",
         &T_PartialCallSearch::ImportfromLibvhf1,
         Fixture("library-badheader.vhf"),
         {},
         {oldRecord},  // a refused file changes nothing
         QStringLiteral("Error: file ") + Fixture("library-badheader.vhf") +
             QStringLiteral(" is not an vaild edi file (line1 must be 'Napacna vrstica 1!')"),
         {}},
        {"library dialog cancelled",
         &T_PartialCallSearch::ImportfromLibvhf1,
         {},
         {},
         {oldRecord},
         {},
         {}},
        {"library file missing",
         &T_PartialCallSearch::ImportfromLibvhf1,
         home_.File(QStringLiteral("gone.vhf")),
         {},
         {oldRecord},
         {},
         {}},
        {"exchange list",
         &T_PartialCallSearch::Importex1,
         {},
         QStringLiteral(ORVANTO_TEST_DATA),
         {"Q0ABC,,0,-2003,85", "Q1XYZ,,0,-2003,90extra", ",,0,-2003,NOSPACE"},
         {},
         {}},
        {"exchange list missing",
         &T_PartialCallSearch::Importex1,
         {},
         missingFolder,
         {oldRecord},
         QStringLiteral("I/O error: file ") + missingFolder + "/initial.ex",
         {}},
        {"super check partial",
         &T_PartialCallSearch::ImportMasterScp1,
         Fixture("master.scp"),
         {},
         {"Q0ABC,,,,", "Q1XYZ,,,,", "Q2DEF,,,,"},
         {},
         QStringLiteral("Imported 3 QSOs to Library!")},
    };
    // One spy serves all cases and is cleared before each one.
    ASSERT_TRUE(window_.AttachLibrary(&library_));
    QSignalSpy statuses(&window_, &T_PartialCallSearch::StatusText);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the library from the end, then leaves a single old record. A refused import must
        // leave exactly that record.
        library_.StartTransaction();
        while (!library_.IsEmpty()) {
            library_.Last();
            library_.Delete();
        }
        library_.AppendRecord({QStringLiteral("Q9OLD"), QStringLiteral("JN00AA"), 1, 1999});
        library_.Commit();
        errors_.clear();
        statuses.clear();
        chosen_ = c.chosen;
        window_.ExchangeListFolder = c.exFolder;

        // Applies the case's member pointer to this window to get the action object.
        QAction* action = window_.*c.action;
        // The action must sit in the pop-up menu, so triggering it follows the user's route.
        ASSERT_TRUE(window_.PopupMenu().actions().contains(action));
        action->trigger();

        EXPECT_EQ(Records(), c.records);
        if (c.error.isEmpty()) {
            EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
        } else {
            ASSERT_EQ(errors_.size(), 1);
            EXPECT_TRUE(errors_.front().startsWith(c.error)) << errors_.front().toStdString();
        }
        if (c.lastStatus.isEmpty()) {
            EXPECT_EQ(statuses.count(), 0);
        } else {
            ASSERT_GT(statuses.count(), 0);
            // Earlier status messages are allowed. Only the last one is checked.
            EXPECT_EQ(statuses.back().front().toString(), c.lastStatus);
        }
        // Every import, including refused and cancelled ones, must leave its action enabled.
        EXPECT_TRUE(action->isEnabled());
    }
    // The first recorded dialog comes from the first case, the library file import.
    EXPECT_EQ(dialogs_.front(), vhfTitle + QStringLiteral("|Tavrino library (*.vhf)"));
    EXPECT_EQ(window_.ImportfromLibvhf1->text(), vhfTitle);
    EXPECT_EQ(window_.Importex1->text(), QStringLiteral("Import .ex"));
}

// The program creates a missing library at start; the window is left without one only when
// the library's folder could not take it (the start-up said why on the status line).
TEST_F(PartialCallSearchWindowTest, ImportWhenNoLibraryCouldBeOpenedSaysSo) {
    // No library was attached here. The chosen file is real, so the error can only come from the
    // missing library.
    chosen_ = Fixture("master.scp");
    window_.ImportMasterScp1Click();
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_.front().contains(u"library")) << errors_.front().toStdString();
}

}  // namespace
