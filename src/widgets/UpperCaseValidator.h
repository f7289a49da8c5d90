#pragma once

#include <QValidator>

namespace edvora {

// Turns whatever is typed into upper case (login ids, section letters).
class UpperCaseValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace edvora
