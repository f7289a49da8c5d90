#pragma once

#include <functional>

class QWidget;

namespace edvora {

class Dataset;

// Runs one operation on a dataset (post, delete, storing a typed value...)
// so that a failure reaches the user exactly once. A dataset reports refused
// values and failed posts and deletes through its onError handler: when the
// screen installed one it shows the message, otherwise the Prompter does.
// Failures the dataset only records in lastError() (no record to edit, a
// read-only dataset) are shown through the Prompter.
//
// The operation returns false only for a real failure, one that left its
// reason in lastError(). Returns the operation's result.
bool runReported(Dataset *dataset, QWidget *parent, const std::function<bool()> &operation);

} // namespace edvora
