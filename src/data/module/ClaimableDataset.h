#pragma once

#include <functional>

namespace edvora {

// The editing state of a dataset (Inactive, Browse, Edit, Insert); the
// values are defined by the dataset layer in dataset/Dataset.h.
enum class DatasetState;

// What the shared New/Save commands of the data module need from the dataset
// a screen has claimed for them: the fee screen claims its receipt table, the
// student profile the student table, and so on. "New" inserts a row, "Save"
// posts it, and the commands follow the dataset's state (only Save while a
// row is being edited or inserted, otherwise only New).
//
// The dataset reports its own errors (a refused post, a database error); the
// commands only start the operation.
class ClaimableDataset {
public:
    virtual ~ClaimableDataset() = default;

    virtual bool insert() = 0;
    virtual bool post() = 0;
    virtual DatasetState state() const = 0;

    // While the dataset is claimed the data module sets one observer here and
    // the dataset calls it after every change of its state; an empty function
    // removes it. A dataset must be released before it is destroyed.
    virtual void setStateObserver(std::function<void()> observer) = 0;
};

} // namespace edvora
