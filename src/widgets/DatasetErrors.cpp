/*
 * Swaps a temporary onError handler into the dataset for the length of one operation and records
 * whether the dataset reported anything. It then puts the screen's handler back, and shows
 * lastError() only for a failure nobody was told about.
 */
#include "DatasetErrors.h"

#include "Prompter.h"
#include "dataset/Dataset.h"

namespace edvora {

bool runReported(Dataset *dataset, QWidget *parent, const std::function<bool()> &operation)
{
    if (!dataset)
        return operation();

    auto screenHandler = dataset->onError;
    bool reported = false;
    dataset->onError = [&reported, &screenHandler, parent](const QString &message) {
        reported = true;
        if (screenHandler)
            screenHandler(message);
        else if (!message.isEmpty())
            Prompter::current().error(parent, message);
    };
    const bool ok = operation();
    // The handler is restored before the check below, so later failures from this dataset reach
    // the screen's own handler again.
    dataset->onError = screenHandler;

    // A rule that refuses without a message has spoken to the user itself.
    if (!ok && !reported && !dataset->lastError().isEmpty())
        Prompter::current().error(parent, dataset->lastError());
    return ok;
}

} // namespace edvora
