#include "app/ui/Orvanto.h"

#include "app/ProgramIdentification.h"

#include <QMenuBar>

namespace orvanto {

T_Orvanto::T_Orvanto(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("_Orvanto"));
    setWindowTitle(QStringLiteral("Orvanto"));
    auto* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("E&xit"), this, &QWidget::close);
    resize(800, 500);
}

}  // namespace orvanto
