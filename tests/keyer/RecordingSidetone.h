#pragma once

#include "keyer/Sidetone.h"

#include <functional>
#include <vector>

namespace orvanto {

// Keeps each change of the sidetone: the divisor switched on, 0 for off.
class RecordingSidetone : public Sidetone {
public:
    explicit RecordingSidetone(std::vector<int>& changes) : changes_(changes) {}
    void On(int divisor) override { changes_.push_back(divisor); }
    void Off() override { changes_.push_back(0); }

private:
    std::vector<int>& changes_;
};

}  // namespace orvanto
