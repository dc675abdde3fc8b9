/*
 * The statistics window has nine tabs, each a page holding its content and a "Save as..." button.
 * LoadStatistics computes the band statistics once. It then fills the prefix table seen through
 * DatasetModel, replaces the five charts, and hands the data to the polar plot, the squares view
 * and the map view; ShowStatistics also brings the window up. The squares and map tabs are
 * refreshed lazily: LogChanged marks them stale, and the event filter rereads them through
 * squaresSource_ just before either view paints. contents_ maps each tab index to the widget whose
 * picture is saved.
 */
#include "reference/ui/Statistika.h"

#include "db/DatasetModel.h"
#include "db/Table.h"
#include "log/MemoryTables.h"
#include "platform/Settings.h"
#include "reference/ui/GifWriter.h"
#include "reference/ui/PolarPlot.h"
#include "reference/ui/StatisticsCharts.h"
#include "reference/ui/WorkedMapView.h"
#include "reference/ui/WorkedSquaresView.h"
#include "reference/WorkedMapDots.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QtCharts/QChartView>
#include <memory>

namespace orvanto {

namespace {

// The prefix grid's titles: "pts" and "% pts" for the point fields.
class PrefixTitles : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        const QVariant title = QIdentityProxyModel::headerData(section, orientation, role);
        // Only horizontal display titles pass through PrefixCountTitle. Row headers and other
        // roles are unchanged.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            return PrefixCountTitle(title.toString());
        }
        return title;
    }
};

// The grid's even rows: light grey (colour value 12632256).
const QColor kEvenRowColour(192, 192, 192);

// The nine entries follow the Tab order, like TabNames and ProposedNames. tab must lie in 0 to
// TabCount - 1, because nothing checks the range.
const SettingDef* TabSetting(int tab) {
    static const SettingDef* settings[] = {
        &setting::VisibleQSOsQRB,         &setting::VisibleQSOh,
        &setting::VisiblePointsh,         &setting::VisibleCumulateiveQSOh,
        &setting::VisibleCumulativePTSh,  &setting::StatisticsByAzimuth,
        &setting::QSOsByPrefix,           &setting::WorkedULFIelds,
        &setting::WorkedULmap,
    };
    return settings[tab];
}

}  // namespace

const QStringList& T_Statistika::TabNames() {
    static const QStringList names = {
        QStringLiteral("QSOs/QRB"),         QStringLiteral("QSO/h"),
        QStringLiteral("Points/h"),         QStringLiteral("Cumulative QSO/h"),
        QStringLiteral("Cumulative PTS/h"), QStringLiteral("Statistics by Azimuth"),
        QStringLiteral("QSO's by prefix"),  QStringLiteral("Worked UL Fields"),
        QStringLiteral("Worked UL-map"),
    };
    return names;
}

// WriteStatisticsPictures reuses these names with ".gif" replaced by ".png".
const QStringList& T_Statistika::ProposedNames() {
    static const QStringList names = {
        QStringLiteral("QRBPerQSO.gif"),          QStringLiteral("QSOsPerH.gif"),
        QStringLiteral("PointsPerH.gif"),         QStringLiteral("CumulativeQSOsPerH.gif"),
        QStringLiteral("CumulativePointsPerH.gif"), QStringLiteral("StatByAzimuth.gif"),
        QStringLiteral("QSOByPrefix.gif"),        QStringLiteral("WorkedULFields.gif"),
        QStringLiteral("WorkedUL.gif"),
    };
    return names;
}

T_Statistika::T_Statistika(Table& prefixTable, const QString& programDirectory, QWidget* parent)
    : QWidget(parent, Qt::Window), prefixTable_(prefixTable), maps_(programDirectory) {
    setObjectName(QStringLiteral("Statistika"));
    setWindowTitle(QStringLiteral("Statistics"));
    resize(720, 520);
    Build();

    // The window's pop-up keys.
    auto* close = new QAction(QStringLiteral("Close"), this);
    // Escape closes the window, and Space or Alt+S goes to the next visible tab. WindowShortcut
    // makes the keys work anywhere in the window. ActionsContextMenu also lists both actions on a
    // right click.
    close->setShortcut(Qt::Key_Escape);
    connect(close, &QAction::triggered, this, &QWidget::close);
    auto* next = new QAction(QStringLiteral("Next"), this);
    next->setShortcuts({QKeySequence(Qt::Key_Space), QKeySequence(Qt::ALT | Qt::Key_S)});
    connect(next, &QAction::triggered, this, &T_Statistika::NextTab);
    for (QAction* action : {close, next}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

T_Statistika::~T_Statistika() = default;

void T_Statistika::Build() {
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(tabs_);
    // Every slot starts as null. AddPage then fills it by Tab value.
    contents_.assign(TabCount, nullptr);

    // Pages must be added in Tab order, because the tab widget's index is used as the Tab value
    // everywhere.
    for (Tab tab : {QsosQrb, QsoH, PointsH, CumulativeQsoH, CumulativePtsH}) {
        AddChartPage(tab);
    }
    polar_ = new TPolarPlot;
    AddPage(ByAzimuth, polar_);

    auto* prefixPage = new QWidget;
    auto* prefixLayout = new QVBoxLayout(prefixPage);
    prefixLayout->setContentsMargins(0, 0, 0, 0);
    prefixGrid_ = new QTableView(prefixPage);
    prefixModel_ = new DatasetModel(prefixTable_, prefixGrid_);
    auto* titles = new PrefixTitles(prefixGrid_);
    titles->setSourceModel(prefixModel_);
    prefixGrid_->setModel(titles);
    prefixGrid_->setAlternatingRowColors(true);
    QPalette palette = prefixGrid_->palette();
    // Odd rows take the window colour and even rows the grey one.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    palette.setColor(QPalette::AlternateBase, kEvenRowColour);
    prefixGrid_->setPalette(palette);
    prefixGrid_->verticalHeader()->hide();
    prefixGrid_->verticalHeader()->setDefaultSectionSize(prefixGrid_->fontMetrics().height() + 4);
    prefixGrid_->horizontalHeader()->setDefaultSectionSize(44);
    prefixGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    prefixGrid_->setFocusPolicy(Qt::NoFocus);
    dxccLabel_ = new QLabel(DxccWorkedText(0), prefixPage);
    prefixLayout->addWidget(prefixGrid_, 1);
    prefixLayout->addWidget(dxccLabel_);
    AddPage(ByPrefix, prefixPage);
    // This replaces the page that AddPage stored, so the grab for this tab takes only the grid and
    // not the DXCC label.
    contents_[ByPrefix] = prefixGrid_;

    squares_ = new TWorkedSquaresView;
    AddPage(WorkedFields, squares_);
    map_ = new TWorkedMapView(maps_);
    AddPage(WorkedMap, map_);
    // These filters let eventFilter reread stale squares before either view paints.
    squares_->installEventFilter(this);
    map_->installEventFilter(this);
}

QWidget* T_Statistika::AddPage(Tab tab, QWidget* content) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(content, 1);
    auto* row = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Save as..."), page);
    save->setObjectName(QStringLiteral("BtnSaveAs%1").arg(tab));
    save->setFocusPolicy(Qt::NoFocus);
    // Each button carries its own tab, so one SaveAs serves every page.
    connect(save, &QPushButton::clicked, this, [this, tab] { SaveAs(tab); });
    row->addWidget(save);
    row->addStretch(1);
    layout->addLayout(row);
    tabs_->addTab(page, TabNames()[tab]);
    contents_[static_cast<size_t>(tab)] = content;
    return page;
}

void T_Statistika::AddChartPage(Tab tab) {
    auto* view = new QChartView;
    view->setRenderHint(QPainter::Antialiasing, false);
    AddPage(tab, view);
}

void T_Statistika::ApplyOptions(const Settings& settings) {
    for (int tab = 0; tab < TabCount; ++tab) {
        // Hidden tabs keep their index, so the Tab values still hold.
        tabs_->setTabVisible(tab, settings.Boolean(*TabSetting(tab)));
    }
    // The angle is only stored here; it goes into the next LoadStatistics call.
    antennaAngle_ = UsableAntennaAngle(settings.Integer(setting::AntennaAngle));
}

void T_Statistika::SetAntennaAngle(int degrees) {
    antennaAngle_ = UsableAntennaAngle(degrees);
}

bool T_Statistika::ShowStatistics(StatisticsInput input, const QString& contestFile) {
    if (!LoadStatistics(std::move(input), contestFile)) {
        return false;
    }
    show();
    raise();
    activateWindow();
    return true;
}

bool T_Statistika::LoadStatistics(StatisticsInput input, const QString& contestFile) {
    // An empty band returns false and leaves the window's previous contents in place.
    if (input.qsos.empty()) {
        return false;
    }
    // The window's angle replaces any angle already in the input.
    input.antennaAngle = antennaAngle_;
    statistics_ = ComputeBandStatistics(input);
    contestFolder_ = QFileInfo(contestFile).absolutePath();
    try {
        FillPrefixTable(prefixTable_, statistics_.prefixes);
    } catch (...) {
        prefixModel_->Reset();
        throw;
    }
    prefixModel_->Reset();
    dxccLabel_->setText(DxccWorkedText(static_cast<int>(statistics_.prefixes.size())));
    FillCharts();
    polar_->SetStatistics(statistics_.azimuth);
    squares_->SetSquares(statistics_.squares, input.ownLocator);
    map_->SetDots(OwnField(input.ownLocator), statistics_.mapDots);
    // The squares were just set from this input, so they are current.
    squaresStale_ = false;

    // The first visible tab becomes current. If every tab is hidden, the current tab stays as it
    // was.
    for (int tab = 0; tab < TabCount; ++tab) {
        if (tabs_->isTabVisible(tab)) {
            tabs_->setCurrentIndex(tab);
            break;
        }
    }
    return true;
}

void T_Statistika::LogChanged() {
    // Only the flag and a repaint happen here. The work is done by RereadSquares when a view
    // paints.
    squaresStale_ = true;
    squares_->update();
    map_->update();
}

void T_Statistika::ShowSquares(const std::vector<QsoRecord>& qsos, const QString& ownLocator) {
    statistics_.squares = CountWorkedSquares(qsos);
    statistics_.mapDots = WorkedMapDots(qsos, ownLocator);
    squares_->SetSquares(statistics_.squares, ownLocator);
    map_->SetDots(OwnField(ownLocator), statistics_.mapDots);
}

void T_Statistika::RereadSquares() {
    if (!squaresStale_) {
        return;
    }
    // The flag is cleared before the source is called, so further paints do not reread. Without a
    // source, or when it returns nothing, the old squares stay and are no longer marked stale.
    squaresStale_ = false;
    if (squaresSource_) {
        if (const std::optional<StatisticsInput> now = squaresSource_()) {
            ShowSquares(now->qsos, now->ownLocator);
        }
    }
}

bool T_Statistika::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && (watched == squares_ || watched == map_)) {
        RereadSquares();
    }
    // The base result is returned, so the paint goes ahead after the reread.
    return QWidget::eventFilter(watched, event);
}

namespace {

// A chart view gives up the chart it showed without deleting it; the view owns the new one.
void ReplaceChart(QWidget* content, std::unique_ptr<QChart> chart) {
    // Only the five chart tabs hold a QChartView, so this is called only for them. previous
    // deletes the old chart on return, after the view has switched to the new one.
    auto* view = static_cast<QChartView*>(content);
    const std::unique_ptr<QChart> previous(view->chart());
    view->setChart(chart.release());
}

}  // namespace

void T_Statistika::FillCharts() {
    ReplaceChart(contents_[QsosQrb], MakeDistanceChart(statistics_.distances));
    // This order matches kHourCharts, so each tab gets the chart of the same position.
    const Tab hourTabs[] = {QsoH, PointsH, CumulativeQsoH, CumulativePtsH};
    for (size_t i = 0; i < kHourCharts.size(); ++i) {
        ReplaceChart(contents_[hourTabs[i]], MakeHourChart(kHourCharts[i], statistics_.hours));
    }
}

QImage T_Statistika::TabPicture(int tab) {
    // An index out of range gives a null image.
    if (tab < 0 || tab >= TabCount) {
        return {};
    }
    QWidget* content = contents_[static_cast<size_t>(tab)];
    // expandedTo gives a content without a size at least 1x1 pixel.
    const QSize size = content->size().expandedTo(QSize(1, 1));
    const auto draw = [size](const auto& paint) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paint(painter);
        return image;
    };
    // Drawing into an image does not pass through the event filter, so stale squares are reread
    // here first.
    if (tab == WorkedFields || tab == WorkedMap) {
        RereadSquares();
    }
    // The three drawn views are painted at the content's size on white. Charts and the prefix grid
    // are grabbed as they stand on screen.
    switch (tab) {
    case ByAzimuth:
        return draw([&](QPainter& p) { polar_->Paint(p, size); });
    case WorkedFields:
        return draw([&](QPainter& p) { squares_->Paint(p, size); });
    case WorkedMap:
        return draw([&](QPainter& p) { map_->Paint(p, size); });
    default:
        return content->grab().toImage();
    }
}

QString T_Statistika::SaveTab(int tab, const QString& fileName) {
    const QImage picture = TabPicture(tab);
    return SavePicture(picture, fileName);
}

void T_Statistika::SaveAs(int tab) {
    // The proposed name sits in the folder of the last loaded contest file.
    const QString start = QDir(contestFolder_).filePath(ProposedNames()[tab]);
    const QString fileName = QFileDialog::getSaveFileName(this, QStringLiteral("Save graph as..."),
                                                          start, QStringLiteral("GIF (*.gif)"));
    // A cancelled dialog gives an empty name and saves nothing.
    if (fileName.isEmpty()) {
        return;
    }
    const QString error = SaveTab(tab, fileName);
    if (!error.isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Error"), error);
    }
}

void T_Statistika::NextTab() {
    // The search goes to the next visible tab after the current one. Past the last visible tab the
    // window closes; for example, on tab 6 with tabs 7 and 8 hidden, Next closes it.
    for (int tab = tabs_->currentIndex() + 1; tab < TabCount; ++tab) {
        if (tabs_->isTabVisible(tab)) {
            tabs_->setCurrentIndex(tab);
            return;
        }
    }
    close();
}

}  // namespace orvanto
