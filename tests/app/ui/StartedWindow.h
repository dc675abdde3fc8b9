#pragma once

#include "app/Program.h"
#include "app/ui/Orvanto.h"
#include "log/ContestHeader.h"

#include <QString>
#include <vector>

namespace orvanto {

// A main window as the program starts it, its dialogs answered by the test: a new contest gets
// the header of KVP worked by S59ABC from ownLocator on 3,5 MHz; the operator's messages are
// kept in messages, or in the list given.
struct StartedWindow {
    explicit StartedWindow(std::vector<QString>* messageList = nullptr,
                           QString ownLocator = QStringLiteral("JN76TO")) {
        window.ShowMessage = [this, messageList](const QString& text) {
            (messageList != nullptr ? *messageList : messages).push_back(text);
        };
        window.EditHeader = [ownLocator](ContestHeader& header) {
            header.ContestName = QStringLiteral("KVP");
            header.Call = QStringLiteral("S59ABC");
            header.WWL_sent = ownLocator;
            header.LetnicaLicence = QStringLiteral("85");
            header.Band(16).Band = true;
            return true;
        };
        window.show();
        window.Start();
    }
    Program program;
    T_Orvanto window{program};
    std::vector<QString> messages;
};

}  // namespace orvanto
