/*
 * Converts window placements to and from their settings sections, and chooses where a window goes
 * when nothing is stored. The read functions take each missing bound from the current rectangle
 * and record separately whether any bound key exists, so a caller can tell a stored place from a
 * default one. The write functions group their keys in one IniFile batch and write only the keys
 * that the placement's state makes meaningful. KeepOnScreen and FirstPlacement work on plain
 * rectangles, and FirstPlacement falls back on PlaceBesideShown when its cascade spot covers
 * windows already shown.
 */
#include "app/WindowPlacement.h"

#include "platform/IniFile.h"
#include "platform/Settings.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace orvanto {

namespace {

struct SiteName {
    Qt::DockWidgetArea area;
    const char* name;
};

// Site names map one to one onto the four dock areas; lookups in both directions fall back on
// DockSite1 and the left area.
constexpr SiteName kSites[] = {
    {Qt::LeftDockWidgetArea, kDefaultDockSite},
    {Qt::RightDockWidgetArea, "DockSite2"},
    {Qt::TopDockWidgetArea, "DockSite3"},
    {Qt::BottomDockWidgetArea, "DockSite4"},
};

QRect ReadBounds(const Settings& settings, const QString& section, const QRect& current) {
    // Width and height before left and top, as a window is sized before it is moved.
    const int width = settings.Integer(setting::PlacementFormWidth, section, current.width());
    const int height = settings.Integer(setting::PlacementFormHeight, section, current.height());
    const int left = settings.Integer(setting::PlacementFormLeft, section, current.left());
    const int top = settings.Integer(setting::PlacementFormTop, section, current.top());
    return {left, top, width, height};
}

// Any one of the four keys counts, so a section holding only a stored width still reports bounds.
bool HasAnyBounds(const Settings& settings, const QString& section) {
    for (const SettingDef* def : {&setting::PlacementFormLeft, &setting::PlacementFormTop,
                                  &setting::PlacementFormWidth, &setting::PlacementFormHeight}) {
        if (settings.Exists(*def, section)) {
            return true;
        }
    }
    return false;
}

bool WriteBounds(Settings& settings, const QString& section, const QRect& bounds) {
    // Each SetInteger is called before ok is tested, so every key is written even after a failed
    // one, and the result is false if any of them failed.
    bool ok = settings.SetInteger(setting::PlacementFormLeft, bounds.left(), section);
    ok = settings.SetInteger(setting::PlacementFormTop, bounds.top(), section) && ok;
    ok = settings.SetInteger(setting::PlacementFormWidth, bounds.width(), section) && ok;
    return settings.SetInteger(setting::PlacementFormHeight, bounds.height(), section) && ok;
}

}  // namespace

Qt::DockWidgetArea DockAreaOfSite(const QString& site) {
    for (const SiteName& s : kSites) {
        if (site.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) {
            return s.area;
        }
    }
    return Qt::LeftDockWidgetArea;
}

QString SiteOfDockArea(Qt::DockWidgetArea area) {
    for (const SiteName& s : kSites) {
        if (s.area == area) {
            return QLatin1String(s.name);
        }
    }
    return QLatin1String(kDefaultDockSite);
}

QRect KeepOnScreen(const QRect& bounds, std::span<const QRect> screens) {
    QRect desktop;
    for (const QRect& screen : screens) {
        desktop = desktop.united(screen);
    }
    // With no screens the union is empty, and the bounds come back unchanged.
    if (desktop.isEmpty()) {
        return bounds;
    }
    int left = bounds.left();
    int top = bounds.top();
    const int desktopRight = desktop.left() + desktop.width();
    const int desktopBottom = desktop.top() + desktop.height();
    // Only a corner past the far edge is moved: on a desktop from 0 to 1920, a 400-wide window at
    // left 2000 moves to 1520, while one at left 1800 stays, partly off.
    if (left > desktopRight) {
        left = desktopRight - bounds.width();
    }
    if (top > desktopBottom) {
        top = desktopBottom - bounds.height();
    }
    // These run last, so they win over the far-edge step for a window wider than the desktop.
    left = std::max(left, desktop.left());
    top = std::max(top, desktop.top());
    return {left, top, bounds.width(), bounds.height()};
}

namespace {

// How much of the windows shown a place would cover, in square pixels.
qint64 CoveredArea(const QRect& place, std::span<const QRect> occupied) {
    qint64 area = 0;
    for (const QRect& shown : occupied) {
        const QRect common = place.intersected(shown);
        area += qint64{common.width()} * common.height();
    }
    return area;
}

// A place for a window next to those already shown, right of or under one of them or in the
// main window's right or left column, on the screen and clear of the main window: the first
// that covers none of them, else the one that covers least of them.
std::optional<QRect> PlaceBesideShown(const QRect& anchor, QSize size, const QRect& screen,
                                      std::span<const QRect> occupied) {
    // Candidates in order: right of the main window, left of it, then under and right of each
    // shown window; earlier candidates win ties and the first free one ends the search.
    std::vector<QPoint> corners = {{anchor.left() + anchor.width(), anchor.top()},
                                   {anchor.left() - size.width(), anchor.top()}};
    for (const QRect& shown : occupied) {
        corners.emplace_back(shown.left(), shown.top() + shown.height());
        corners.emplace_back(shown.left() + shown.width(), shown.top());
    }
    std::optional<QRect> best;
    qint64 bestCovered = 0;
    for (QPoint corner : corners) {
        // Each corner is clamped so the place lies wholly on the screen; the only caller has
        // already limited size to the screen, so the clamp range is never inverted.
        corner.setX(std::clamp(corner.x(), screen.left(), screen.left() + screen.width() - size.width()));
        corner.setY(std::clamp(corner.y(), screen.top(), screen.top() + screen.height() - size.height()));
        const QRect place(corner, size);
        // A place touching the main window after clamping is dropped, so the result is empty when
        // every candidate overlaps it.
        if (anchor.intersects(place)) {
            continue;
        }
        const qint64 covered = CoveredArea(place, occupied);
        if (!best || covered < bestCovered) {
            best = place;
            bestCovered = covered;
        }
        if (covered == 0) {
            break;
        }
    }
    return best;
}

}  // namespace

QRect FirstPlacement(const QRect& anchor, QSize size, const QRect& screen, int cascade,
                     std::span<const QRect> occupied) {
    // A title bar and a little: each cascaded window's title shows below the one before.
    constexpr int kCascadeStep = 30;
    // Below the main window's title, menu and speed buttons.
    constexpr int kBelowMenus = 80;
    // Under the main window a window may be shorter than asked, but not below a few rows.
    constexpr int kLeastHeightUnder = 200;

    // Bounding the size first keeps every clamp range below non-empty.
    size = size.boundedTo(screen.size());
    const int screenRight = screen.left() + screen.width();
    const int screenBottom = screen.top() + screen.height();
    const int anchorRight = anchor.left() + anchor.width();
    const int anchorBottom = anchor.top() + anchor.height();
    const int roomUnder = screenBottom - anchorBottom;
    int left = 0;
    int top = anchor.top() + cascade * kCascadeStep;
    // With the anchor from 0 to 1000 on a screen from 0 to 1920, an 800-wide window fits on the
    // right (1800 <= 1920) and gets left 1000; a 1000-wide one does not (2000 > 1920), and the
    // left side then needs anchor.left() >= 1000.
    if (anchorRight + size.width() <= screenRight) {
        left = anchorRight;
    } else if (anchor.left() - size.width() >= screen.left()) {
        left = anchor.left() - size.width();
    } else if (roomUnder >= std::min(size.height(), kLeastHeightUnder)) {
        // Never over the entry line while there is room under the main window.
        left = anchor.left() + cascade * kCascadeStep;
        top = anchorBottom;
        size.setHeight(std::min(size.height(), roomUnder));
    } else {
        // Last resort: aligned with the main window's right edge and over it, lowered by
        // kBelowMenus on top of the cascade step.
        left = anchorRight - size.width();
        top += kBelowMenus;
    }
    left = std::clamp(left, screen.left(), screenRight - size.width());
    top = std::clamp(top, screen.top(), screenBottom - size.height());
    const QRect cascaded(QPoint(left, top), size);
    const qint64 covered = CoveredArea(cascaded, occupied);
    // The beside search runs only when the cascade covers something, and its place is taken only
    // if it covers strictly less.
    if (covered > 0) {
        if (const auto beside = PlaceBesideShown(anchor, size, screen, occupied);
            beside && CoveredArea(*beside, occupied) < covered) {
            return *beside;
        }
    }
    return cascaded;
}

// Example: instance 2 moves by (80, 80).
QPoint InstanceOffset(int instance) {
    constexpr int kStep = 40;  // more than a title bar
    return {instance * kStep, instance * kStep};
}

GroupPlacement ReadGroupPlacement(const Settings& settings, const QString& section,
                                  const QRect& current) {
    GroupPlacement p;
    // Only the key that matters in the current state is read; the other field keeps its default.
    p.floating = settings.Boolean(setting::PlacementFloating, section);
    if (p.floating) {
        p.dockable = settings.Boolean(setting::PlacementDockable, section);
    } else {
        p.formParent = settings.Text(setting::PlacementFormParent, section);
    }
    p.bounds = ReadBounds(settings, section, current);
    p.hasBounds = HasAnyBounds(settings, section);
    p.visible = settings.Boolean(setting::PlacementVisible, section);
    p.alwaysOnTop = settings.Boolean(setting::PlacementAlwaysOnTop, section);
    return p;
}

bool WriteGroupPlacement(Settings& settings, const QString& section,
                         const GroupPlacement& placement) {
    // The function's result is batch.Finish() alone; the results of the single writes are not
    // checked.
    IniFile::Batch batch(settings.File());
    settings.SetBoolean(setting::PlacementFloating, placement.floating, section);
    if (placement.floating) {
        settings.SetBoolean(setting::PlacementDockable, placement.dockable, section);
    } else {
        settings.SetText(setting::PlacementFormParent, placement.formParent, section);
    }
    // Without stored bounds nothing is written, so a window never placed still has no bounds next
    // time.
    if (placement.hasBounds) {
        WriteBounds(settings, section, placement.bounds);
    }
    settings.SetBoolean(setting::PlacementVisible, placement.visible, section);
    settings.SetBoolean(setting::PlacementAlwaysOnTop, placement.alwaysOnTop, section);
    return batch.Finish();
}

// Full screen is stored as maximised, so it reads back as WindowMaximized.
int StoredWindowState(Qt::WindowState state) {
    switch (state) {
        case Qt::WindowMinimized:
            return 1;
        case Qt::WindowMaximized:
        case Qt::WindowFullScreen:
            return 2;
        default:
            return 0;
    }
}

Qt::WindowState WindowStateOfStored(int value) {
    switch (value) {
        case 1:
            return Qt::WindowMinimized;
        case 2:
            return Qt::WindowMaximized;
        default:
            return Qt::WindowNoState;
    }
}

FormPlacement ReadFormPlacement(const Settings& settings, const QString& section,
                                const QRect& current, bool withVisible) {
    FormPlacement p;
    p.windowState =
        WindowStateOfStored(settings.Integer(setting::PlacementFormWindowState, section));
    p.floating = settings.Boolean(setting::PlacementFloating, section);
    if (!p.floating) {
        p.formParent = settings.Text(setting::PlacementFormParent, section);
    }
    p.bounds = ReadBounds(settings, section, current);
    p.hasBounds = HasAnyBounds(settings, section);
    if (withVisible) {
        p.visible = settings.Boolean(setting::PlacementVisible, section);
    }
    return p;
}

bool WriteFormPlacement(Settings& settings, const QString& section,
                        const FormPlacement& placement) {
    IniFile::Batch batch(settings.File());
    // visible is written only when the optional holds a value, and ReadFormPlacement leaves it
    // empty unless withVisible is set.
    if (placement.visible) {
        settings.SetBoolean(setting::PlacementVisible, *placement.visible, section);
    }
    settings.SetInteger(setting::PlacementFormWindowState, StoredWindowState(placement.windowState),
                        section);
    settings.SetBoolean(setting::PlacementFloating, placement.floating, section);
    if (!placement.floating) {
        settings.SetText(setting::PlacementFormParent, placement.formParent, section);
    }
    if (placement.hasBounds) {
        WriteBounds(settings, section, placement.bounds);
    }
    return batch.Finish();
}

}  // namespace orvanto
