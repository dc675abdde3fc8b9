#pragma once

#include <QList>
#include <QObject>

class QAction;
class QLineEdit;
class QMenu;

namespace orvanto {

// The entry line's pop-up menu: the field's own editing commands, then "Add to BandMap" and
// "Send sked info" (the commands Ctrl+Enter and Ctrl+S give from the keyboard).
class EntryLinePopup : public QObject {
    Q_OBJECT
public:
    explicit EntryLinePopup(QObject* parent = nullptr);

    // The fields whose right click opens the menu.
    void Attach(const QList<QLineEdit*>& fields);
    // The menu for one field, owned by the caller.
    QMenu* MenuFor(QLineEdit* field) const;

    QAction* AddToBandMapAction() const { return addToBandMap_; }
    QAction* SendSkedInfoAction() const { return sendSkedInfo_; }

signals:
    void AddToBandMapRequested();
    void SendSkedInfoRequested();

private:
    QAction* addToBandMap_;
    QAction* sendSkedInfo_;
};

}  // namespace orvanto
