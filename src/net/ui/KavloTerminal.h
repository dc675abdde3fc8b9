#pragma once

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace orvanto {

// A terminal: the output memo above a one-line command box. Lines() is what the memo holds,
// one entry a line; keys typed in the memo go to the command box.
class TKavloTerminal : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultMaxLines = 500;

    explicit TKavloTerminal(QWidget* parent = nullptr);

    const QStringList& Lines() const { return lines_; }
    QLineEdit* CommandLine() const { return commandLine_; }
    QPlainTextEdit* Memo() const { return memo_; }
    int MaxLines() const { return maxLines_; }
    void SetMaxLines(int lines) { maxLines_ = lines; }
    bool LocalEcho() const { return localEcho_; }
    void SetLocalEcho(bool on) { localEcho_ = on; }

    // Received text: at 2 × MaxLines lines the oldest go until fewer than MaxLines are left;
    // then every piece ending in CR LF is a line, and the rest after the last CR LF (all of it
    // without one) a line still open, which the next text continues. Text ending in CR LF
    // leaves no empty line behind. A line keeps a bare CR or LF inside it; the memo breaks it
    // at the LF.
    void Write(const QString& text);
    // One whole line of its own: the oldest go while there are more than MaxLines.
    void WriteLn(const QString& text);

signals:
    // Enter in the command box, with its text.
    void NewLine(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnReturn();
    void DropTopLines(qsizetype count);
    void AddLine(const QString& line);
    void ContinueLastLine(const QString& text);

    QPlainTextEdit* memo_;
    QLineEdit* commandLine_;
    QStringList lines_;
    int maxLines_ = kDefaultMaxLines;
    bool localEcho_ = false;
    // The last line came without its CR LF: the next Write continues it.
    bool lastLineOpen_ = false;
};

}  // namespace orvanto
