#pragma once

#include "radio/CATFunctions.h"
#include "radio/ManualPollTimer.h"
#include "radio/Station.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// A station of one catalogue model on a hand-turned clock, with every command it sends and every
// event it raises written down in order: "frequency 144300.000", "mode 9", "ack 2", "rig 1".
class StationProbe {
public:
    explicit StationProbe(const QString& model) {
        auto timer = std::make_unique<ManualPollTimer>();
        clock_ = timer.get();
        station_ = orvanto::CreateStation(model, std::move(timer));
        station_->OnSendTelegram = [this](const QByteArray& bytes) { sent.append(bytes); };
        station_->OnChangeFrequency = [this](double kHz) {
            events.append(QStringLiteral("frequency %1").arg(kHz, 0, 'f', 3));
        };
        station_->OnChangeMode = [this](quint8 code) {
            events.append(QStringLiteral("mode %1").arg(code));
        };
        station_->OnAcknowledge = [this](quint8 code) {
            events.append(QStringLiteral("ack %1").arg(code));
        };
        station_->OnRig = [this](bool replied) {
            events.append(QStringLiteral("rig %1").arg(replied ? 1 : 0));
        };
    }

    orvanto::TStation& Station() { return *station_; }
    ManualPollTimer& Clock() { return *clock_; }

    // Hands the bytes to Receive in reads of `piece` bytes; 0 hands them over in one read.
    void Feed(const QByteArray& bytes, qsizetype piece = 0) {
        if (piece <= 0) {
            station_->Receive(bytes);
            return;
        }
        for (qsizetype at = 0; at < bytes.size(); at += piece) {
            station_->Receive(bytes.mid(at, piece));
        }
    }

    QList<QByteArray> sent;
    QStringList events;

private:
    ManualPollTimer* clock_ = nullptr;
    std::unique_ptr<orvanto::TStation> station_;
};
