/*
 * Builds a help dialog from a fixed table of shortcut groups. Each group becomes a titled box
 * holding two labels side by side: the key names joined with line breaks on the left and their
 * meanings on the right. The rows line up only because both labels get the same number of lines.
 * The event override closes the dialog, with the Accepted result, on any key press that reaches
 * it.
 */
#include "app/ui/KeyboardShortcuts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace orvanto {

namespace {

struct Shortcut {
    const char* key;
    const char* text;
};

// One box of the dialog. name becomes the box's object name and caption its visible title.
struct ShortcutGroup {
    const char* caption;
    const char* name;
    std::initializer_list<Shortcut> keys;
};

// The boxes appear from top to bottom in this order. Each key and text must stay on one line, or
// the two labels fall out of step.
const ShortcutGroup kGroups[] = {
    {"Log editing",
     "LogEditing",
     {{"Space/TAB", "= next field"},
      {"Enter", "= post QSO"},
      {"Alt+M", "= change mode"},
      {"Alt+B", "= change band"},
      {", (comma)", "= RST sent"},
      {". (dot)", "= RST rcvd"},
      {"Alt+E", "= edit QSO"},
      {"Alt+W/F11", "= clear line"},
      {"Alt+N", "= add a note"},
      {"'-' in WWL", "= search by WWL"}}},
    {"CW/Voice keyer",
     "Keyer",
     {{"F1..F10", "= play/key message under F*"},
      {"shift+F1..F10", "= record/set message under F*"},
      {"ESC", "= stops rec/sending message"},
      {"CapsLock", "= toggle PTT ON/OFF"},
      {"Alt+U/UP", "= QRQ"},
      {"Alt+D/DOWN", "= QRS"},
      {"Alt+R", "= toggle repeat ON/OFF"},
      {"Alt+T", "= tune"},
      {"Alt+Y", "= toggle CW/SSB monitor ON/OFF"},
      {"Alt+K", "= CW from keyboard"},
      {"Caps Lock", "= PTT ON/OFF"}}},
    {"DX cluster",
     "DXCluster",
     {{"Alt+A", "= announce DX spot"},
      {"Ctrl+S", "= send sked info"},
      {"Ctrl+Enter", "= add call to BandMap"}}},
};

}  // namespace

T_KeyboardShortcuts::T_KeyboardShortcuts(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Keyboard shortcuts"));
    auto* layout = new QVBoxLayout(this);
    for (const ShortcutGroup& group : kGroups) {
        QStringList keys;
        QStringList texts;
        for (const Shortcut& s : group.keys) {
            keys << QString::fromUtf8(s.key);
            texts << QString::fromUtf8(s.text);
        }
        auto* box = new QGroupBox(QString::fromUtf8(group.caption), this);
        box->setObjectName(QString::fromUtf8(group.name));
        auto* keyLabel = new QLabel(keys.join(u'\n'), box);
        keyLabel->setObjectName(QStringLiteral("Keys"));
        auto* textLabel = new QLabel(texts.join(u'\n'), box);
        textLabel->setObjectName(QStringLiteral("Texts"));
        auto* row = new QHBoxLayout(box);
        row->addWidget(keyLabel);
        // The text label takes the row's spare width (stretch 1); the key column keeps its natural
        // width.
        row->addWidget(textLabel, 1);
        layout->addWidget(box);
    }
}

bool T_KeyboardShortcuts::event(QEvent* event) {
    // Before focus handling can take Tab and before Esc or Enter reach the dialog's buttons.
    if (event->type() == QEvent::KeyPress) {
        event->accept();
        // There is no filter on the key, so a lone modifier such as Shift also closes the dialog.
        accept();
        return true;
    }
    return QDialog::event(event);
}

}  // namespace orvanto
