#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QString>

namespace orvanto {

// The system-wide hot key that brings the program to the front from any other program: Esc
// with no modifier, grabbed on the X11 root window. Not available under Wayland or without a
// display; Register then says why.
class TGlobalHotKey : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit TGlobalHotKey(QObject* parent = nullptr);
    ~TGlobalHotKey() override;
    TGlobalHotKey(const TGlobalHotKey&) = delete;
    TGlobalHotKey& operator=(const TGlobalHotKey&) = delete;

    // False, with the reason in why, when the key cannot be grabbed here.
    bool Register(QString* why = nullptr);
    void Unregister();
    bool Registered() const { return keycode_ != 0; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void Activated();

private:
    unsigned keycode_ = 0;
    unsigned root_ = 0;
};

}  // namespace orvanto
