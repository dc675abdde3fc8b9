/*
 * Gives the entry fields a context menu built fresh on each right click. The menu holds the
 * field's standard commands plus the two shared actions. The actions are created once, owned by
 * this object, and their triggers are forwarded as this object's signals, so every menu and any
 * caller share one action of each.
 */
#include "log/ui/EntryLinePopup.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace orvanto {

EntryLinePopup::EntryLinePopup(QObject* parent)
    : QObject(parent),
      addToBandMap_(new QAction(QStringLiteral("Add to BandMap"), this)),
      sendSkedInfo_(new QAction(QStringLiteral("Send sked info"), this)) {
    addToBandMap_->setObjectName(QStringLiteral("AddToBandMap1"));
    sendSkedInfo_->setObjectName(QStringLiteral("SendSkedInfo1"));
    connect(addToBandMap_, &QAction::triggered, this, &EntryLinePopup::AddToBandMapRequested);
    connect(sendSkedInfo_, &QAction::triggered, this, &EntryLinePopup::SendSkedInfoRequested);
}

void EntryLinePopup::Attach(const QList<QLineEdit*>& fields) {
    for (QLineEdit* field : fields) {
        // Without the custom policy the field would show its own menu and never emit the request.
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QWidget::customContextMenuRequested, this,
                [this, field](const QPoint& pos) {
                    QMenu* menu = MenuFor(field);
                    // Each menu is freed when it closes. The shared actions are children of this
                    // object and are not added through the menu, so they survive it.
                    menu->setAttribute(Qt::WA_DeleteOnClose);
                    menu->popup(field->mapToGlobal(pos));
                });
    }
}

QMenu* EntryLinePopup::MenuFor(QLineEdit* field) const {
    QMenu* menu = field->createStandardContextMenu();
    menu->addSeparator();
    menu->addAction(addToBandMap_);
    menu->addAction(sendSkedInfo_);
    return menu;
}

}  // namespace orvanto
