#pragma once

#include <QString>
#include <QStringView>

class QComboBox;
class QFontMetrics;
class QLabel;
class QLineEdit;
class QWidget;

namespace orvanto {

// Widths of the entry line's controls, so that each shows its longest content whole at the
// font it has.

// `count` characters, each the widest of `characters` at the font; a control sized for it has
// room for any text of that many of those characters.
QString WidestText(const QFontMetrics& metrics, QStringView characters, int count);

// The width a single-line edit needs to show `text` whole without scrolling: the text, the
// caret, the edit's margins and its frame.
int LineEditWidthFor(const QLineEdit& edit, const QString& text);
// The same for an editable drop-down list, its button included.
int ComboBoxWidthFor(const QComboBox& combo, const QString& text);
int LabelWidthFor(const QLabel& label, const QString& text);

// The width an entry control of the log window needs for its longest content at its present
// font; `field` is the log field it stands for ("Call", "Time", "Mode", "QSO_distance", ...).
// The call field holds a call of ten characters of average width; a longer one scrolls.
int EntryContentWidth(const QString& field, const QWidget& control);

}  // namespace orvanto
