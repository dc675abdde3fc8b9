/*
 * Checks the window that lists frequencies reported over the network: one label per station,
 * ordered by band and then by station id, updated on each report, and styled and aged by options
 * read from the settings file. The fixture gives the window a clock that returns now_, so moving
 * now_ ages reports without any waiting.
 */
#include "app/ui/Frequencies.h"

#include "platform/IniFile.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <QLabel>

#include "TestApp.h"
#include "TestHome.h"

namespace orvanto {
namespace {

class FrequenciesTest : public ::testing::Test {
protected:
    FrequenciesTest() {
        EnsureApp();
        window_.SetClock([this] { return now_; });
    }

    // Joins each label's text and tooltip with '@', so one comparison checks both the shown
    // frequency and the station it belongs to.
    QStringList Texts() const {
        QStringList texts;
        for (const QLabel* label : window_.Labels()) {
            texts << label->text() + u'@' + label->toolTip();
        }
        return texts;
    }

    QDateTime now_{QDate(2007, 11, 15), QTime(18, 0), Qt::UTC};
    T_Frequencies window_;
};

TEST_F(FrequenciesTest, OneLabelPerStationInBandAndIdOrder) {
    EXPECT_EQ(window_.windowTitle(), "Frequencies over network");
    window_.ReportFrequency(3, "S59B", 144300.5);
    window_.ReportFrequency(3, "s59a", 144290.0);
    window_.ReportFrequency(1, "Q0X", 50110.0);
    // Band 1 comes before band 3, and inside band 3 "s59a" precedes "S59B", so ids are compared
    // without regard to case; 144300.5 is shown with a thousands separator and two decimals, as
    // "144,300.50 kHz".
    EXPECT_EQ(Texts(),
              (QStringList{"50,110.00 kHz@Q0X", "144,290.00 kHz@s59a", "144,300.50 kHz@S59B"}));
    const auto& labels = window_.Labels();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i]->x(), 3);
        EXPECT_EQ(labels[i]->y(), static_cast<int>(i) * labels[i]->height());
    }

    // A second report from the same station on the same band replaces its label's text rather than
    // adding a fourth label.
    window_.ReportFrequency(3, "S59B", 144301.0);
    EXPECT_EQ(window_.Labels().size(), 3u);
    EXPECT_EQ(window_.Labels()[2]->text(), "144,301.00 kHz");
}

TEST_F(FrequenciesTest, OptionsApplyAtOnceAndSetTheAgeLimit) {
    TestHome home;
    IniFile file(home.File("Orvanto.ini"));
    Settings settings(file);
    file.WriteInteger("Network", "FrequencyOverNetworkFontSize", 22);
    file.WriteInteger("Network", "FrequencyOverNetworkFontColor", 255);
    // With an age limit of 2 and the clock moved on 3 minutes, label A is still listed until the
    // next report comes in, and that report leaves only B.
    file.WriteInteger("Network", "FrequencyOverNetworkMaxRefreshTime", 2);
    window_.ReportFrequency(3, "A", 144300.0);
    window_.ApplyOptions(settings);
    const QLabel* label = window_.Labels().front();
    EXPECT_EQ(label->font().pointSize(), 22);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::red));

    now_ = now_.addSecs(3 * 60);
    EXPECT_EQ(window_.Labels().size(), 1u) << "nothing goes without a report";
    window_.ReportFrequency(5, "B", 432100.0);
    EXPECT_EQ(Texts(), QStringList{"432,100.00 kHz@B"});
}

}  // namespace
}  // namespace orvanto
