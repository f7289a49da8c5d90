#pragma once

#include "PageReportTemplate.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace edvora {

// Report templates live in the working folder, one file each, under the
// names the screens ask for (".\frxTc.fr3", "frxFeeRec.fr3"). A name is a
// plain file name, optionally written with a leading ".\" or "./"; anything
// that would reach another folder is refused. When no file has exactly the
// name, one that differs only in letter case is taken (templates copied from
// other computers keep their own spelling).
//
// Returns the file's path, or an empty text and *error.
QString templatePath(const QString &name, const QString &folder, QString *error);

// Reads and checks a template from the working folder. Messages name the
// file (and for a faulty file the line).
std::shared_ptr<const PageReportTemplate> loadTemplate(const QString &name, const QString &folder, QString *error);

// The fixed layouts compiled into the program (class lists and student
// lists); names below.
std::shared_ptr<const PageReportTemplate> builtinTemplate(const QString &name, QString *error);

namespace BuiltinReports {
inline constexpr const char *GeneralClassList = "classlist-general";
inline constexpr const char *TeachersClassList = "classlist-teachers";
inline constexpr const char *HouseWiseList = "housewise-list";
inline constexpr const char *ClassSectionTotals = "class-section-totals";
} // namespace BuiltinReports

// File names of the templates shipped with the program.
QStringList shippedTemplateNames();

// Copies every shipped template that the folder does not have yet. A file
// that is already there, under any letter case, is the school's own and is
// never touched. *installed lists the names copied. False and *error when
// the folder cannot be written.
bool installTemplates(const QString &targetFolder, QStringList *installed, QString *error);

} // namespace edvora
