#pragma once

#include <QCoreApplication>
#include <memory>

namespace orvanto {

// A fixture built when a benchmark first asks for it and shared by every later run. It is
// destroyed while the application object still stands (its destructor runs the post routines
// before it takes down the windowing system): windows, timers and table objects go before the
// application does, never among the program's statics after it.
template <typename Fixture>
Fixture& SharedFixture() {
    static std::unique_ptr<Fixture> fixture;
    if (!fixture) {
        fixture = std::make_unique<Fixture>();
        qAddPostRoutine([] { fixture.reset(); });
    }
    return *fixture;
}

}  // namespace orvanto
