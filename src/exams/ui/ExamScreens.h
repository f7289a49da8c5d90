#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace edvora {

class TMyData;

// The examination screens, made once at start-up as children of the main
// window, with the menu items that open them. Marks sheets open a
// student's report card through the examination selection; other screens
// (the student profile) do the same through openStudentCard.
struct ExamScreens {
    QList<QPair<QString, QDialog *>> menuScreens;
    std::function<void(int classCode, int studentId)> openStudentCard;
};

ExamScreens createExamScreens(TMyData &data, QWidget *parent);

} // namespace edvora
