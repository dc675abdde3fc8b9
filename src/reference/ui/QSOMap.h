#pragma once

#include "reference/ui/FieldMap.h"

#include <QString>
#include <QWidget>

class QPainter;

namespace orvanto {

class TPaintBox;

// The content of the "QSO Map" tool window: the map of the field of the locator being typed,
// stretched over the paint box WorkedWWL with the squares' grid, and for a complete locator a
// lime dot on its sub-square. Nothing is drawn while the box is 10 x 10 pixels or smaller, the
// locator has fewer than two characters or its field has no picture.
class T_QSOMap : public QWidget {
    Q_OBJECT

public:
    explicit T_QSOMap(const QString& programDirectory,
                      const QString& worldImage = QString::fromLatin1(FieldMap::kDefaultWorldImage),
                      QWidget* parent = nullptr);

    // Stores the locator and shows it.
    void ShowLocator(const QString& locator);
    const QString& Locator() const { return locator_; }

    TPaintBox* WorkedWWL() const { return workedWWL_; }

    static constexpr int kDotRadius = 4;

private:
    void Paint(QPainter& painter);

    FieldMap maps_;
    QString locator_;
    TPaintBox* workedWWL_ = nullptr;
};

}  // namespace orvanto
