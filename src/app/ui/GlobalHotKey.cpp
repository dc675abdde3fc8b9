/*
 * Grabs Esc on the X11 root window through xcb and turns its presses into the Activated signal.
 * Register grabs the key once for each lock-modifier combination and installs the object as a
 * native event filter. nativeEventFilter picks the grabbed key's events out of Qt's xcb event
 * stream. Unregister, also run by the destructor, drops the grabs. A zero keycode_ marks the
 * unregistered state.
 */
#include "app/ui/GlobalHotKey.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <X11/Xlib.h>
#include <X11/keysym.h>
// Xlib's event-type macros clash with QEvent's names; the xcb constants are used instead.
#undef KeyPress
#undef KeyRelease
#include <xcb/xcb.h>

namespace orvanto {

namespace {

// The key is grabbed with each combination of the lock modifiers, which X reports as part of
// the modifier state: none, Caps Lock, Num Lock and both.
constexpr uint16_t kLockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                   XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

// Null without a QGuiApplication or when it does not run on the xcb platform; XDisplay below works
// the same way.
xcb_connection_t* Connection() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

Display* XDisplay() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->display() : nullptr;
}

}  // namespace

TGlobalHotKey::TGlobalHotKey(QObject* parent) : QObject(parent) {}

TGlobalHotKey::~TGlobalHotKey() {
    Unregister();
}

bool TGlobalHotKey::Register(QString* why) {
    // A second Register keeps the existing grab.
    if (Registered()) {
        return true;
    }
    xcb_connection_t* connection = Connection();
    Display* display = XDisplay();
    if (connection == nullptr || display == nullptr) {
        if (why != nullptr) {
            *why = QStringLiteral("The global hot key needs an X11 display (not available on %1)")
                       .arg(QGuiApplication::platformName());
        }
        return false;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    // Zero when no key of the keyboard map produces Esc.
    const unsigned keycode = XKeysymToKeycode(display, XK_Escape);
    if (screen == nullptr || keycode == 0) {
        if (why != nullptr) {
            *why = QStringLiteral("The global hot key could not be set up");
        }
        return false;
    }
    for (const uint16_t locks : kLockMasks) {
        // Checked requests make the server's refusal, such as another client already holding the
        // grab, come back as an error on the cookie.
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            connection, 1, screen->root, locks, static_cast<xcb_keycode_t>(keycode),
            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
            free(error);  // NOLINT: xcb hands its errors out with malloc
            if (why != nullptr) {
                *why = QStringLiteral("Another program holds the Esc key as its global hot key");
            }
            // Set before Unregister so that it releases the combinations already grabbed in this
            // loop.
            keycode_ = keycode;
            root_ = screen->root;
            Unregister();
            return false;
        }
    }
    keycode_ = keycode;
    root_ = screen->root;
    // Installed only after all four grabs succeed.
    qGuiApp->installNativeEventFilter(this);
    return true;
}

void TGlobalHotKey::Unregister() {
    if (!Registered()) {
        return;
    }
    if (qGuiApp != nullptr) {
        qGuiApp->removeNativeEventFilter(this);
    }
    if (xcb_connection_t* connection = Connection()) {
        for (const uint16_t locks : kLockMasks) {
            xcb_ungrab_key(connection, static_cast<xcb_keycode_t>(keycode_), root_, locks);
        }
        // Flushed because xcb_ungrab_key is unchecked and would otherwise wait in the output
        // buffer.
        xcb_flush(connection);
    }
    keycode_ = 0;
    root_ = 0;
}

bool TGlobalHotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || message == nullptr) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client; masking it lets such events through too.
    const int type = event->response_type & ~0x80;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
        return false;
    }
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    // Other keys and other windows' events go on to Qt untouched.
    if (key->detail != keycode_ || key->event != root_) {
        return false;
    }
    // The grab takes Esc from this program's own windows too: there it goes on as a plain key.
    if (QGuiApplication::applicationState() == Qt::ApplicationActive) {
        if (QObject* target = QGuiApplication::focusObject()) {
            QKeyEvent forwarded(type == XCB_KEY_PRESS ? QEvent::KeyPress : QEvent::KeyRelease,
                                Qt::Key_Escape, Qt::NoModifier);
            QGuiApplication::sendEvent(target, &forwarded);
        }
        return true;
    }
    // Outside the program only the press activates; the release is swallowed too.
    if (type == XCB_KEY_PRESS) {
        emit Activated();
    }
    return true;
}

}  // namespace orvanto
