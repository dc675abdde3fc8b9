#pragma once

#include <QtCore/qnamespace.h>
#include <QRect>
#include <QString>
#include <optional>
#include <span>

namespace orvanto {

class Settings;

// The name a docked window's host is stored under ("DockSite1"), one per dock area of the main
// window; an unknown name means the first.
inline constexpr char kDefaultDockSite[] = "DockSite1";
Qt::DockWidgetArea DockAreaOfSite(const QString& site);
QString SiteOfDockArea(Qt::DockWidgetArea area);

// Moves a window's bounds back onto the desktop (the bounding rectangle of the screens): a
// left or top before the desktop's goes to its edge, and a left or top beyond its far edge
// goes to that edge less the window's width or height. A window that is only partly off the
// desktop stays where it is; a window wider or taller than the desktop keeps its left or top
// on the desktop.
QRect KeepOnScreen(const QRect& bounds, std::span<const QRect> screens);

// Where a window that has no stored place goes the first time it shows, given the frame of the
// main window (anchor) and the available area of the screen the main window is on: beside the
// main window, on its right or else on its left, when the screen has room there; otherwise
// over the main window's right edge, below its menu and speed buttons. Each further window
// (cascade 1, 2, ...) goes a title bar lower, so windows placed one after another do not hide
// each other's titles. When that place would cover one of the program's windows already shown
// (occupied), the window goes beside or under one of them instead, clear of the main window,
// where it covers none of them or at least less of them than on the cascade. The result lies
// wholly on the screen and is no larger than it.
QRect FirstPlacement(const QRect& anchor, QSize size, const QRect& screen, int cascade,
                     std::span<const QRect> occupied = {});

// How far the main window of the nth program running at once moves from where it would open,
// so that programs started side by side do not hide each other.
QPoint InstanceOffset(int instance);

// The placement of a tool window's group, as its section of the settings file holds it.
struct GroupPlacement {
    bool floating = true;
    bool dockable = true;                   // only meaningful while floating
    QString formParent = kDefaultDockSite;  // only meaningful while docked
    QRect bounds;
    bool visible = false;
    bool alwaysOnTop = false;
    // Whether the section holds any of the bounds; a window that has never been placed keeps
    // none, so that it is placed as for the first time when it first shows.
    bool hasBounds = true;
};

// Missing keys take their defaults; the bounds default to `current`. AlwaysOnTop is read too,
// though the program applies it only once all settings are loaded.
GroupPlacement ReadGroupPlacement(const Settings& settings, const QString& section,
                                  const QRect& current);
// Dockable is written only while floating and FormParent only while docked, so the other one
// keeps what the file had; the bounds only when the placement has them.
bool WriteGroupPlacement(Settings& settings, const QString& section,
                         const GroupPlacement& placement);

// The placement of a whole window (main, statistics and cluster window).
struct FormPlacement {
    Qt::WindowState windowState = Qt::WindowNoState;
    bool floating = true;
    QString formParent = kDefaultDockSite;
    QRect bounds;                 // in the normal window state
    std::optional<bool> visible;  // the cluster window only
    // Whether the section holds any of the bounds: a window never placed keeps none, so that
    // it is placed beside the main window when it first shows.
    bool hasBounds = true;
};

// `withVisible` for the cluster window, which also keeps whether it is shown.
FormPlacement ReadFormPlacement(const Settings& settings, const QString& section,
                                const QRect& current, bool withVisible);
bool WriteFormPlacement(Settings& settings, const QString& section, const FormPlacement& placement);

// The stored number of a window state: 0 normal, 1 minimised, 2 maximised.
int StoredWindowState(Qt::WindowState state);
Qt::WindowState WindowStateOfStored(int value);

}  // namespace orvanto
