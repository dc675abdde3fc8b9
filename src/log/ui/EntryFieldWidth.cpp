/*
 * Computes how wide each entry-line control must be to show its longest content whole at its
 * present font. EntryContentWidth first checks whether the control is a combo box, a label or a
 * line edit. Among line edits it then checks for the number, report, time and locator edits, and
 * any other line edit gets the call width. Each branch builds a sample text, either from the
 * widest glyph of a character set (WidestText) or as the widest of a list of strings (WidestOf).
 * The sample then goes to LineEditWidthFor, ComboBoxWidthFor or LabelWidthFor, which add margins,
 * frame and, for combo boxes, the button.
 */
#include "log/ui/EntryFieldWidth.h"

#include "log/EntryLine.h"
#include "log/ui/LocatorEdit.h"
#include "log/ui/NREdit.h"
#include "log/ui/RSTEdit.h"
#include "log/ui/TimeEdit.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <algorithm>

namespace orvanto {

namespace {

// The horizontal margin a line edit keeps inside its frame on either side.
constexpr int kLineEditMargin = 2;

// What a line edit's text needs inside its frame. A line edit scrolls its text to the left
// unless the caret and the font's largest overhang to the right fit after it as well.
int EditTextWidth(const QFontMetrics& metrics, const QString& text) {
    // One pixel for the caret and one more so the edit does not start scrolling.
    constexpr int kCaret = 1;
    constexpr int kUnscrolled = 1;
    // Worked example: advance 40, minRightBearing -2 gives 40 + 1 + 1 + 2 + 2 * 2 = 48.
    return metrics.horizontalAdvance(text) + kCaret + kUnscrolled +
           std::max(0, -metrics.minRightBearing()) + 2 * kLineEditMargin;
}

// A call of this many characters of average width shows whole in the call field ("S59ABC/P",
// "OE/S59ABC/P"); a longer one scrolls.
constexpr int kCallCharactersShown = 10;
// Only used to take an average glyph width for the call field. The slash is included because calls
// carry prefixes and suffixes.
const QString kCallCharacters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/");
const QString kDigits = QStringLiteral("0123456789");
// The last entry is the question mark that marks an unknown locator character.
const QString kLocatorLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX?");
// A report's third character may be a propagation mark.
const QString kReportCharacters = kDigits + QStringLiteral("ars");
// Three characters, so a report such as "599" or "59a" fits.
constexpr int kReportLength = 3;
constexpr int kDistanceDigits = 5;  // km, up to half the globe
constexpr int kBearingDigits = 3;
constexpr int kTimeWithSeconds = 8;  // "hh:mm:ss"

// Ties keep the earlier string, because the test is strictly greater. An empty list gives an empty
// string.
QString WidestOf(const QFontMetrics& metrics, const QStringList& texts) {
    QString widest;
    for (const QString& text : texts) {
        if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest)) {
            widest = text;
        }
    }
    return widest;
}

}  // namespace

// Scans the characters once and keeps the first one with the largest advance. For example, count 3
// with '0' widest gives "000".
QString WidestText(const QFontMetrics& metrics, QStringView characters, int count) {
    QChar widest;
    int widestAdvance = -1;
    for (const QChar c : characters) {
        const int advance = metrics.horizontalAdvance(c);
        if (advance > widestAdvance) {
            widest = c;
            widestAdvance = advance;
        }
    }
    // Empty characters leave widestAdvance at -1 and give an empty string. A negative count is
    // treated as 0.
    return widestAdvance < 0 ? QString() : QString(std::max(count, 0), widest);
}

// Adds the edit's text margins and contents margins to the text width. The widget's style then
// grows that inner size by the frame, so the result follows the present style.
int LineEditWidthFor(const QLineEdit& edit, const QString& text) {
    const QMargins textMargins = edit.textMargins();
    const QMargins contents = edit.contentsMargins();
    const int inside = EditTextWidth(edit.fontMetrics(), text) + textMargins.left() +
                       textMargins.right() + contents.left() + contents.right();
    QStyleOptionFrame option;
    option.initFrom(&edit);
    // The frame width is asked of the style only when the edit draws a frame; a frameless edit
    // gets 0.
    option.lineWidth = edit.hasFrame()
                           ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit)
                           : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    // The height passed in is the edit's present one. Only the width of the style's answer is
    // used.
    return edit.style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inside, edit.height()), &edit)
        .width();
}

// An editable combo box needs the same caret room as a line edit. A fixed one needs only the text
// advance. The style adds the frame and the drop-down button.
int ComboBoxWidthFor(const QComboBox& combo, const QString& text) {
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    option.currentText = text;
    const int inside = combo.isEditable() ? EditTextWidth(combo.fontMetrics(), text)
                                          : combo.fontMetrics().horizontalAdvance(text);
    return combo.style()
        ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(inside, combo.height()), &combo)
        .width();
}

// The frame and the margin are each counted on both sides, and the contents margins are added as
// given.
int LabelWidthFor(const QLabel& label, const QString& text) {
    const QMargins contents = label.contentsMargins();
    return label.fontMetrics().horizontalAdvance(text) + 2 * label.frameWidth() +
           2 * label.margin() + contents.left() + contents.right();
}

int EntryContentWidth(const QString& field, const QWidget& control) {
    const QFontMetrics metrics = control.fontMetrics();
    // Any combo box is taken as the mode field. It is sized for the widest of the known modes and
    // of the extra texts an operator may type.
    if (const auto* mode = qobject_cast<const QComboBox*>(&control)) {
        const QStringList typed = {QStringLiteral("SSB"), QStringLiteral("S/C"),
                                   QStringLiteral("C/S"), QStringLiteral("FM"),
                                   QStringLiteral("AM")};
        return ComboBoxWidthFor(*mode, WidestOf(metrics, EntryLine::Modes() + typed));
    }
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        // QSO_distance gets five digits and QSO_azimuth three digits plus a degree sign. Any other
        // label is sized for "Dupe".
        const QString text =
            field == u"QSO_distance"  ? WidestText(metrics, kDigits, kDistanceDigits)
            : field == u"QSO_azimuth" ? WidestText(metrics, kDigits, kBearingDigits) + u'\u00B0'
                                      : QStringLiteral("Dupe");
        return LabelWidthFor(*label, text);
    }
    const auto* edit = qobject_cast<const QLineEdit*>(&control);
    // A control that is none of the three kinds asks for no width.
    if (edit == nullptr) {
        return 0;
    }
    // The number edit says how many digits it holds, and each counts as the widest digit.
    if (const auto* number = qobject_cast<const TNREdit*>(edit)) {
        return LineEditWidthFor(*edit, WidestText(metrics, kDigits, number->Length()));
    }
    if (qobject_cast<const TRSTEdit*>(edit) != nullptr) {
        return LineEditWidthFor(*edit, WidestText(metrics, kReportCharacters, kReportLength));
    }
    if (qobject_cast<const TTimeEdit*>(edit) != nullptr) {
        const QString pair = WidestText(metrics, kDigits, 2);
        // An edit limited to 8 characters holds seconds, so it gets three digit pairs; any other
        // limit gets hours and minutes only.
        return LineEditWidthFor(*edit, edit->maxLength() == kTimeWithSeconds
                                           ? pair + u':' + pair + u':' + pair
                                           : pair + u':' + pair);
    }
    if (qobject_cast<const TLocatorEdit*>(edit) != nullptr) {
        const QString letters = WidestText(metrics, kLocatorLetters, 2);
        // Letters, then digits or '?', then letters again: six characters in all.
        return LineEditWidthFor(*edit, letters + WidestText(metrics, kDigits + u'?', 2) + letters);
    }
    // Average advance of the 37 call characters. Integer division truncates; for example, 270
    // pixels over 37 characters gives 7.
    const int average =
        metrics.horizontalAdvance(kCallCharacters) / static_cast<int>(kCallCharacters.size());
    // The frame and margins come from an empty-text edit, and ten average characters are added on
    // top. With an average of 7 that adds 70 pixels.
    return LineEditWidthFor(*edit, QString()) + average * kCallCharactersShown;
}

}  // namespace orvanto
