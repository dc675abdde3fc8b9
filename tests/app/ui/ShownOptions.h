/*
 * Test helpers for the options dialog. ShownOptions builds the application, a test home, a Program
 * and a T_Options over it, in that member order, and keeps the last rig labels the dialog emits.
 * Its accessors find controls by object name. The free functions read a QListWidget's entries or
 * its single selection, and click an entry where it is drawn.
 */
#pragma once

#include "app/Program.h"
#include "app/ui/Options.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "TestApp.h"
#include "TestHome.h"

namespace orvanto {

// The options dialog over a program of its own, shown (not modally blocking) so that its
// lists can be clicked.
struct ShownOptions {
    // The home starts in the given mode, LoopbackNetwork by default. The connection overwrites
    // rigLabels with each RigLabelsChanged value, so it holds the last one.
    explicit ShownOptions(TestHome::Start start = TestHome::Start::LoopbackNetwork) : home(start) {
        QObject::connect(&options, &T_Options::RigLabelsChanged,
                         [this](const RadioChoice::PortSetupLabels& l) { rigLabels = l; });
    }
    // A missing control records a non-fatal failure naming it and returns nullptr.
    template <typename T>
    T* Control(const char* name) {
        T* control = options.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QListWidget* Manufacturers() { return Control<QListWidget>("ListBoxManufacturer"); }
    QListWidget* Models() { return Control<QListWidget>("ListBoxModelType"); }
    QListWidget* Rates() { return Control<QListWidget>("ListBoxBaudRate"); }
    QLineEdit* Address() { return Control<QLineEdit>("EditCatAdress"); }
    QLabel* AddressProblem() { return Control<QLabel>("LabelCatAdressProblem"); }
    QString Station() { return Control<QLabel>("LabelSelectedStation")->text(); }
    void Show() {
        options.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
    }
    // Closes with a real click on the BitBtn1 button.
    void Close() { QTest::mouseClick(Control<QPushButton>("BitBtn1"), Qt::LeftButton); }
    Settings& Stored() { return program.ProgramSettings(); }

    // As the first member it runs before options is built, so a QApplication exists for the
    // dialog.
    QApplication* app = EnsureApp();
    TestHome home;
    Program program;
    T_Options options{program};
    RadioChoice::PortSetupLabels rigLabels;
};

inline QStringList Entries(const QListWidget* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) {
        entries.append(list->item(i)->text());
    }
    return entries;
}

// Empty unless exactly one item is selected, so no selection and several both read as empty.
inline QString Selected(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.size() == 1 ? selected.front()->text() : QString();
}

// Requires exactly one exact match. Scrolling first brings the item into the viewport, so the
// centre of its visual rect is a point the click reaches.
inline void Click(QListWidget* list, const QString& entry) {
    const QList<QListWidgetItem*> items = list->findItems(entry, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << entry.toStdString();
    list->scrollToItem(items.front());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items.front()).center());
}

}  // namespace orvanto
