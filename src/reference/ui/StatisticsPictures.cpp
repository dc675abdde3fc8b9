/*
 * Builds a statistics window off screen at 800x600, loads the band into it, and saves each tab in
 * turn as a PNG file in the folder. The first error ends the run, so written then lists only the
 * files saved before it. The window is a local object and is destroyed on every return.
 */
#include "reference/ui/StatisticsPictures.h"

#include "reference/ui/Statistika.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>

namespace orvanto {

QString WriteStatisticsPictures(const StatisticsInput& input, Table& prefixTable,
                                const QString& programDirectory, const QString& folder,
                                QStringList& written) {
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        return QStringLiteral("Cannot make the folder %1").arg(folder);
    }
    T_Statistika window(prefixTable, programDirectory);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(800, 600);
    window.SetAntennaAngle(input.antennaAngle);
    // The file name "contest" only serves to make the folder the window's contest folder. A false
    // result means the band has no QSO.
    if (!window.LoadStatistics(input, QDir(folder).filePath(QStringLiteral("contest")))) {
        return QStringLiteral("The band has no QSO");
    }
    // Because of WA_DontShowOnScreen, show lays out and sizes the widgets without anything
    // appearing.
    window.show();
    for (int tab = 0; tab < T_Statistika::TabCount; ++tab) {
        // Each tab laid out at the window's size before it is drawn.
        window.Tabs().setCurrentIndex(tab);
        QApplication::processEvents();
        QString name = T_Statistika::ProposedNames()[tab];
        name.replace(QLatin1String(".gif"), QLatin1String(".png"));
        const QString path = QDir(folder).filePath(name);
        const QString error = window.SaveTab(tab, path);
        if (!error.isEmpty()) {
            return error;
        }
        written << path;
    }
    window.close();
    return {};
}

}  // namespace orvanto
