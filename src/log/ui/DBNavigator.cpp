/*
 * Provides a row of six tool buttons that move a Dataset's cursor, delete a Table's current row
 * and re-read a Table or a Query. The constructor builds the buttons from kLooks in Button order
 * and routes every click through Click. Click acts only on an active dataset and, for a Table,
 * only in Browse state, emits the matching signals and ends with UpdateButtons. UpdateButtons
 * enables each button from the active state, the record count and RecNo. Errors of type DbError
 * are caught and passed to ShowError, and ConfirmDelete gates every delete.
 */
#include "log/ui/DBNavigator.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "db/Table.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QToolButton>

namespace orvanto {

namespace {

// The object name, caption and tool tip of one button.
struct ButtonLook {
    const char* name;
    const char* text;
    const char* hint;
};

// Indexed by Button's value, so its order must match the enum's order.
constexpr std::array<ButtonLook, TDBNavigator::kButtonCount> kLooks = {{
    {"First", "|<", "First record"},
    {"Prior", "<", "Prior record"},
    {"Next", ">", "Next record"},
    {"Last", ">|", "Last record"},
    {"Delete", "-", "Delete record"},
    {"Refresh", "R", "Refresh data"},
}};

}  // namespace

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(kLooks[i].name));
        button->setText(QString::fromLatin1(kLooks[i].text));
        button->setToolTip(QString::fromLatin1(kLooks[i].hint));
        // With NoFocus, clicking a button leaves keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        // Each lambda captures its own button's enum value, so one Click handles all six.
        const auto which = static_cast<Button>(i);
        connect(button, &QToolButton::clicked, this, [this, which] { Click(which); });
        layout->addWidget(button);
        buttons_[i] = button;
    }
    layout->addStretch();
    // Public defaults that callers may replace: with a null ConfirmDelete a delete goes ahead
    // without asking, and with a null ShowError errors are dropped.
    ConfirmDelete = [this] {
        return QMessageBox::question(this, QStringLiteral("Confirm"),
                                     QStringLiteral("Delete record?")) == QMessageBox::Yes;
    };
    ShowError = [this](const QString& message) {
        QMessageBox::critical(this, QStringLiteral("Error"), message);
    };
    // No dataset is set yet, so every button starts disabled.
    UpdateButtons();
}

QToolButton* TDBNavigator::ButtonOf(Button button) const {
    return buttons_[static_cast<std::size_t>(button)];
}

void TDBNavigator::SetDataSource(Dataset* dataset) {
    dataset_ = dataset;
    UpdateButtons();
}

void TDBNavigator::UpdateButtons() {
    const bool active = dataset_ != nullptr && dataset_->Active();
    auto* table = dynamic_cast<Table*>(dataset_);
    // A dataset that is not a Table counts as browsing whenever it is active; a Table counts only
    // in Browse state.
    const bool browsing = active && (table == nullptr || table->GetState() == Table::State::Browse);
    // RecNo is taken as 1-based: with 5 rows and the cursor on row 1, First and Prior are off and
    // Next and Last on; on row 5 it is the reverse.
    const int count = active ? dataset_->RecordCount() : 0;
    const int recNo = active ? dataset_->RecNo() : 0;
    ButtonOf(Button::First)->setEnabled(browsing && recNo > 1);
    ButtonOf(Button::Prior)->setEnabled(browsing && recNo > 1);
    ButtonOf(Button::Next)->setEnabled(browsing && recNo < count);
    ButtonOf(Button::Last)->setEnabled(browsing && recNo < count);
    // Delete needs a Table with at least one row; a query's rows cannot be deleted here.
    ButtonOf(Button::Delete)->setEnabled(browsing && table != nullptr && count > 0);
    ButtonOf(Button::Refresh)
        ->setEnabled(browsing && (table != nullptr || dynamic_cast<Query*>(dataset_) != nullptr));
}

void TDBNavigator::Click(Button button) {
    // The same conditions as in UpdateButtons are checked again, because Click is public and can
    // run while a button is disabled.
    if (dataset_ == nullptr || !dataset_->Active()) {
        return;
    }
    auto* table = dynamic_cast<Table*>(dataset_);
    if (table != nullptr && table->GetState() != Table::State::Browse) {
        return;
    }
    try {
        switch (button) {
            case Button::First:
                dataset_->First();
                emit Moved();
                break;
            case Button::Prior:
                dataset_->Prior();
                emit Moved();
                break;
            case Button::Next:
                dataset_->Next();
                emit Moved();
                break;
            case Button::Last:
                dataset_->Last();
                emit Moved();
                break;
            case Button::Delete:
                // Nothing is deleted and no signal is emitted for a query, an empty table or a
                // refused confirmation.
                if (table == nullptr || table->IsEmpty() || (ConfirmDelete && !ConfirmDelete())) {
                    break;
                }
                table->Delete();
                // RowDeleted is emitted before RowsChanged.
                emit RowDeleted();
                emit RowsChanged();
                break;
            case Button::Refresh:
                if (table != nullptr) {
                    table->Refresh();
                } else if (auto* query = dynamic_cast<Query*>(dataset_)) {
                    // A query is re-read by opening it again.
                    query->Open();
                }
                emit RowsChanged();
                break;
        }
    } catch (const DbError& error) {
        if (ShowError) {
            ShowError(error.Message());
        }
    }
    // Runs both after success and after a caught error.
    UpdateButtons();
}

}  // namespace orvanto
