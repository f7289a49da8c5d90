#pragma once

#include <QString>

namespace edvora {

class Dataset;

namespace masters {

// The monthly fee a class shows is what every student pays each term
// without choosing anything: the sum of the fee-matrix amounts of the heads
// charged per term ("T") that are compulsory. A fee-matrix row whose head is
// missing from the heads is left out.
double compulsoryTermFee(const Dataset &feeMatrix, const Dataset &heads);

// Puts compulsoryTermFee() into MFEE of every class, from the first class to
// the last, posting each class as it goes. The fee matrix carries no class,
// so every class gets the same amount. Stops at the first class that cannot
// be posted (its reason in classes.lastError()); the classes before it keep
// their new fee.
bool calculateMonthlyFees(Dataset &classes, const Dataset &feeMatrix, const Dataset &heads);

// How many classes calculateMonthlyFees() would change.
int classesChanging(const Dataset &classes, double fee);
// The question asked before it runs, naming how many classes change and to
// what; empty when no class would change.
QString calculateQuestion(const Dataset &classes, const Dataset &feeMatrix, const Dataset &heads);

} // namespace masters
} // namespace edvora
