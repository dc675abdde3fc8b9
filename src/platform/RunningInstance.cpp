#include "platform/RunningInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace orvanto {

RunningInstance::RunningInstance(const QString& folder) {
    if (!QDir().mkpath(folder)) {
        return;
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        auto lock = std::make_unique<QLockFile>(
            QDir(folder).filePath(QStringLiteral("orvanto-%1.lock").arg(slot)));
        // Held for as long as the program runs, never stale by age; a lock left by a program that
        // died is known by its process number and taken over.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            lock_ = std::move(lock);
            index_ = slot;
            return;
        }
    }
}

QString RunningInstance::DefaultFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

}  // namespace orvanto
