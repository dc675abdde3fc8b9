/*
 * Keeps the cluster stream in lines_, one entry per line with any bare CR or LF it carried, next
 * to the memo that shows them; DropTopLines depends on the two staying in step. Write takes raw
 * chunks split at CR LF and leaves the last piece open for the next chunk to continue; WriteLn
 * adds a whole line. Keys typed in the memo go to the command line, where Enter emits NewLine.
 */
#include "net/ui/KavloTerminal.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace orvanto {

TKavloTerminal::TKavloTerminal(QWidget* parent)
    : QWidget(parent), memo_(new QPlainTextEdit(this)), commandLine_(new QLineEdit(this)) {
    memo_->setObjectName(QStringLiteral("Lines"));
    commandLine_->setObjectName(QStringLiteral("CommandLine"));
    memo_->setReadOnly(true);
    memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    commandLine_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(memo_, 1);
    layout->addWidget(commandLine_);
    connect(commandLine_, &QLineEdit::returnPressed, this, &TKavloTerminal::OnReturn);
}

void TKavloTerminal::Write(const QString& text) {
    // Trims in bulk, not line by line. With maxLines_ at 100, reaching 200 lines drops 101 of
    // them, leaving 99 before this text is added; a maxLines_ of 0 or less drops all lines.
    if (lines_.size() >= 2 * qsizetype{maxLines_}) {
        DropTopLines(lines_.size() - std::max(maxLines_ - 1, 0));
    }
    QStringView received(text);
    // A CR LF cut between two reads ends the open line.
    if (lastLineOpen_ && !lines_.isEmpty() && lines_.last().endsWith(u'\r') &&
        received.startsWith(u'\n')) {
        lines_.last().chop(1);
        lastLineOpen_ = false;
        received = received.mid(1);
    }
    // "a\r\nb" gives the pieces "a" and "b", and "a\r\n" gives "a" and an empty last piece. Only
    // the first piece can continue an open line, since each earlier piece closes it.
    const QStringList pieces = received.toString().split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const bool rest = i == pieces.size() - 1;
        // Text that ends with its CR LF has nothing after it: no empty line.
        if (rest && pieces[i].isEmpty()) {
            break;
        }
        if (lastLineOpen_) {
            ContinueLastLine(pieces[i]);
        } else {
            AddLine(pieces[i]);
        }
        lastLineOpen_ = rest;
    }
    memo_->verticalScrollBar()->setValue(memo_->verticalScrollBar()->maximum());
}

void TKavloTerminal::WriteLn(const QString& text) {
    // Unlike Write, this trims to exactly maxLines_ and then adds a line, so the list holds at
    // most maxLines_ + 1 lines after a WriteLn. An open line is closed as it stands.
    if (lines_.size() > maxLines_) {
        DropTopLines(lines_.size() - maxLines_);
    }
    AddLine(text);
    lastLineOpen_ = false;
    memo_->verticalScrollBar()->setValue(memo_->verticalScrollBar()->maximum());
}

namespace {

// A line as the memo shows it: a bare LF inside it breaks it there, a bare CR is left out.
QString Shown(const QString& line) {
    QString shown = line;
    shown.remove(u'\r');
    return shown;
}

}  // namespace

void TKavloTerminal::DropTopLines(qsizetype count) {
    count = std::min(count, lines_.size());
    if (count <= 0) {
        return;
    }
    qsizetype blocks = 0;
    for (qsizetype i = 0; i < count; ++i) {
        // Each LF inside a stored line made an extra memo block, so the lines "a\nb" and "c" take
        // three blocks, and dropping the first removes two.
        blocks += lines_.at(i).count(u'\n') + 1;
    }
    lines_.remove(0, count);
    if (lines_.isEmpty()) {
        memo_->clear();
        lastLineOpen_ = false;
        return;
    }
    QTextCursor cursor(memo_->document());
    cursor.movePosition(QTextCursor::Start);
    // Selecting up to the start of the first kept block removes the dropped blocks together with
    // their line breaks.
    cursor.setPosition(memo_->document()->findBlockByNumber(static_cast<int>(blocks)).position(),
                       QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TKavloTerminal::AddLine(const QString& line) {
    if (lines_.isEmpty()) {
        // setPlainText replaces whatever the memo holds, so block 0 is this line and the block
        // count in DropTopLines stays aligned.
        memo_->setPlainText(Shown(line));
    } else {
        memo_->appendPlainText(Shown(line));
    }
    lines_.append(line);
}

void TKavloTerminal::ContinueLastLine(const QString& text) {
    if (lines_.isEmpty()) {
        AddLine(text);
        return;
    }
    lines_.last() += text;
    QTextCursor cursor(memo_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(Shown(text));
}

void TKavloTerminal::OnReturn() {
    const QString text = commandLine_->text();
    emit NewLine(text);
    // NewLine is emitted before the echo, and an empty line is emitted as well.
    if (localEcho_) {
        WriteLn(text);
    }
    commandLine_->clear();
}

bool TKavloTerminal::eventFilter(QObject* watched, QEvent* event) {
    if (watched == memo_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Copying from the memo stays possible.
        if (key->matches(QKeySequence::Copy) || key->text().isEmpty()) {
            return QWidget::eventFilter(watched, event);
        }
        commandLine_->setFocus();
        // A fresh event with the same key, text and modifiers goes to the command line, so the key
        // that moved the focus is typed there too and the memo never gets it.
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                       static_cast<ushort>(key->count()));
        QCoreApplication::sendEvent(commandLine_, &copy);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace orvanto
