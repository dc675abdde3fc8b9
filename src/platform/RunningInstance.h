#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace orvanto {

// Which of the programs running at once for this user this one is: 0 for the first, 1 for a
// second started beside it, and so on. Each holds a lock file in `folder` for as long as it
// runs; a slot left by a program that died is taken again.
class RunningInstance {
public:
    static constexpr int kSlots = 16;

    explicit RunningInstance(const QString& folder);

    // The slot held; with every slot taken (or no folder to hold one in), the last.
    int Index() const { return index_; }

    // The folder for the lock files: the user's runtime folder, else the temporary one.
    static QString DefaultFolder();

private:
    std::unique_ptr<QLockFile> lock_;
    int index_ = kSlots - 1;
};

}  // namespace orvanto
