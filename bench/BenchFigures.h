#pragma once

// The one line format bench/run collects into its table, printed beside a
// program's own report:
//
//   BENCH <tab> operation <tab> program ms <tab> bare statements ms ("-": none)
//
// "Bare" is the same statements sent straight to the server in the same run,
// so a ratio says how much the program adds, whatever the machine.

#include <QString>

#include <cstdio>

namespace edvora {

inline void benchFigure(const QString &operation, double programMs, double bareMs = -1)
{
    if (bareMs >= 0)
        std::printf("BENCH\t%s\t%.2f\t%.2f\n", qPrintable(operation), programMs, bareMs);
    else
        std::printf("BENCH\t%s\t%.2f\t-\n", qPrintable(operation), programMs);
    std::fflush(stdout);
}

} // namespace edvora
