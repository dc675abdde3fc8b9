/*
 * Wraps a window's content in a dock widget that can float or dock. It has a frame menu for Always
 * On Top and Dock, a checkable View-menu item that follows its visibility, a first place beside
 * the main window, and a fixed size while locked and floating. The free functions carry groups,
 * plain forms and the main window's dock layout to and from Settings. RestoreGroupPlacement adds
 * the group to the main window if it is not there yet, and RestoreDockState afterwards sets each
 * group's visibility from its View-menu item.
 */
#include "app/ui/KavloDockGroup.h"

#include "app/WindowPlacement.h"
#include "app/ui/FirstShowPlacement.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>

namespace orvanto {

namespace {

const QString kMainWindowSection = QStringLiteral("_Orvanto");
const QString kDockStateKey = QStringLiteral("DockState");
// QMainWindow::restoreState refuses a state saved under another version number.
constexpr int kDockStateVersion = 1;
constexpr int kTopHintRetryMs = 100;
// A frame that shows for the first time is at least this big, whatever its content asks.
constexpr QSize kSmallestFirstSize(200, 120);

// Null when the group's parent is not a QMainWindow.
QMainWindow* MainWindowOf(const QWidget& group) {
    return qobject_cast<QMainWindow*>(group.parentWidget());
}

// Bounds of a window in its normal state, whatever state it is in now.
QRect NormalBounds(const QWidget& form) {
    const bool shrunk =
        form.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen);
    const QRect normal = form.normalGeometry();
    // Falls back to the current geometry when the normal geometry was never recorded.
    return shrunk && !normal.isNull() ? normal : form.geometry();
}

// A whole window's bounds as stored: the frame's top-left (where a window manager puts its
// title bar) with the size of the window's inside, in the normal state. Restored with move(),
// the title bar lands where it was, with or without a window manager, which putting the
// inside there would push above the screen.
QRect StoredBounds(const QWidget& form) {
    // Example: a frame corner at (100, 80) with the inside at (104, 110) gives an offset of (4,
    // 30), so an inside normally at (204, 210) is stored at (200, 180).
    const QPoint frameOffset = form.geometry().topLeft() - form.pos();
    const QRect normal = NormalBounds(form);
    return {normal.topLeft() - frameOffset, normal.size()};
}

}  // namespace

TKavloDockGroup::TKavloDockGroup(const QString& iniSection, QWidget* content, QWidget* parent)
    : QDockWidget(parent),
      menuItem_(new QAction(this)),
      frameMenu_(new QMenu(this)),
      alwaysOnTopAction_(frameMenu_->addAction(QStringLiteral("Always On Top"))),
      dockAction_(frameMenu_->addAction(QStringLiteral("Dock"))) {
    // The object name is what QMainWindow::saveState uses to tell dock widgets apart.
    SetIniSection(iniSection);
    alwaysOnTopAction_->setCheckable(true);
    dockAction_->setCheckable(true);
    dockAction_->setChecked(true);
    connect(alwaysOnTopAction_, &QAction::toggled, this, &TKavloDockGroup::SetAlwaysOnTop);
    connect(dockAction_, &QAction::toggled, this, &TKavloDockGroup::SetDockable);
    connect(this, &QDockWidget::topLevelChanged, this, &TKavloDockGroup::FloatingChanged);

    topHintRetry_.setSingleShot(true);
    topHintRetry_.setInterval(kTopHintRetryMs);
    connect(&topHintRetry_, &QTimer::timeout, this, &TKavloDockGroup::ApplyTopHint);

    menuItem_->setCheckable(true);
    connect(menuItem_, &QAction::triggered, this, &TKavloDockGroup::ToggleFromMenu);
    if (content != nullptr) {
        setWidget(content);
        SetCaption(content->windowTitle());
        // Taken after SetCaption, so the menu shows only the caption's first line; later title
        // changes reach only the caption.
        menuItem_->setText(windowTitle());
        connect(content, &QWidget::windowTitleChanged, this, &TKavloDockGroup::SetCaption);
    }
}

void TKavloDockGroup::SetIniSection(const QString& section) {
    iniSection_ = section;
    setObjectName(section);
}

void TKavloDockGroup::SetCaption(const QString& caption) {
    // Example: "Log\r\nBand 2" becomes "Log".
    setWindowTitle(caption.section(u'\n', 0, 0).remove(u'\r'));
}

// The View menu's toggle: a group it shows comes to the front and on top of other windows.
void TKavloDockGroup::ToggleFromMenu() {
    const bool show = isHidden();
    // A hidden floating group without a place of its own is put beside the anchor before it shows.
    if (show && !HasPlacement() && isFloating() && placeBeside_ != nullptr) {
        const QRect place = PlaceBeside(*placeBeside_, FirstSize(), cascade_, *this);
        resize(place.size());
        move(place.topLeft());  // the frame's corner
    }
    setVisible(show);
    if (show) {
        raise();
        // Showing the group from the menu also turns Always On Top on.
        SetAlwaysOnTop(true);
    }
    menuItem_->setChecked(show);
}

QSize TKavloDockGroup::FirstSize() const {
    if (firstSize_.isValid()) {
        return firstSize_;
    }
    // The frame's own wish: the content's with the title bar.
    const QSize wanted = sizeHint();
    // Example: a hint of 150 x 300 gives 200 x 300; an invalid hint gives 200 x 120.
    return wanted.isValid() ? wanted.expandedTo(kSmallestFirstSize) : kSmallestFirstSize;
}

void TKavloDockGroup::PlaceOnFirstShow(const QWidget& anchor, int cascade) {
    placed_ = false;
    // The current corner marks "not placed": a later move or any Show makes HasPlacement true.
    unplacedAt_ = geometry().topLeft();
    placeBeside_ = &anchor;
    cascade_ = cascade;
}

bool TKavloDockGroup::HasPlacement() const {
    return placed_ || geometry().topLeft() != unplacedAt_;
}

void TKavloDockGroup::SetDockedMinimumHeight(int pixels) {
    // The content's own minimum is captured only while no docked minimum is in force, so a raised
    // value is not taken as its own.
    if (widget() != nullptr && dockedMinimumHeight_ == 0) {
        ownMinimumHeight_ = widget()->minimumHeight();
    }
    dockedMinimumHeight_ = pixels;
    ApplyDockedMinimumHeight();
}

void TKavloDockGroup::ApplyDockedMinimumHeight() {
    QWidget* content = widget();
    if (content == nullptr || dockedMinimumHeight_ == 0) {
        return;
    }
    // Example: an own minimum of 50 and a docked minimum of 120 give 120 when docked and 50 when
    // floating.
    content->setMinimumHeight(isFloating() ? ownMinimumHeight_
                                           : std::max(ownMinimumHeight_, dockedMinimumHeight_));
}

void TKavloDockGroup::SetAlwaysOnTop(bool on) {
    alwaysOnTop_ = on;
    // Keeps the checkmark in step without its toggled signal calling back into this slot.
    const QSignalBlocker block(alwaysOnTopAction_);
    alwaysOnTopAction_->setChecked(on);
    ApplyTopHint();
}

void TKavloDockGroup::SetDockable(bool on) {
    dockable_ = on;
    {
        const QSignalBlocker block(dockAction_);
        dockAction_->setChecked(on);
    }
    // This stops docking by dragging; event() stops docking by a double click on the title.
    setAllowedAreas(on ? Qt::AllDockWidgetAreas : Qt::NoDockWidgetArea);
}

void TKavloDockGroup::SetLocked(bool on) {
    locked_ = on;
    DockWidgetFeatures f = features();
    f.setFlag(DockWidgetMovable, !on);
    f.setFlag(DockWidgetFloatable, !on);
    // A locked group can be neither moved nor floated; a floating one also gets a fixed size.
    setFeatures(f);
    ApplyLockedSize();
}

void TKavloDockGroup::FloatingChanged() {
    ApplyDockedMinimumHeight();
    // Qt announces the change before it gives the group its new window flags.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Run from the event loop, once the new flags are in place.
            ApplyTopHint();
            ApplyLockedSize();
        },
        Qt::QueuedConnection);
}

void TKavloDockGroup::ApplyTopHint() {
    const bool wanted = alwaysOnTop_ && isFloating();
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == wanted) {
        return;
    }
    // While any mouse button is down, the change is retried every 100 ms until one pass finds the
    // buttons released.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        topHintRetry_.start();
        return;
    }
    // New window flags hide the window until it is shown again.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, wanted);
    if (shown) {
        show();
    }
}

void TKavloDockGroup::ApplyLockedSize() {
    const bool fix = locked_ && isFloating();
    // sizeFixedByLock_ records whether the limits are saved, so a repeated lock does not overwrite
    // them with the fixed size.
    if (fix == sizeFixedByLock_) {
        return;
    }
    if (fix) {
        minimumBeforeLock_ = minimumSize();
        maximumBeforeLock_ = maximumSize();
        setFixedSize(size());
    } else {
        setMinimumSize(minimumBeforeLock_);
        setMaximumSize(maximumBeforeLock_);
    }
    sizeFixedByLock_ = fix;
}

bool TKavloDockGroup::InTitleArea(const QPoint& pos) const {
    const QWidget* content = widget();
    // Without content, the whole frame counts as title.
    return content == nullptr || pos.y() < content->geometry().top();
}

bool TKavloDockGroup::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
            // Any show counts as having a place, so a later save keeps its bounds.
            placed_ = true;
            menuItem_->setChecked(true);
            break;
        case QEvent::Hide:
            // Not when it hides only with the main window.
            if (isHidden()) {
                menuItem_->setChecked(false);
            }
            break;
        default:
            break;
    }
    // A double click on the title would dock a frame that is set not to dock.
    if (event->type() == QEvent::MouseButtonDblClick && isFloating() && !dockable_ &&
        InTitleArea(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        event->accept();
        return true;
    }
    return QDockWidget::event(event);
}

void TKavloDockGroup::closeEvent(QCloseEvent* event) {
    QDockWidget::closeEvent(event);
    if (event->isAccepted()) {
        // Only a close that was not refused is announced.
        emit Closed();
    }
}

void TKavloDockGroup::contextMenuEvent(QContextMenuEvent* event) {
    if (!isFloating() || !InTitleArea(event->pos())) {
        // Once ignored, the event goes on to the parent widget.
        event->ignore();
        return;
    }
    frameMenu_->exec(event->globalPos());
    event->accept();
}

QList<QRect> AvailableScreens() {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        // Available geometry leaves out areas such as panels and taskbars.
        screens << screen->availableGeometry();
    }
    return screens;
}

void RestoreGroupPlacement(Settings& settings, TKavloDockGroup& group, QMainWindow& mainWindow) {
    // A group not yet in the main window is added on the left, hidden until its stored visibility
    // is applied at the end.
    if (mainWindow.dockWidgetArea(&group) == Qt::NoDockWidgetArea) {
        group.hide();
        mainWindow.addDockWidget(Qt::LeftDockWidgetArea, &group);
    }
    // The group's present geometry is the default for bounds that are not stored.
    const GroupPlacement p = ReadGroupPlacement(settings, group.IniSection(), group.geometry());
    if (p.floating) {
        group.setFloating(true);
        group.SetDockable(p.dockable);
        if (!p.hasBounds) {
            const QList<TKavloDockGroup*> groups =
                mainWindow.findChildren<TKavloDockGroup*>(Qt::FindDirectChildrenOnly);
            // The cascade step is the group's index among the main window's direct child groups,
            // so each group gets its own step.
            group.PlaceOnFirstShow(mainWindow, static_cast<int>(groups.indexOf(&group)));
        }
    } else {
        group.setFloating(false);
        const Qt::DockWidgetArea area = DockAreaOfSite(p.formParent);
        if (mainWindow.dockWidgetArea(&group) != area) {
            mainWindow.addDockWidget(area, &group);
        }
    }
    // Always On Top starts off here; RestoreAlwaysOnTop reads the stored value separately.
    group.SetAlwaysOnTop(false);
    if (p.floating) {
        if (p.hasBounds) {
            group.setGeometry(KeepOnScreen(p.bounds, AvailableScreens()));
        }
    } else {
        const Qt::DockWidgetArea area = mainWindow.dockWidgetArea(&group);
        const bool sideways = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
        group.resize(p.bounds.size());
        // Example: a group on the left stored as 250 x 400 is given a width of 250; at the bottom
        // it would be given a height of 400.
        mainWindow.resizeDocks({&group}, {sideways ? p.bounds.width() : p.bounds.height()},
                               sideways ? Qt::Horizontal : Qt::Vertical);
    }
    group.SetEdgeSize(settings.Integer(setting::EdgeSize));
    group.MenuItem()->setChecked(p.visible);
    group.setVisible(p.visible);
}

void SaveGroupPlacement(Settings& settings, const TKavloDockGroup& group,
                        const QMainWindow& mainWindow) {
    GroupPlacement p;
    p.floating = group.isFloating();
    p.dockable = group.Dockable();
    // const_cast because dockWidgetArea takes a non-const pointer; the group is not changed.
    p.formParent = SiteOfDockArea(mainWindow.dockWidgetArea(const_cast<TKavloDockGroup*>(&group)));
    p.bounds = group.geometry();
    // A docked group always has bounds; a floating one only once it has been shown or moved.
    p.hasBounds = group.HasPlacement() || !group.isFloating();
    // Visibility is taken from the menu item, so a group hidden only along with the main window
    // still counts as shown.
    p.visible = group.MenuItem()->isChecked();
    p.alwaysOnTop = group.AlwaysOnTop();
    WriteGroupPlacement(settings, group.IniSection(), p);
}

void RestoreAlwaysOnTop(Settings& settings, TKavloDockGroup& group) {
    // The group's own value is the default here, not the key's.
    const SettingKey key = Resolve(setting::PlacementAlwaysOnTop, group.IniSection());
    group.SetAlwaysOnTop(settings.File().ReadBool(key.section, key.key, group.AlwaysOnTop()));
}

void RestoreFormPlacement(Settings& settings, const QString& section, QWidget& form,
                          QAction* visibleItem, const QWidget* firstBeside) {
    // The form's current bounds, in their stored form, are the defaults.
    const FormPlacement p =
        ReadFormPlacement(settings, section, StoredBounds(form), visibleItem != nullptr);
    auto* group = qobject_cast<TKavloDockGroup*>(form.parentWidget());
    QMainWindow* host = group != nullptr ? MainWindowOf(*group) : nullptr;
    // A docked placement needs a dock group in a main window; otherwise the form is placed as a
    // window or as a floating group.
    if (!p.floating && host != nullptr) {
        group->setFloating(false);
        host->addDockWidget(DockAreaOfSite(p.formParent), group);
        group->SetCaption(form.windowTitle());
        group->SetEdgeSize(settings.Integer(setting::EdgeSize));
        group->resize(p.bounds.size());
    } else if (form.isWindow() && !p.hasBounds && firstBeside != nullptr) {
        // Owned by the form, it places the form on its first show and then deletes itself.
        new TFirstShowPlacement(form, *firstBeside, p.bounds.size(), 0);
    } else if (form.isWindow()) {
        const QRect bounds = KeepOnScreen(p.bounds, AvailableScreens());
        form.resize(bounds.size());
        // move() puts the frame corner at the stored point, matching StoredBounds.
        form.move(bounds.topLeft());
        form.setWindowState(p.windowState);
    } else if (group != nullptr && group->isFloating()) {
        group->setGeometry(KeepOnScreen(p.bounds, AvailableScreens()));
    }
    if (visibleItem != nullptr) {
        // With no stored visibility, the form stays hidden.
        visibleItem->setChecked(p.visible.value_or(false));
        QWidget& shown = group != nullptr ? *group : form;
        shown.setVisible(p.visible.value_or(false));
    }
}

void SaveFormPlacement(Settings& settings, const QString& section, const QWidget& form,
                       const QAction* visibleItem, QPoint shownOffset) {
    FormPlacement p;
    if (visibleItem != nullptr) {
        p.visible = visibleItem->isChecked();
    }
    const auto* group = qobject_cast<const TKavloDockGroup*>(form.parentWidget());
    const QMainWindow* host = group != nullptr ? MainWindowOf(*group) : nullptr;
    // A form with no dock group in a main window counts as floating.
    p.floating = host == nullptr || group->isFloating();
    if (!p.floating) {
        p.formParent = SiteOfDockArea(host->dockWidgetArea(const_cast<TKavloDockGroup*>(group)));
        p.bounds = group->geometry();
    } else if (form.isWindow()) {
        // Not shown yet since it was given a first place: it has no bounds of its own.
        p.hasBounds = form.findChild<TFirstShowPlacement*>(QString(),
                                                          Qt::FindDirectChildrenOnly) == nullptr;
        // Full screen is stored as no state; only maximized or minimized survive.
        p.windowState = form.windowState() & Qt::WindowMaximized   ? Qt::WindowMaximized
                        : form.windowState() & Qt::WindowMinimized ? Qt::WindowMinimized
                                                                   : Qt::WindowNoState;
        // shownOffset is taken off the bounds before they are stored.
        p.bounds = StoredBounds(form).translated(-shownOffset);
    } else {
        p.bounds = group != nullptr ? group->geometry() : form.geometry();
    }
    WriteFormPlacement(settings, section, p);
}

bool SaveDockState(Settings& settings, const QMainWindow& mainWindow) {
    // Base64 keeps the binary layout as Latin-1 text in the ini file.
    const QByteArray state = mainWindow.saveState(kDockStateVersion).toBase64();
    return settings.File().WriteString(kMainWindowSection, kDockStateKey,
                                       QString::fromLatin1(state));
}

bool RestoreDockState(Settings& settings, QMainWindow& mainWindow) {
    const QString text = settings.File().ReadString(kMainWindowSection, kDockStateKey, {});
    // Returns false when nothing is stored, when the Base64 text is bad, or when restoreState
    // refuses the state.
    if (text.isEmpty()) {
        return false;
    }
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || !mainWindow.restoreState(*decoded, kDockStateVersion)) {
        return false;
    }
    for (TKavloDockGroup* group : mainWindow.findChildren<TKavloDockGroup*>()) {
        // restoreState also restores visibility; each group is then shown or hidden as its
        // View-menu item says.
        group->setVisible(group->MenuItem()->isChecked());
    }
    return true;
}

}  // namespace orvanto
