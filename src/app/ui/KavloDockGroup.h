#pragma once

#include <QDockWidget>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QTimer>

class QAction;
class QMainWindow;
class QMenu;

namespace orvanto {

class Settings;

// The dockable group of a tool window: holds the window's content and lives either docked in
// the main window or floating in a frame of its own. The View menu item (MenuItem) shows and
// hides it and its check follows the group's visibility; its caption is the menu's own and
// does not follow the group's. The floating frame's title bar has a context menu with "Always
// On Top" and "Dock" (whether dragging the frame docks the group).
class TKavloDockGroup : public QDockWidget {
    Q_OBJECT

public:
    // The caption is the content's window title; the group's object name is its section, which
    // identifies it in the saved dock arrangement.
    TKavloDockGroup(const QString& iniSection, QWidget* content, QWidget* parent = nullptr);

    const QString& IniSection() const { return iniSection_; }
    void SetIniSection(const QString& section);

    // The caption's first line; the frame and the menu item show it.
    void SetCaption(const QString& caption);

    // Kept while docked and applied whenever the group floats.
    bool AlwaysOnTop() const { return alwaysOnTop_; }
    void SetAlwaysOnTop(bool on);

    // No dragging, no floating or docking, and a fixed size while floating.
    bool Locked() const { return locked_; }
    void SetLocked(bool on);

    // While floating: dragging the frame may dock the group (true) or only moves the frame.
    bool Dockable() const { return dockable_; }
    void SetDockable(bool on);

    // Width of the border zone of the old docking frames; kept for the settings file, Qt's own
    // splitters and title bars do the resizing and dragging here.
    int EdgeSize() const { return edgeSize_; }
    void SetEdgeSize(int pixels) { edgeSize_ = pixels; }

    // The View menu item: checkable, its check follows the group's visibility. Triggering it
    // toggles the group; a group it has just shown comes to the front and stays on top.
    QAction* MenuItem() const { return menuItem_; }
    // The size of the floating frame the first time the group shows without a stored place.
    QSize FirstSize() const;
    void SetFirstSize(const QSize& size) { firstSize_ = size; }
    // Until the group first shows or is moved, it has no place of its own: shown floating from
    // its menu item it then goes beside the anchor (the main window); `cascade` steps it down
    // past earlier ones.
    void PlaceOnFirstShow(const QWidget& anchor, int cascade);
    // False while the group waits for its first place (nothing is worth storing then).
    bool HasPlacement() const;

    // The content's minimum height while docked, so a docked group never shrinks to its title
    // bar; a floating frame keeps the content's own minimum.
    void SetDockedMinimumHeight(int pixels);

    // The entries of the floating frame's title-bar menu.
    QAction* AlwaysOnTopAction() const { return alwaysOnTopAction_; }
    QAction* DockAction() const { return dockAction_; }

signals:
    // The group was closed (its frame's close box, or the close button while docked).
    void Closed();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool InTitleArea(const QPoint& pos) const;
    void FloatingChanged();
    void ApplyTopHint();
    void ApplyLockedSize();
    void ApplyDockedMinimumHeight();
    void ToggleFromMenu();

    QString iniSection_;
    bool alwaysOnTop_ = false;
    bool locked_ = false;
    bool dockable_ = true;
    bool sizeFixedByLock_ = false;
    QSize minimumBeforeLock_;
    QSize maximumBeforeLock_;
    int edgeSize_ = 5;
    QSize firstSize_;
    bool placed_ = true;
    QPoint unplacedAt_;
    QPointer<const QWidget> placeBeside_;
    int cascade_ = 0;
    int dockedMinimumHeight_ = 0;
    int ownMinimumHeight_ = 0;
    QAction* menuItem_;
    QMenu* frameMenu_;
    QAction* alwaysOnTopAction_;
    QAction* dockAction_;
    // Changing a window's flags while the mouse drags it would end the drag: wait for release.
    QTimer topHintRetry_;
};

// The screens' available rectangles, for keeping windows on the desktop.
QList<QRect> AvailableScreens();

// A tool window's placement from its group's section: floating (in its own frame, where the
// frame is kept on the desktop) or docked into the main window's dock site named there; its
// visibility and its menu item's check. AlwaysOnTop is switched off: RestoreAlwaysOnTop sets it
// once all settings are loaded. The group is added to the main window when it is not yet. A
// floating group whose section holds no bounds is placed beside the main window when its menu
// item first shows it (PlaceOnFirstShow), and its bounds are not saved until it has shown.
void RestoreGroupPlacement(Settings& settings, TKavloDockGroup& group, QMainWindow& mainWindow);
void SaveGroupPlacement(Settings& settings, const TKavloDockGroup& group,
                        const QMainWindow& mainWindow);
// AlwaysOnTop of the group's section, with the group's current value as the default.
void RestoreAlwaysOnTop(Settings& settings, TKavloDockGroup& group);

// A whole window's placement (main window "_Orvanto", statistics "_Statistika", cluster
// "_DXCluster"): window state, bounds kept on the desktop, and for a window held in a group,
// whether it is docked. visibleItem, for the cluster window, is its View menu item: its check
// and the window's visibility come from Visible. A window of its own whose section holds no
// bounds yet is placed beside firstBeside (the main window) when it first shows, and keeps no
// bounds until then.
void RestoreFormPlacement(Settings& settings, const QString& section, QWidget& form,
                          QAction* visibleItem = nullptr, const QWidget* firstBeside = nullptr);
// shownOffset: how far the window was shown from its stored place; the place is stored
// without it.
void SaveFormPlacement(Settings& settings, const QString& section, const QWidget& form,
                       const QAction* visibleItem = nullptr, QPoint shownOffset = {});

// The arrangement of the docked groups (order, splits and sizes within the dock areas) as Qt
// keeps it, stored as base64 under DockState in the main window's section. Restoring it leaves
// each group's visibility to its menu item's check. False when nothing usable was stored.
bool SaveDockState(Settings& settings, const QMainWindow& mainWindow);
bool RestoreDockState(Settings& settings, QMainWindow& mainWindow);

}  // namespace orvanto
