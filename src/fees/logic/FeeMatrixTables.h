#pragma once

#include "dataset/Dataset.h"

#include <QSqlDatabase>
#include <memory>

namespace edvora {

// The fee matrix screen's tables: the fee profiles (`tbFeeProf`, table
// fee_prof) and, for the current profile, its amounts per head
// (`tbfeematrix1`, table fee_matrix, with the head's name as "AC_NAME") and
// the classes it is meant for (`fee_prof_det`, with the class caption as
// "CLCAPTION"). New rows of both take the profile's code.
class FeeMatrixTables {
public:
    explicit FeeMatrixTables(QSqlDatabase db);
    ~FeeMatrixTables();

    Dataset &tbFeeProf() { return *m_profiles; }
    Dataset &tbfeematrix1() { return *m_matrix; }
    Dataset &fee_prof_det() { return *m_classes; }

    bool open(QString *error);
    void close();

private:
    std::unique_ptr<Dataset> m_profiles;
    std::unique_ptr<Dataset> m_matrix;
    std::unique_ptr<Dataset> m_classes;
};

} // namespace edvora
