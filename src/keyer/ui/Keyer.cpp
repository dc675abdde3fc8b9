/*
 * Builds the keyer settings dialog: two tab pages of function-key boxes, one for CW texts and one
 * for SSB texts, both bound to the message store. Each edit is written into the store as it
 * happens. LoadMessages refills every box from the store when the dialog is built and each time it
 * is shown. The CW page also lists macro captions. The dialog filters their events, so a double
 * click appends a caption's token to the focused CW box, and hovering underlines the caption only
 * while such a box has the focus.
 */
#include "keyer/ui/Keyer.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace orvanto {

T_Keyer::T_Keyer(KeyerMessages& messages, QWidget* parent)
    : QDialog(parent), messages_(messages), pages_(new QTabWidget(this)) {
    setObjectName(QStringLiteral("_Keyer"));
    setWindowTitle(QStringLiteral("Keyer settings"));
    pages_->addTab(BuildCWPage(), QStringLiteral("CW messages"));
    pages_->addTab(BuildSSBPage(), QStringLiteral("SSB messages"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    // Runs last because it reads every cw_ and ssb_ entry, which the two build calls fill in.
    LoadMessages();
}

QWidget* T_Keyer::BuildCWPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("CWMessages"));
    auto* boxes = new QGridLayout;
    for (int key = 1; key <= kFunctionKeyCount; ++key) {
        auto* box = new QLineEdit(page);
        box->setObjectName(FunctionKeyName(key));
        box->setMinimumWidth(320);
        // Typing a lower-case letter makes the handler put back the upper-case text and restore
        // the cursor. That setText fires textChanged again, and only the second pass stores the
        // text. For example, typing "a" after "CQ" gives "CQa", which becomes "CQA" with the
        // cursor kept at 3, and only "CQA" reaches the store.
        connect(box, &QLineEdit::textChanged, this, [this, box, key](const QString& text) {
            const QString upper = text.toUpper();
            if (upper != text) {
                const int cursor = box->cursorPosition();
                box->setText(upper);
                box->setCursorPosition(cursor);
                return;  // the upper-case text comes round again
            }
            messages_.SetCWMessage(key, text);
        });
        auto* label = new QLabel(FunctionKeyName(key), page);
        label->setBuddy(box);
        boxes->addWidget(label, key - 1, 0);
        boxes->addWidget(box, key - 1, 1);
        // Key n (1 to kFunctionKeyCount) is kept at index n-1, which is what CWBox and
        // LoadMessages rely on.
        cw_[key - 1] = box;
    }
    auto* macros = new QVBoxLayout;
    for (const QString& text : MacroCaptions()) {
        auto* caption = new QLabel(text, page);
        caption->setObjectName(QStringLiteral("Macro") + MacroToken(text).mid(1));
        // The caption must not take the focus from the box its token goes to.
        caption->setFocusPolicy(Qt::NoFocus);
        // The dialog watches each caption so that eventFilter can handle its double clicks and
        // hovering. eventFilter recognises a caption only by finding it in captions_.
        caption->installEventFilter(this);
        macros->addWidget(caption);
        captions_.push_back(caption);
    }
    macros->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(boxes, 1);
    layout->addLayout(macros);
    return page;
}

QWidget* T_Keyer::BuildSSBPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SSBMessages"));
    auto* layout = new QGridLayout(page);
    for (int key = 1; key <= kFunctionKeyCount; ++key) {
        auto* box = new QLineEdit(page);
        // The trailing 'S' keeps these object names apart from the CW boxes' names, which are the
        // bare function-key names.
        box->setObjectName(FunctionKeyName(key) + u'S');
        connect(box, &QLineEdit::textChanged, this,
                [this, key](const QString& text) { messages_.SetSSBMessage(key, text); });
        auto* label = new QLabel(FunctionKeyName(key), page);
        label->setBuddy(box);
        layout->addWidget(label, key - 1, 0);
        layout->addWidget(box, key - 1, 1);
        ssb_[key - 1] = box;
    }
    // The stretch in the row after the last box keeps the rows packed at the top of the page.
    layout->setRowStretch(kFunctionKeyCount, 1);
    return page;
}

void T_Keyer::LoadMessages() {
    for (int key = 1; key <= kFunctionKeyCount; ++key) {
        // setText fires each box's textChanged handler, which writes the same text back into the
        // store.
        cw_[key - 1]->setText(messages_.CWMessage(key));
        ssb_[key - 1]->setText(messages_.SSBMessage(key));
    }
}

void T_Keyer::showEvent(QShowEvent* event) {
    // Shift+F-key editing may have changed a message while the dialog was hidden.
    LoadMessages();
    QDialog::showEvent(event);
}

QLineEdit* T_Keyer::FocusedCWBox() const {
    QWidget* focused = focusWidget();
    // Only the CW boxes are matched, so when an SSB box or any other widget has the focus, the
    // result is null.
    const auto found = std::find(cw_.begin(), cw_.end(), focused);
    return found != cw_.end() ? *found : nullptr;
}

void T_Keyer::AppendToken(const QString& token) {
    if (QLineEdit* box = FocusedCWBox()) {
        // The token always goes at the end of the text, not at the cursor. The box's textChanged
        // handler then upper-cases the new text and stores it.
        box->setText(box->text() + token);
        box->end(false);
    }
}

void T_Keyer::SetCaptionUnderlined(QLabel* caption, bool underlined) {
    QFont font = caption->font();
    font.setUnderline(underlined);
    caption->setFont(font);
}

bool T_Keyer::eventFilter(QObject* watched, QEvent* event) {
    auto* caption = qobject_cast<QLabel*>(watched);
    // Only labels listed in captions_ are handled. Every other object goes straight to the base
    // filter.
    if (caption != nullptr &&
        std::find(captions_.begin(), captions_.end(), caption) != captions_.end()) {
        switch (event->type()) {
            case QEvent::MouseButtonDblClick:
                AppendToken(MacroToken(caption->text()));
                // Returning true consumes the double click, so the label does no further handling
                // of it.
                return true;
            case QEvent::Enter:
                // The underline shows that a double click will have a box to append to. It stays
                // off when no CW box has the focus.
                SetCaptionUnderlined(caption, FocusedCWBox() != nullptr);
                break;
            case QEvent::Leave:
                SetCaptionUnderlined(caption, false);
                break;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace orvanto
