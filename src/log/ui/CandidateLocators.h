#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;

namespace orvanto {

// The candidate locators of the typed call on the right of the status line: up to ten labels
// in list order from left to right, right-aligned, 2 pixels apart, red for a locator from the
// log on this band ("LOG"), blue from the log on another band ("LOGB"), black otherwise. A
// label is underlined under the mouse; a click hands its locator on.
class TCandidateLocators : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLabels = 10;

    explicit TCandidateLocators(QWidget* parent = nullptr);

    // Entries "locator=source"; only the first ten are shown.
    void SetEntries(const QStringList& entries);
    void Clear() { SetEntries({}); }
    int Count() const { return count_; }
    QString LocatorAt(int i) const;
    QLabel* LabelAt(int i) const;

signals:
    void Clicked(const QString& locator);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QLabel*> labels_;
    int count_ = 0;
};

}  // namespace orvanto
