/*
 * Lists the outside programs tried for the file manager and calculator commands, and starts the
 * first one the launcher can run.
 */
#include "Launcher.h"

namespace edvora {

QList<LaunchCandidate> fileManagerCandidates(const QString &folder)
{
    // Each file manager gets the folder as its only argument; the calculators get no arguments.
    const QStringList at{folder};
    return {{QStringLiteral("xdg-open"), at},  {QStringLiteral("nautilus"), at},
            {QStringLiteral("thunar"), at},    {QStringLiteral("pcmanfm"), at},
            {QStringLiteral("dolphin"), at},   {QStringLiteral("caja"), at},
            {QStringLiteral("nemo"), at}};
}

QList<LaunchCandidate> calculatorCandidates()
{
    return {{QStringLiteral("gnome-calculator"), {}}, {QStringLiteral("kcalc"), {}},
            {QStringLiteral("galculator"), {}},       {QStringLiteral("mate-calc"), {}},
            {QStringLiteral("qalculate-gtk"), {}},    {QStringLiteral("xcalc"), {}}};
}

bool launchFirstAvailable(Launcher &launcher, const QList<LaunchCandidate> &candidates)
{
    // Stops at the first program that starts; an empty list gives false.
    for (const LaunchCandidate &candidate : candidates) {
        if (launcher.startProgram(candidate.program, candidate.arguments))
            return true;
    }
    return false;
}

// The failure messages and help file names are fixed strings.
QString fileManagerFailureMessage() { return QStringLiteral("Unable to run Explorer."); }
QString calculatorFailureMessage() { return QStringLiteral("Unable to run Calculator."); }

QString bookletFileName() { return QStringLiteral("EDVORA_Booklet3.pdf"); }
QString helpFileName() { return QStringLiteral("EDVORA.chm"); }

} // namespace edvora
