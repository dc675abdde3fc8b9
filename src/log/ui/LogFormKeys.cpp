// The log window's keys: the filter every entry field's keys pass first, the command words,
// the window's shortcuts and browsing.
#include "db/Table.h"
#include "log/CallLookup.h"
#include "log/EntryRules.h"
#include "log/ui/KavloDBGrid.h"
#include "log/ui/LocatorEdit.h"
#include "log/ui/LogForm.h"
#include "log/ui/NREdit.h"
#include "log/ui/RSTEdit.h"
#include "log/ui/TimeEdit.h"
#include "platform/Settings.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <iterator>
#include <optional>

namespace orvanto {

namespace {

// Keyed in Windows-1250 as byte 184.
constexpr char16_t kDroppedCharacter = 0x00B8;

// Pressing one of these alone, such as Ctrl before Ctrl+Home, leaves browsing and the opening mode
// as they are in the call field.
bool IsModifierOrPause(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_Pause;
}

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The window's own commands on a key of their own, which it keeps from the main menu's
// shortcuts. Alt+K, T, R and Y (and Caps Lock) are the main window's keyer commands, wherever
// the focus is.
enum class EntryCommand {
    EditQso,
    ChangeMode,
    ChangeBand,
    ClearQso,
    AddNote,
    Qrq,
    Qrs,
    AnnounceSpot,
    WebSearch,
    SendSkedInfo,
    AddToBandMap,
    TuneToCq,
};

struct EntryCommandKey {
    Qt::KeyboardModifiers modifiers;
    int key;
    EntryCommand command;
};

// Ctrl with Return and Ctrl with keypad Enter both add to the band map, and F11 does the same as
// Alt+W.
const EntryCommandKey kEntryCommandKeys[] = {
    {Qt::AltModifier, Qt::Key_E, EntryCommand::EditQso},
    {Qt::AltModifier, Qt::Key_M, EntryCommand::ChangeMode},
    {Qt::AltModifier, Qt::Key_B, EntryCommand::ChangeBand},
    {Qt::AltModifier, Qt::Key_W, EntryCommand::ClearQso},
    {Qt::AltModifier, Qt::Key_N, EntryCommand::AddNote},
    {Qt::AltModifier, Qt::Key_U, EntryCommand::Qrq},
    {Qt::AltModifier, Qt::Key_D, EntryCommand::Qrs},
    {Qt::AltModifier, Qt::Key_A, EntryCommand::AnnounceSpot},
    {Qt::AltModifier, Qt::Key_G, EntryCommand::WebSearch},
    {Qt::ControlModifier, Qt::Key_S, EntryCommand::SendSkedInfo},
    {Qt::ControlModifier, Qt::Key_Return, EntryCommand::AddToBandMap},
    {Qt::ControlModifier, Qt::Key_Enter, EntryCommand::AddToBandMap},
    {Qt::NoModifier, Qt::Key_F11, EntryCommand::ClearQso},
    {Qt::NoModifier, Qt::Key_F12, EntryCommand::TuneToCq},
};

std::optional<EntryCommand> EntryCommandOf(const QKeyEvent* event) {
    // Only Alt, Control and Shift count, so the keypad and Meta flags are ignored: Ctrl with
    // keypad Enter still matches the Ctrl+Enter row. After that the match is exact, so Alt+Shift+E
    // is no command.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    const auto* found = std::find_if(std::begin(kEntryCommandKeys), std::end(kEntryCommandKeys),
                                     [&](const EntryCommandKey& k) {
                                         return k.modifiers == modifiers && k.key == event->key();
                                     });
    return found != std::end(kEntryCommandKeys) ? std::optional(found->command) : std::nullopt;
}

// A frequency typed into the call field, or "QSY".
bool IsQsy(const QString& text) {
    return TypedFrequency(text).has_value() || ParseCommandWord(text) == CommandWord::Qsy;
}

// Why Enter does not log a call that still holds a "?" (a search pattern, never a station).
QString QuestionMarkInCallText(const QString& call) {
    return QStringLiteral("Not logged: the call ") + call +
           QStringLiteral(" still has a \"?\"; type the missing character first");
}

}  // namespace

bool T_LogForm::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // The mode box's events arrive from its inner line edit. They are handled as the box's own so
    // that the box counts as an entry field.
    if (widget == mode_->lineEdit()) {
        widget = mode_;
    }
    const bool field = widget != nullptr && EntryFields().contains(widget);
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // The window's commands win over the main menu's shortcuts while the entry line has
            // the focus: claim the key so it arrives as a key press below.
            if (((field && widget != mode_) || widget == band_) &&
                EntryCommandOf(static_cast<QKeyEvent*>(event))) {
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyPress:
            // Command keys are tried before the filter. The band box gets only the commands, never
            // the filter.
            if (field || widget == band_) {
                auto* key = static_cast<QKeyEvent*>(event);
                if (CommandKey(widget, key)) {
                    return true;
                }
                if (field && FilterKey(widget, key)) {
                    return true;
                }
            }
            break;
        case QEvent::KeyRelease:
            if (field) {
                auto* key = static_cast<QKeyEvent*>(event);
                // Auto-repeated releases are ignored, so holding the backquote key does not drop
                // the transmitter between repeats.
                if (key->isAutoRepeat()) {
                    break;
                }
                // Releasing the backquote key in the call field unkeys what its press keyed in
                // FilterKey.
                if (widget == call_ && key->key() == Qt::Key_QuoteLeft) {
                    emit TransmitterKeyed(false);
                } else if (key->key() == Qt::Key_Insert && widget != time_ && widget != mode_) {
                    emit KeyerMessageRequested(settings_.Integer(setting::InsertKeyLikeF));
                }
            }
            break;
        case QEvent::FocusIn:
            // Focus changes are taken only from the field widget itself, not from the mode box's
            // inner line edit.
            if (field && watched == widget) {
                FieldFocusIn(widget);
            }
            break;
        case QEvent::FocusOut:
            if (field && watched == widget) {
                FieldFocusOut(widget);
            }
            break;
        case QEvent::Resize:
            if (watched == entryPanel_) {
                ApplyEntryFonts();
                PlaceFieldsUnderColumns();
            }
            break;
        case QEvent::MouseMove:
            // The fields follow the grid's columns on mouse moves only in normal and post-contest
            // entry.
            if (watched == grid_->viewport() &&
                (entry_.CurrentEntryMode() == EntryLine::EntryMode::Normal ||
                 entry_.CurrentEntryMode() == EntryLine::EntryMode::PostContest)) {
                PlaceFieldsUnderColumns();
            }
            break;
        default:
            break;
    }
    // Every event not consumed above reaches the base filter, so the fields still get their
    // ordinary handling.
    return QWidget::eventFilter(watched, event);
}

// The window's commands; true when the key was one of them.
bool T_LogForm::CommandKey(QWidget* field, QKeyEvent* event) {
    // The mode box takes no window commands, so its keys reach the filter unchanged.
    if (field == mode_) {
        return false;
    }
    const int key = event->key();
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    const bool cwMode = entry_.Mode() == u"CW" || entry_.Mode() == u"C/S";
    // The keyer speed keys act only in CW or C/S. They are off in the time and locator fields,
    // where the arrows step the time or walk the candidates.
    const bool speedAllowed = cwMode && field != time_ && field != locator_;
    if (const std::optional<EntryCommand> command = EntryCommandOf(event)) {
        switch (*command) {
            case EntryCommand::EditQso: {
                // The dialog suggests one below the next sent serial: with "15" in the sent number
                // field it opens on 14.
                const int suggested = sentNumber_->text().toInt() - 1;
                // An open edit is saved or abandoned before another one starts.
                if (editNumberDialog_ && !entry_.Editing()) {
                    if (const std::optional<int> number = editNumberDialog_(suggested)) {
                        EditQsoByNumber(*number);
                    }
                }
                break;
            }
            case EntryCommand::ChangeMode:
                entry_.ChangeMode();
                if (field == exchange_ && locator_->isVisible()) {
                    RequestFocus(locator_);
                }
                break;
            case EntryCommand::ChangeBand:
                entry_.ChangeBand();
                break;
            case EntryCommand::ClearQso:
                ClearQso();
                break;
            case EntryCommand::AddNote:
                AddNote();
                break;
            case EntryCommand::Qrq:
            case EntryCommand::Qrs:
                if (speedAllowed) {
                    emit KeyerCommandRequested(*command == EntryCommand::Qrq ? KeyerCommand::Qrq
                                                                             : KeyerCommand::Qrs);
                }
                break;
            case EntryCommand::AnnounceSpot:
                emit AnnounceSpotRequested();
                break;
            case EntryCommand::WebSearch: {
                const QLineEdit* source = field == call_      ? call_
                                          : field == locator_ ? static_cast<QLineEdit*>(locator_)
                                                              : nullptr;
                if (source != nullptr && !source->text().isEmpty()) {
                    emit WebSearchRequested(WebSearchUrl(source->text()));
                }
                break;
            }
            case EntryCommand::SendSkedInfo:
                emit SendSkedInfoRequested();
                break;
            case EntryCommand::AddToBandMap:
                emit AddToBandMapRequested();
                ClearEntry();
                break;
            case EntryCommand::TuneToCq:
                entry_.TuneToCqFrequency();
                break;
        }
        // Every table key is consumed here, even where it had no effect, such as Alt+G outside the
        // call and locator fields or Alt+U outside CW.
        return true;
    }
    // Other modified keys, such as Shift+Up, are no commands here and go on to the filter.
    if (mods != Qt::NoModifier) {
        return false;
    }
    const bool postContest = entry_.CurrentEntryMode() == EntryLine::EntryMode::PostContest;
    switch (key) {
        case Qt::Key_Up:
            // In the time field the arrows step the time only in post-contest entry. Otherwise
            // they go on to the field.
            if (field == time_ && postContest) {
                time_->StepTime(+1);
                return true;
            }
            if (speedAllowed) {
                emit KeyerCommandRequested(KeyerCommand::Qrq);
                return true;
            }
            return false;
        case Qt::Key_Down:
            if (field == time_ && postContest) {
                time_->StepTime(-1);
                return true;
            }
            // Down in the locator field takes the next candidate locator in any mode.
            if (field == locator_) {
                NextCandidate();
                return true;
            }
            if (speedAllowed) {
                emit KeyerCommandRequested(KeyerCommand::Qrs);
                return true;
            }
            return false;
        default:
            return false;
    }
}

// The filter of the entry fields' keys; true when the key was taken here.
bool T_LogForm::FilterKey(QWidget* field, QKeyEvent* event) {
    const int key = event->key();
    // Any real key in the call field ends browsing and turns the opening mode into normal entry,
    // unless it is a browse key outside an edit.
    if (field == call_ && !IsModifierOrPause(key)) {
        if (!entry_.Editing() && BrowseKey(event)) {
            return true;
        }
        entry_.SetBrowsing(false);
        if (entry_.CurrentEntryMode() == EntryLine::EntryMode::Opening) {
            entry_.SetEntryMode(EntryLine::EntryMode::Normal);
        }
    }
    // The backquote keys the transmitter once per press and is never typed. Its auto-repeats are
    // swallowed without a signal.
    if (field == call_ && key == Qt::Key_QuoteLeft) {
        if (!event->isAutoRepeat()) {
            emit TransmitterKeyed(true);
        }
        return true;
    }
    const QString text = event->text();
    // Ctrl+Enter is left out because it is the band map command.
    const bool enter = IsEnter(key) && (event->modifiers() & Qt::ControlModifier) == 0;
    // "+" sends the keyer message set for it and then acts as Enter.
    if (text == u"+") {
        emit KeyerMessageRequested(settings_.Integer(setting::PlusKeyLikeF));
        EnterOrSpace(field, true);
        return true;
    }
    // Space is never typed into an entry field. Like Enter it moves the focus on, but it never
    // posts.
    if (enter || key == Qt::Key_Space) {
        EnterOrSpace(field, enter);
        return true;
    }
    // With a full locator, "-" starts a locator search and is never typed. With a shorter locator
    // it is typed as usual.
    if (field == locator_ && text == u"-" && locator_->text().size() == 6) {
        if (lookup_ != nullptr) {
            lookup_->SearchLocator(locator_->text(), entry_.Band());
        }
        return true;
    }
    // "," and "." jump to the sent and received report fields from any entry field and are never
    // typed.
    if (text == u",") {
        RequestFocus(sentRst_);
        return true;
    }
    if (text == u".") {
        RequestFocus(receivedRst_);
        return true;
    }
    // The received number takes digits, Backspace and keys without text such as the arrows, and
    // swallows any other character: "7" is typed, "a" is not.
    if (field == receivedNumber_) {
        const bool digit = text.size() == 1 && text[0] >= u'0' && text[0] <= u'9';
        return !text.isEmpty() && !digit && key != Qt::Key_Backspace;
    }
    // Text holding this character is swallowed in every field except the received number, which
    // returned above.
    if (text.contains(QChar(kDroppedCharacter))) {
        return true;
    }
    // A letter or digit typed in the call field stops the keyer's automatic repeat and is still
    // typed.
    if (field == call_ && text.size() == 1 && text[0].isLetterOrNumber()) {
        emit KeyerCommandRequested(KeyerCommand::StopAutoRepeat);
    }
    return false;
}

bool T_LogForm::BrowseKey(QKeyEvent* event) {
    if (!LogOpen()) {
        return false;
    }
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    Table& table = entry_.LogTable();
    // A page is one row fewer than the grid shows, and at least one: 20 visible rows move 19,
    // while 1 or 0 rows move 1.
    const int page = std::max(1, grid_->VisibleRowCount() - 1);
    if (key == Qt::Key_PageUp) {
        table.MoveBy(-page);
        entry_.SetBrowsing(true);
    } else if (key == Qt::Key_PageDown) {
        table.MoveBy(page);
        // Paging down keeps browsing until it reaches the last record or goes past it.
        entry_.SetBrowsing(!(table.Eof() || table.RecNo() == table.RecordCount()));
    } else if (ctrl && key == Qt::Key_Home) {
        table.First();
        entry_.SetBrowsing(true);
    } else if (ctrl && key == Qt::Key_End) {
        table.Last();
        entry_.SetBrowsing(false);
    } else {
        return false;
    }
    grid_->SyncToTable();
    return true;
}

void T_LogForm::EnterOrSpace(QWidget* field, bool enter) {
    if (enter && field == call_) {
        // After a move to another frequency or band the next thing typed is a call.
        const bool qsy = IsQsy(call_->text());
        CallFieldEnter();
        if (qsy) {
            RequestFocus(call_);
            return;
        }
    }
    // Enter posts only from these fields. Enter in the others, such as the time field, just moves
    // the focus on.
    const bool postingField = field == call_ || field == receivedNumber_ || field == sentRst_ ||
                              field == receivedRst_ || field == locator_ || field == exchange_;
    if (enter && postingField && LogOpen()) {
        const QsoEntry typed = TypedEntry();
        if (IsValidEntry(typed)) {
            FocusEntryStart();
            EnterQso();
            return;
        }
        // An invalid entry is not logged. Only a "?" in the call gets an explanation; other gaps
        // just move the focus on.
        if (typed.call.contains(u'?')) {
            ShowStatus(QuestionMarkInCallText(typed.call));
        }
    }
    FocusNextStop(field);
}

// The call field's own Enter: command words, frequencies, "POSTCONTEST", "DATE"/"TIME" are
// carried out and leave the field empty, so the Enter then moves the focus on.
void T_LogForm::CallFieldEnter() {
    const QString text = call_->text();
    if (EntryLine::IsCallFieldCommand(text)) {
        call_->clear();
        entry_.CallFieldCommand(text);
    }
}

void T_LogForm::FocusNextStop(QWidget* from) {
    // The focus stops only at the call, received number, exchange and locator fields, and only
    // where they are visible.
    const QList<QWidget*> stops = {call_, receivedNumber_, exchange_, locator_};
    const QList<QWidget*> fields = EntryFields();
    // A widget outside the fields gives -1, so the walk starts at the first field.
    const qsizetype start = fields.indexOf(from);
    // The walk wraps past the last field and may end on the starting field itself. With no fields
    // it does nothing.
    for (qsizetype step = 1; step <= fields.size(); ++step) {
        QWidget* next = fields[(start + step) % fields.size()];
        if (stops.contains(next) && next->isVisible()) {
            RequestFocus(next);
            return;
        }
    }
}

}  // namespace orvanto
